#pragma once

#include <QString>

// Text of a list row as painted and as shown in its tooltip.

// The entry cut for a row `width` pixels wide: no glyph is narrower than a
// pixel, so a text of more characters than that is cut to `width` characters
// and an ellipsis added, to keep eliding cheap on entries of tens of
// thousands of characters. The cut never falls between the two halves of a
// surrogate pair.
QString CutForRow(const QString& entry, int width);

// The whole entry for a tooltip, broken into lines of at most `perLine`
// characters (never inside a surrogate pair) so that a long one still fits
// on the screen; past `most` characters it ends with how many more there are.
QString ToolTipText(const QString& entry, qsizetype perLine = 80, qsizetype most = 4000);
