#pragma once

#include <QColor>
#include <QPalette>

// The colours of the window, taken from the desktop's palette, light or dark,
// with the one shade the window adds derived from it.

// The contrast ratio of two colours as WCAG defines it, from 1 (the same
// luminance) to 21 (black on white); the order does not matter.
double ContrastRatio(const QColor& a, const QColor& b);

// `from` moved towards `to` by `share` (0: from, 1: to), channel by channel.
QColor Blend(const QColor& from, const QColor& to, double share);

// The least contrast any text of the window may have against its background.
inline constexpr double LeastTextContrast = 3.0;

// `desktop` with a paler selection for lists without the keyboard focus
// (the Inactive group's Highlight and HighlightedText), so that the list
// that keys act on stands out: the Base colour tinted with the Highlight as
// far as the normal Text on it stays at least as legible as a selection with
// the focus (HighlightedText on Highlight) and never below
// LeastTextContrast. A desktop's selection text below LeastTextContrast on
// its selection becomes black or white, whichever reads better. Everything
// else is the desktop's.
QPalette WindowPalette(const QPalette& desktop);
