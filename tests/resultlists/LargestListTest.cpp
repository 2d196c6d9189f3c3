// The largest list the bounds accept: one code written 65,535 times at key
// length 6 gives 2,147,450,880 candidates, just under 2^31 rows. Every place
// of a row, near either end, must come out of the view without overflowing
// (the sanitizers' build checks every sum and product), and clicks, keys,
// type-ahead and screen readers must work there as on a short list.

#include "ListInView.h"

#include "engine/repeats/CandidateGrid.h"
#include "resultlists/ListAccessibility.h"
#include "resultlists/ResultListModel.h"
#include "resultlists/ResultListView.h"

#include <QAccessible>
#include <QScrollBar>
#include <QTest>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr std::uint64_t Codes = 65'535;
constexpr int Rows = 2'147'450'880;  // Codes · (Codes + 1) / 2

// The view's protected offset, in reach.
int VerticalOffset(const ResultListView& view)
{
    struct Open : ResultListView {
        static int Offset(const ResultListView& of) { return (of.*&Open::verticalOffset)(); }
    };
    return Open::Offset(view);
}

// Patterns after a run of "abcdef" written 65,535 times: the list computes
// its entries from the grid, so this costs a few hundred kilobytes.
struct Largest : ListInView {
    Largest()
    {
        std::u16string prepared;
        for (std::uint64_t k = 0; k < Codes; ++k)
            prepared += u"abcdef";
        prepared += u'!';
        auto grid = std::make_shared<const Engine::CandidateGrid>(Engine::MakeCandidateGrid(prepared.size(), 6));
        list.SetCandidates(std::make_shared<const std::u16string>(std::move(prepared)), std::move(grid));
        Publish();
        view.setEntryOrder(EntryOrder::GroupedByStart);
        Show();
    }
    int Current() const { return view.currentIndex().row(); }
};

}  // namespace

class LargestListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsEveryRow();
    void endKeyScrollsToTheLastRow();
    void rowsNearTheEndHavePlaces();
    void clickSelectsTheRowUnderIt();
    void pageKeysStopAtTheEnds();
    void typeAheadWrapsAroundFromTheEnd();
    void accessibleRowsOfBothEnds();
};

void LargestListTest::initTestCase()
{
    InstallListAccessibility();
}

void LargestListTest::holdsEveryRow()
{
    Largest largest;
    QCOMPARE(largest.list.ListCount(), std::size_t{Rows});
    QCOMPARE(largest.view.model()->rowCount(), Rows);
    QCOMPARE(largest.view.rowsShown(), Rows);
    QCOMPARE(largest.view.entryText(Rows - 1), QStringLiteral("abcdef"));
}

void LargestListTest::endKeyScrollsToTheLastRow()
{
    Largest largest;
    largest.view.setFocus();
    QTest::keyClick(&largest.view, Qt::Key_Home);
    QCOMPARE(largest.Current(), 0);
    QCOMPARE(VerticalOffset(largest.view), 0);
    QTest::keyClick(&largest.view, Qt::Key_End);
    QCOMPARE(largest.Current(), Rows - 1);
    QVERIFY(largest.InView(Rows - 1));
    QScrollBar* bar = largest.view.verticalScrollBar();
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(bar->maximum(), Rows - bar->pageStep());
    // Far beyond any screen, yet a number Qt can add a position to.
    QVERIFY(VerticalOffset(largest.view) > 0);
    QVERIFY(VerticalOffset(largest.view) <= INT_MAX / 2);
    largest.view.repaint();
}

// Near the end, the rows in view lie in the viewport one under another, and
// the first row lies above it, however far.
void LargestListTest::rowsNearTheEndHavePlaces()
{
    Largest largest;
    largest.view.scrollTo(largest.Index(Rows - 1), QAbstractItemView::PositionAtBottom);
    const int first = largest.view.verticalScrollBar()->value();
    const QRect top = largest.view.visualRect(largest.Index(first));
    QCOMPARE(top.top(), 0);
    QCOMPARE(largest.view.visualRect(largest.Index(first + 1)).top(), top.bottom() + 1);
    QVERIFY(largest.InView(Rows - 1));
    const QRect start = largest.view.visualRect(largest.Index(0));
    QVERIFY(start.bottom() < 0);
    QCOMPARE(start.height(), top.height());
    QCOMPARE(largest.view.indexAt(top.center()).row(), first);
    // Below the last row, and above the first in view, there is none.
    QVERIFY(!largest.view.indexAt(QPoint(2, largest.view.viewport()->height() + 500)).isValid());
    QVERIFY(!largest.view.indexAt(QPoint(2, -1)).isValid());
}

