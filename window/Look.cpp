#include "window/Look.h"

#include "window/WindowStyle.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>

void ApplyWindowLook()
{
    QApplication::setStyle(new WindowStyle(QStringLiteral("Fusion")));
    QPalette palette = QApplication::style()->standardPalette();
    // Fusion highlights a selection alike with and without the focus; a
    // paler one where the keyboard is not tells the two apart.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(205, 214, 224));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
    QApplication::setPalette(palette);
    // Pixels, not points: the layout is in pixels, so the text must not
    // grow with the desktop's font DPI setting.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(10);
    QApplication::setFont(font);
}
