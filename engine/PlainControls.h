#pragma once

// PlainControls keeps its name: the window's controls as plain strings and
// lists, for a run without a window.

#include "engine/ResultList.h"
#include "engine/WindowControls.h"

#include <string>
#include <string_view>
#include <utility>

namespace Engine {

// A text box with nothing on screen: it keeps its text, and a repaint has
// nothing to do.
class PlainTextBox : public TextBox {
public:
    PlainTextBox() = default;
    explicit PlainTextBox(std::u16string text) : text_(std::move(text)) {}

    std::u16string Text() const override { return text_; }
    std::optional<std::u16string_view> View() const override { return std::u16string_view(text_); }
    void SetText(std::u16string_view text) override { text_ = text; }
    void Refresh() override {}

private:
    std::u16string text_;
};

// The eight controls of one run without a window: the two input texts as
// given, the four lists and the two output texts as the run leaves them.
// Nothing observes the lists, so a run costs what the engine alone costs. The
// command runs on them, and so do tests and benchmarks that need no view.
struct PlainControls {
    PlainControls(std::u16string data, std::u16string keyLength)
        : Data(std::move(data)), KWL(std::move(keyLength)) {}
    PlainControls(const PlainControls&) = delete;
    PlainControls& operator=(const PlainControls&) = delete;

    Controls controls() { return {Data, KWL, Patterns, RpPatterns, Use, KWDS, Excep, RKeys}; }

    PlainTextBox Data, KWL;
    ResultList Patterns, RpPatterns, Use, KWDS;
    PlainTextBox Excep, RKeys;
};

}  // namespace Engine
