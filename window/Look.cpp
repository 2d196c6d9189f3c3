#include "window/Look.h"

#include "window/PaletteShades.h"
#include "window/WindowStyle.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>

void ApplyWindowLook()
{
    QApplication::setStyle(new WindowStyle(QStringLiteral("Fusion")));
    // The desktop's colours, light or dark (its platform theme's palette,
    // or Fusion's own where it has none), with the window's paler selection
    // for lists without the focus derived from them.
    QApplication::setPalette(WindowPalette(QApplication::palette()));
    // Pixels, not points: the layout is in pixels, so the text must not
    // grow with the desktop's font DPI setting.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(10);
    QApplication::setFont(font);
}
