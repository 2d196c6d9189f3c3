// The list box: rows of one height numbered from the top, a scroll bar that
// counts rows, one selected entry at most, and the usual keys and clicks.

#include "ListInView.h"
#include "ViewReading.h"

#include "resultlists/RepaintScheduler.h"
#include "resultlists/ResultListModel.h"
#include "resultlists/ResultListView.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <chrono>
#include <memory>
#include <string>

namespace {

// A list of `count` entries "0", "1", … in a view on screen.
struct Numbered : ListInView {
    // Adds the entries, publishes them and then shows the view, in that order, so each test starts
    // with every row already in the view.
    explicit Numbered(int count)
    {
        AddNumbered(count);
        Publish();
        Show();
    }
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot named X_data supplies rows that each run X
// once.
class ResultListViewTest : public QObject {
    Q_OBJECT

private slots:
    void scrollRangeCountsRows_data();
    void scrollRangeCountsRows();
    void rowsFollowOneAnother();
    void markSelectsAndBringsIntoView_data();
    void markSelectsAndBringsIntoView();
    void keysMoveTheSelection_data();
    void keysMoveTheSelection();
    void clickSelectsOneEntry();
    void tabLeavesTheList();
    void listAndViewGoInEitherOrder_data();
    void listAndViewGoInEitherOrder();
};

void ResultListViewTest::scrollRangeCountsRows_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << 0;
    QTest::newRow("fits") << 3;
    QTest::newRow("one more than fits") << 7;
    QTest::newRow("a million") << 1000000;
}

// Every row can be scrolled into view, the last one too, and no further.
void ResultListViewTest::scrollRangeCountsRows()
{
    QFETCH(int, count);
    Numbered shown(count);
    QScrollBar* bar = shown.view.verticalScrollBar();
    // Scrolls to the end. Since the range counts rows, the maximum is the row that ends up first
    // in view.
    bar->setValue(bar->maximum());
    // An empty list has nothing to scroll, so the range is 0..0.
    if (count == 0) {
        QCOMPARE(bar->maximum(), 0);
        return;
    }
    QVERIFY(shown.InView(count - 1));
    // Either every row fits one page, or the row just above the first in view is hidden, so the
    // range goes no further than the last row needs.
    QVERIFY(count <= bar->pageStep() || !shown.InView(bar->maximum() - 1));
    // For example, if a page held 5 rows, 7 entries would give a maximum of 2, showing rows 2 to
    // 6.
    QCOMPARE(shown.FirstInView(), bar->maximum());
}

void ResultListViewTest::rowsFollowOneAnother()
{
    Numbered shown(20);
    // Value 5 puts row 5 at the top of the viewport, so its rectangle starts at y 0.
    shown.view.verticalScrollBar()->setValue(5);
    const QRect first = shown.view.visualRect(shown.Index(5));
    const QRect second = shown.view.visualRect(shown.Index(6));
    QCOMPARE(first.top(), 0);
    // QRect::bottom is top + height - 1, so this means the next row starts on the very next pixel,
    // with no gap or overlap.
    QCOMPARE(second.top(), first.bottom() + 1);
    QCOMPARE(first.width(), shown.view.viewport()->width());
    // Hit testing agrees with the layout: the centre of row 6's rectangle maps back to row 6.
    QCOMPARE(shown.view.indexAt(second.center()).row(), 6);
}

void ResultListViewTest::markSelectsAndBringsIntoView_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("start");  // first row in view before the mark
    QTest::addColumn<int>("mark");

    QTest::newRow("below the view") << 100 << 0 << 50;
    QTest::newRow("above the view") << 100 << 80 << 10;
    QTest::newRow("last row") << 100 << 0 << 99;
    QTest::newRow("already in view") << 100 << 10 << 12;
    QTest::newRow("far down a million") << 1000000 << 0 << 999998;
}

void ResultListViewTest::markSelectsAndBringsIntoView()
{
    QFETCH(int, count);
    QFETCH(int, start);
    QFETCH(int, mark);
    Numbered shown(count);
    shown.view.verticalScrollBar()->setValue(start);
    // The mark is made on the list, not through the view. Finish then runs the scheduled publish
    // at once, so the view has the mark before the checks.
    shown.list.Selected(static_cast<std::size_t>(mark));
    shown.pacer.Finish();
    QCOMPARE(SelectedRows(shown.view), QList<int>{mark});
    QVERIFY(shown.InView(mark));
    // The view must stay put only when the mark already lay within the page starting at `start`;
    // otherwise any scroll that brings it into view passes.
    if (start <= mark && mark < start + shown.view.verticalScrollBar()->pageStep())
        QCOMPARE(shown.FirstInView(), start);
}