void LargestListTest::clickSelectsTheRowUnderIt()
{
    Largest largest;
    largest.view.scrollToBottom();
    const QRect last = largest.view.visualRect(largest.Index(Rows - 1));
    QTest::mouseClick(largest.view.viewport(), Qt::LeftButton, {}, last.center());
    QCOMPARE(largest.Current(), Rows - 1);
    const QRect before = largest.view.visualRect(largest.Index(Rows - 2));
    QTest::mouseClick(largest.view.viewport(), Qt::LeftButton, {}, before.center());
    QCOMPARE(largest.Current(), Rows - 2);
    QCOMPARE(largest.view.selectionModel()->selectedRows(), QModelIndexList{largest.Index(Rows - 2)});
}

void LargestListTest::pageKeysStopAtTheEnds()
{
    Largest largest;
    largest.view.setFocus();
    QTest::keyClick(&largest.view, Qt::Key_End);
    QTest::keyClick(&largest.view, Qt::Key_PageDown);
    QCOMPARE(largest.Current(), Rows - 1);
    QTest::keyClick(&largest.view, Qt::Key_Down);
    QCOMPARE(largest.Current(), Rows - 1);
    QTest::keyClick(&largest.view, Qt::Key_PageUp);
    // A page is the rows in view less one, as in QListView.
    const int page = largest.view.verticalScrollBar()->pageStep() - 1;
    QVERIFY(page >= 1);
    QCOMPARE(largest.Current(), Rows - 1 - page);
    QVERIFY(largest.InView(largest.Current()));
}

// Every entry begins with the code: a letter that starts none leaves the
// last row current; one that starts them all wraps round to the first.
void LargestListTest::typeAheadWrapsAroundFromTheEnd()
{
    Largest largest;
    largest.view.setFocus();
    QTest::keyClick(&largest.view, Qt::Key_End);
    largest.view.keyboardSearch(QStringLiteral("z"));
    QCOMPARE(largest.Current(), Rows - 1);
    largest.view.keyboardSearch(QString());
    largest.view.keyboardSearch(QStringLiteral("ab"));
    QCOMPARE(largest.Current(), 0);
    QVERIFY(largest.InView(0));
}

void LargestListTest::accessibleRowsOfBothEnds()
{
    Largest largest;
    largest.view.setFocus();
    QTest::keyClick(&largest.view, Qt::Key_End);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&largest.view);
    QVERIFY(list);
    QVERIFY(list->tableInterface());
    QCOMPARE(list->childCount(), Rows);
    QAccessibleInterface* first = list->tableInterface()->cellAt(0, 0);
    QAccessibleInterface* last = list->tableInterface()->cellAt(Rows - 1, 0);
    QVERIFY(first && last);
    QVERIFY(!list->tableInterface()->cellAt(Rows, 0));
    // The first row lies far above the viewport: no rectangle, invisible (as
    // QListView reports a row out of sight).
    QVERIFY(first->rect().isEmpty());
    QVERIFY(first->state().invisible);
    const QRect shown(largest.view.viewport()->mapToGlobal(QPoint()), largest.view.viewport()->size());
    QVERIFY(!last->rect().isEmpty());
    QVERIFY(shown.contains(last->rect()));
    QVERIFY(!last->state().invisible);
    QVERIFY(last->state().focused);
    QCOMPARE(last->text(QAccessible::Name), QStringLiteral("abcdef"));
    QCOMPARE(last->text(QAccessible::Description), QStringLiteral("Entry 2,147,450,880 of 2,147,450,880"));
    QCOMPARE(list->childAt(last->rect().center().x(), last->rect().center().y()), last);
    QCOMPARE(list->tableInterface()->selectedRowCount(), 1);
    QCOMPARE(list->tableInterface()->selectedRows(), QList<int>{Rows - 1});
}

QTEST_MAIN(LargestListTest)
#include "LargestListTest.moc"
