// Where the keyboard is: a list with the focus shows a focus frame and its
// selection in the active highlight; without it, the selection turns to the
// inactive highlight. Compared on the pixels the list paints.

#include "ListInView.h"

#include "resultlists/RepaintScheduler.h"
#include "resultlists/ResultListView.h"
#include "window/Look.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <cstdlib>

namespace {

// `count` entries "0", "1", … in a list above a line edit that can take the
// focus from it.
struct FocusableList : ListInView {
    explicit FocusableList(int count)
    {
        AddNumbered(count);
        Publish();
        ShowAboveALineEdit();
    }
    QImage Grab(bool focused)
    {
        (focused ? static_cast<QWidget*>(&view) : LineEdit())->setFocus();
        QCoreApplication::processEvents();
        return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

int DifferingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

}  // namespace

class ListFocusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyWindowLook(); }
    void focusShows_data();
    void focusShows();
    void selectionColourFollowsFocus();
};

void ListFocusTest::focusShows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");
    QTest::newRow("empty") << 0 << -1;
    QTest::newRow("entries, none current") << 3 << -1;
    QTest::newRow("entries, one selected") << 3 << 1;
    QTest::newRow("more than fit, last selected") << 100 << 99;
}

// The focused and the unfocused list differ all around their frame, not only
// in one row.
void ListFocusTest::focusShows()
{
    QFETCH(int, count);
    QFETCH(int, selected);
    FocusableList shown(count);
    if (selected >= 0)
        shown.view.setCurrentIndex(shown.view.model()->index(selected, 0));
    const QImage focused = shown.Grab(true);
    QVERIFY(shown.view.hasFocus());
    const QImage unfocused = shown.Grab(false);
    QVERIFY(!shown.view.hasFocus());
    QCOMPARE(focused.size(), unfocused.size());
    const int differing = DifferingPixels(focused, unfocused);
    // At least a line along the viewport's four sides.
    QVERIFY2(differing >= 2 * (shown.view.viewport()->width() + shown.view.viewport()->height()) - 8,
             qPrintable(QString::number(differing)));
    // Taking the focus back shows the same as before.
    QCOMPARE(shown.Grab(true), focused);
}

// Judged on the right half of the selected row, where its short entry
// leaves no text: each pixel there must be nearer the expected highlight than
// the other one.
void ListFocusTest::selectionColourFollowsFocus()
{
    FocusableList shown(3);
    const QModelIndex row = shown.view.model()->index(1, 0);
    shown.view.setCurrentIndex(row);
    const QPalette palette = shown.view.palette();
    const QColor active = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = palette.color(QPalette::Inactive, QPalette::Highlight);
    QVERIFY(active != inactive);
    QRect inRow = shown.view.visualRect(row).translated(shown.view.viewport()->pos());
    inRow.setLeft(inRow.center().x());
    inRow.adjust(0, 1, -2, -1);

    auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    for (bool focused : {true, false}) {
        const QImage image = shown.Grab(focused);
        const QColor expected = focused ? active : inactive;
        const QColor other = focused ? inactive : active;
        for (int y = inRow.top(); y <= inRow.bottom(); ++y)
            for (int x = inRow.left(); x <= inRow.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (distance(pixel, expected) >= distance(pixel, other))
                    QFAIL(qPrintable(QStringLiteral("focused %1: pixel %2,%3 is %4")
                                         .arg(focused)
                                         .arg(x)
                                         .arg(y)
                                         .arg(pixel.name())));
            }
    }
}

QTEST_MAIN(ListFocusTest)
#include "ListFocusTest.moc"