void ResultListViewTest::keysMoveTheSelection_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("pages");  // and this many pages further

    QTest::newRow("down") << 3 << Qt::Key_Down << 4 << 0;
    QTest::newRow("up") << 3 << Qt::Key_Up << 2 << 0;
    QTest::newRow("up at the top") << 0 << Qt::Key_Up << 0 << 0;
    // Row 49 is the last of the 50 entries, so the selection stays on it.
    QTest::newRow("down at the bottom") << 49 << Qt::Key_Down << 49 << 0;
    QTest::newRow("page down") << 3 << Qt::Key_PageDown << 3 << 1;
    QTest::newRow("page up") << 30 << Qt::Key_PageUp << 30 << -1;
    // From row 3, a whole page up would pass the top, so the selection stops at row 0.
    QTest::newRow("page up near the top") << 3 << Qt::Key_PageUp << 0 << 0;
    QTest::newRow("end") << 3 << Qt::Key_End << 49 << 0;
    QTest::newRow("home") << 30 << Qt::Key_Home << 0 << 0;
}

void ResultListViewTest::keysMoveTheSelection()
{
    QFETCH(int, from);
    QFETCH(Qt::Key, key);
    QFETCH(int, to);
    QFETCH(int, pages);
    Numbered shown(50);
    // A page is the rows in view less one, as in QListView: the row left
    // stays in sight.
    to += pages * std::max(1, shown.view.verticalScrollBar()->pageStep() - 1);
    // Focus first, so that the clicked key reaches the view.
    shown.view.setFocus();
    shown.view.setCurrentIndex(shown.Index(from));
    QTest::keyClick(&shown.view, key);
    QCOMPARE(SelectedRows(shown.view), QList<int>{to});
    QVERIFY(shown.InView(to));
}

void ResultListViewTest::clickSelectsOneEntry()
{
    Numbered shown(50);
    shown.view.verticalScrollBar()->setValue(10);
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, modifiers,
                          shown.view.visualRect(shown.Index(row)).center());
    };
    click(12, Qt::NoModifier);
    QCOMPARE(SelectedRows(shown.view), QList<int>{12});
    // In a list that allowed several entries, Control would add to the selection; here it replaces
    // it.
    click(14, Qt::ControlModifier);
    QCOMPARE(SelectedRows(shown.view), QList<int>{14});
    // Shift would select 11..14 in a multi-selection list; here only row 11 stays selected.
    click(11, Qt::ShiftModifier);
    QCOMPARE(SelectedRows(shown.view), QList<int>{11});
}

void ResultListViewTest::tabLeavesTheList()
{
    ListInView shown({"a", "b"});
    shown.ShowAboveALineEdit();
    shown.view.setFocus();
    shown.view.setCurrentIndex(shown.Index(0));
    // Tab moves the focus on instead of moving the current row, and leaves the selection as it
    // was.
    QTest::keyClick(&shown.view, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), shown.LineEdit());
    QCOMPARE(SelectedRows(shown.view), QList<int>{0});
}

void ResultListViewTest::listAndViewGoInEitherOrder_data()
{
    QTest::addColumn<bool>("listFirst");
    QTest::newRow("list first") << true;
    QTest::newRow("view first") << false;
}

// On the heap, so that a sanitizer sees any touch of what has gone.
void ResultListViewTest::listAndViewGoInEitherOrder()
{
    QFETCH(bool, listFirst);
    // With an hour's interval, no publish happens by itself during the test; each one comes from
    // Finish.
    auto pacer = std::make_unique<RepaintScheduler>(std::chrono::hours(1));
    auto list = std::make_unique<Engine::ResultList>();
    auto view = std::make_unique<ResultListView>(*list, *pacer);
    for (int k = 0; k < 50; ++k)
        list->AddItem(u"entry");
    list->Selected(20);
    pacer->Finish();
    // A small fixed size, so only a few of the 50 rows are painted.
    view->resize(121, 82);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QCOMPARE(view->model()->rowCount(), 50);
    if (listFirst) {
        list.reset();
        // The view empties at its next publish and paints nothing of the list.
        pacer->Finish();
        QCOMPARE(view->model()->rowCount(), 0);
        // Paints at once, after the list is gone, then lets queued events run while the view still
        // lives.
        view->viewport()->repaint();
        QCoreApplication::processEvents();
        view.reset();
    } else {
        // The view goes first. The list then keeps adding, marking and refreshing with no view
        // attached.
        view.reset();
        list->AddItem(u"after");
        list->Selected(50);
        list->Refresh();
        pacer->Finish();
        // The 50 entries plus the one added after the view went.
        QCOMPARE(list->ListCount(), std::size_t{51});
        list.reset();
    }
}

QTEST_MAIN(ResultListViewTest)
#include "ResultListViewTest.moc"
