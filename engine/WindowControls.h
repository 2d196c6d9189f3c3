#pragma once

// The window's controls as the analysis sees them: a one-line text box, and
// the eight controls a run uses.

#include "engine/ResultList.h"

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A one-line text box as the analysis sees it.
class TextBox {
public:
    virtual ~TextBox() = default;
    virtual std::u16string Text() const = 0;
    // The text without a copy, where the box holds it as UTF-16: valid until
    // the box's text changes or View is called again. A box that cannot give
    // one returns std::nullopt (the default), and a run reads Text() instead.
    // A run of megabytes that is refused from its length then costs one pass
    // over the view, not a copy. Never throws.
    virtual std::optional<std::u16string_view> View() const { return std::nullopt; }
    virtual void SetText(std::u16string_view text) = 0;
    // Repaints the box at once, in the middle of a run.
    virtual void Refresh() = 0;
};

// The eight controls of the window that a run uses, and nothing else of it.
struct Controls {
    TextBox& Data;
    TextBox& KWL;
    ResultList& Patterns;
    ResultList& RpPatterns;
    ResultList& Use;
    ResultList& KWDS;
    TextBox& Excep;
    TextBox& RKeys;
};

}  // namespace Engine
