/*
 * Adapts a LineBox to Engine::TextBox: its text is copied out or viewed in place as UTF-16, set
 * with the cursor at the start, and repainted through the shared RepaintScheduler.
 */
#include "window/EngineTextBox.h"

#include "linebox/LineBox.h"
#include "resultlists/RepaintScheduler.h"

std::u16string EngineTextBox::Text() const
{
    return box_.text().toStdU16String();
}

std::optional<std::u16string_view> EngineTextBox::View() const
{
    const QStringView view = box_.textView();
    return std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size()));
}

void EngineTextBox::SetText(std::u16string_view text)
{
    box_.setText(QStringView(text).toString());
    box_.setCursorPosition(0);
}

void EngineTextBox::Refresh()
{
    pacer_.Request(box_);
}
