/*
 * Bridges UTF-16 standard strings and the box's QString text, and routes repaints through the
 * pacer.
 */
#include "OneLineTextBox.h"

#include "OneLineBox.h"
#include "PaintPacer.h"
#include "Utf16.h"

std::u16string OneLineTextBox::Text() const
{
    return ToU16(box_.text());
}

std::optional<std::u16string_view> OneLineTextBox::View() const
{
    // Kept in viewed_ so the returned view outlives this call; the next View or SetText call
    // invalidates it.
    viewed_ = box_.text();
    const QStringView view(viewed_);
    return std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size()));
}

void OneLineTextBox::SetText(std::u16string_view text)
{
    viewed_ = QString();
    box_.setText(ToQString(text));
    box_.setCursorPosition(0);
}

void OneLineTextBox::Refresh()
{
    pacer_.Request(box_);
}
