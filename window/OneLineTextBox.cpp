#include "OneLineTextBox.h"

#include "OneLineBox.h"
#include "PaintPacer.h"
#include "Utf16.h"

std::u16string OneLineTextBox::Text() const
{
    return ToU16(box_.text());
}

void OneLineTextBox::SetText(std::u16string_view text)
{
    box_.setText(ToQString(text));
    box_.setCursorPosition(0);
}

void OneLineTextBox::Refresh()
{
    pacer_.Request(box_);
}
