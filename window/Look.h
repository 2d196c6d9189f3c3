#pragma once

// Pins what the window's fixed pixel layout was drawn for, whatever the
// desktop prefers: the Fusion style (WindowStyle) and Liberation Sans at 10
// pixels, which fits every caption in its label and a line of text in a
// 19-pixel box. The colours are the desktop's, light or dark, with a paler
// selection in lists without the focus derived from them (WindowPalette). Call once, after creating the QApplication and before
// creating the Window.
void ApplyWindowLook();
