/*
 * Serves a QLineEdit's text to the engine as UTF-16, sets it with the cursor moved to the start,
 * and hands repaints to its pacer.
 */
#include "LineEditTextBox.h"

#include "PaintPacer.h"
#include "Utf16.h"

#include <QLineEdit>

std::u16string LineEditTextBox::Text() const
{
    return ToU16(edit_.text());
}

void LineEditTextBox::SetText(std::u16string_view text)
{
    edit_.setText(ToQString(text));
    edit_.setCursorPosition(0);
}

void LineEditTextBox::Refresh()
{
    pacer_.Request(edit_);
}
