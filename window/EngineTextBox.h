#pragma once

#include "engine/WindowControls.h"

#include <QString>

class LineBox;
class RepaintScheduler;

// A LineBox as the analysis sees a text box. Both hold UTF-16, so the text
// passes through unchanged, whatever its characters.
class EngineTextBox : public Engine::TextBox {
public:
    EngineTextBox(LineBox& box, RepaintScheduler& pacer) : box_(box), pacer_(pacer) {}

    std::u16string Text() const override;
    // A view of the box's own buffer, valid until the box's text changes. It
    // holds no share of the buffer, so the next keystroke edits it in place
    // instead of copying megabytes.
    std::optional<std::u16string_view> View() const override;
    // Shows the text from its start.
    void SetText(std::u16string_view text) override;
    // Paints the box at once, unless the window painted within this frame.
    void Refresh() override;

private:
    LineBox& box_;
    RepaintScheduler& pacer_;
};
