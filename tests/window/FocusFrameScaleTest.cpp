// A list with the focus shows a whole frame at every scale: each of its four
// edges, measured on the pixels of the window drawn at the scale, is a line
// of the highlight colour at least one logical pixel thick (rounded down to
// device pixels), as Fusion draws a line edit's focus.

#include "resultlists/ResultListView.h"
#include "window/Look.h"
#include "window/Window.h"

#include <QImage>
#include <QTest>

#include <cmath>

namespace {

bool Near(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue()) <=
           24;
}

// How many lines of `image`, across [from, to] along an edge, are of
// `colour` over at least 95% of that span; `rows` scans rows (a top or
// bottom edge) in [first, last], otherwise columns.
int LinesOf(const QImage& image, const QColor& colour, bool rows, int first, int last, int from, int to)
{
    int lines = 0;
    for (int line = first; line <= last; ++line) {
        int matching = 0;
        for (int at = from; at <= to; ++at)
            matching += Near(rows ? image.pixel(at, line) : image.pixel(line, at), colour);
        lines += matching * 100 >= (to - from + 1) * 95;
    }
    return lines;
}

}  // namespace

class FocusFrameScaleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyWindowLook(); }
    void frameIsWhole_data();
    void frameIsWhole();
};

void FocusFrameScaleTest::frameIsWhole_data()
{
    QTest::addColumn<qreal>("scale");
    for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0})
        QTest::addRow("%.2f", scale) << scale;
}

void FocusFrameScaleTest::frameIsWhole()
{
    QFETCH(qreal, scale);
    Window window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (const char* name : {"Patterns", "RpPatterns", "Use", "KWDS"}) {
        auto* list = window.findChild<ResultListView*>(QString::fromLatin1(name));
        list->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(list->hasFocus());
        QImage image((QSizeF(window.size()) * scale).toSize() + QSize(1, 1), QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::black);
        window.render(&image);

        const QRect area(list->viewport()->mapTo(&window, QPoint(0, 0)), list->viewport()->size());
        const int left = static_cast<int>(std::floor(area.left() * scale));
        const int top = static_cast<int>(std::floor(area.top() * scale));
        const int right = static_cast<int>(std::ceil((area.right() + 1) * scale)) - 1;
        const int bottom = static_cast<int>(std::ceil((area.bottom() + 1) * scale)) - 1;
        const int reach = static_cast<int>(std::ceil(scale)) + 1;  // device pixels scanned inwards
        const int thick = static_cast<int>(std::floor(scale));
        const QColor line = list->palette().color(QPalette::Active, QPalette::Highlight);
        const int edges[] = {
            LinesOf(image, line, true, top, top + reach, left + reach, right - reach),
            LinesOf(image, line, true, bottom - reach, bottom, left + reach, right - reach),
            LinesOf(image, line, false, left, left + reach, top + reach, bottom - reach),
            LinesOf(image, line, false, right - reach, right, top + reach, bottom - reach),
        };
        const char* const sides[] = {"top", "bottom", "left", "right"};
        for (int k = 0; k < 4; ++k)
            QVERIFY2(edges[k] >= thick,
                     qPrintable(QStringLiteral("%1 at %2: the %3 edge is %4 device pixels thick")
                                    .arg(QString::fromLatin1(name))
                                    .arg(scale)
                                    .arg(QString::fromLatin1(sides[k]))
                                    .arg(edges[k])));
    }
}

QTEST_MAIN(FocusFrameScaleTest)
#include "FocusFrameScaleTest.moc"
