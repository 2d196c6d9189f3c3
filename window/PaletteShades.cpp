#include "window/PaletteShades.h"

#include <algorithm>
#include <cmath>

namespace {

// Relative luminance of an sRGB colour.
double Luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Blend(const QColor& from, const QColor& to, double share)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const auto mix = [share](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * share)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

QPalette WindowPalette(const QPalette& desktop)
{
    QPalette palette = desktop;
    // A selection whose text the desktop paints too faint to read gets black
    // or white text, whichever reads better on it.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor fill = desktop.color(group, QPalette::Highlight);
        if (ContrastRatio(desktop.color(group, QPalette::HighlightedText), fill) < LeastTextContrast)
            palette.setColor(group, QPalette::HighlightedText,
                             ContrastRatio(Qt::black, fill) >= ContrastRatio(Qt::white, fill) ? QColor(Qt::black)
                                                                                             : QColor(Qt::white));
    }
    const QColor base = desktop.color(QPalette::Active, QPalette::Base);
    const QColor text = desktop.color(QPalette::Active, QPalette::Text);
    const QColor highlight = desktop.color(QPalette::Active, QPalette::Highlight);
    const double focused = ContrastRatio(palette.color(QPalette::Active, QPalette::HighlightedText), highlight);
    const double least = std::max(LeastTextContrast, std::min(focused, ContrastRatio(text, base)));
    // A tint of a third looks selected without shouting; less where the text
    // would lose contrast, down to the bare Base.
    QColor shade = base;
    for (double share = 0.35; share > 0; share -= 0.05) {
        const QColor tinted = Blend(base, highlight, share);
        if (ContrastRatio(text, tinted) >= least) {
            shade = tinted;
            break;
        }
    }
    palette.setColor(QPalette::Inactive, QPalette::Highlight, shade);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    return palette;
}
