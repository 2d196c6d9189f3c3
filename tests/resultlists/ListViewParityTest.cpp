// The list moves as QListView does: a QListView over the same rows, with rows
// of the same height and a viewport of the same size, gets the same keys and
// drags; after each step both have the same current row, the same selection
// and the same first row in sight. (Typing the same letter again steps to the
// next match in the list, a decision of its own, and is not compared here.)

#include "ViewReading.h"

#include "engine/ResultList.h"
#include "resultlists/ListAccessibility.h"
#include "resultlists/RepaintScheduler.h"
#include "resultlists/ResultListView.h"

#include <QAccessible>
#include <QApplication>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>

#include <chrono>
#include <memory>

namespace {

// Rows of one given height, as the result list draws them.
class RowsOfHeight : public QStyledItemDelegate {
public:
    RowsOfHeight(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height_);
    }

private:
    int height_;
};

// One step sent to both views. A key, or a drag: press the middle of row
// `from`, move to `x` (a fraction of the viewport's width: below 0 or above 1
// is outside it) at the height of row `to` (in rows from the top of the
// viewport, fractions and rows outside it allowed), and release there.
struct Step {
    Qt::Key key = Qt::Key_unknown;
    int from = 0;
    double x = 0;
    double to = 0;
};

Step Key(Qt::Key key)
{
    return {key, 0, 0, 0};
}

Step Drag(int from, double x, double to)
{
    return {Qt::Key_unknown, from, x, to};
}

// The accessible states that a list and its rows report, as letters: i
// invisible, o offscreen, f focusable, F focused, s selectable, S selected,
// m multi-selectable, x extended-selectable, a active, e editable, d disabled.
QString StateLetters(const QAccessible::State& state)
{
    QString letters;
    const std::pair<bool, char> flags[] = {
        {bool(state.invisible), 'i'},       {bool(state.offscreen), 'o'}, {bool(state.focusable), 'f'},
        {bool(state.focused), 'F'},         {bool(state.selectable), 's'}, {bool(state.selected), 'S'},
        {bool(state.multiSelectable), 'm'}, {bool(state.extSelectable), 'x'}, {bool(state.active), 'a'},
        {bool(state.editable), 'e'},        {bool(state.disabled), 'd'},
    };
    for (const auto& [set, letter] : flags)
        if (set)
            letters += QLatin1Char(letter);
    return letters;
}

QString AccessibleStates(QAbstractItemView& view)
{
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    QString states = QStringLiteral("list ") + StateLetters(list->state());
    QAccessibleTableInterface* table = list->tableInterface();
    if (!table)
        return states + QStringLiteral(" (no table)");
    for (int row = 0; row < view.model()->rowCount(); ++row)
        if (QAccessibleInterface* cell = table->cellAt(row, 0))
            states += QStringLiteral(", %1 ").arg(row) + StateLetters(cell->state());
    return states;
}

struct State {
    int current;
    QList<int> selected;
    int first;
    QString accessible;
    bool operator==(const State&) const = default;
};

QString Said(const State& state)
{
    QString selected;
    for (int row : state.selected)
        selected += QString::number(row) + QLatin1Char(' ');
    return QStringLiteral("current %1, selected [%2], first in sight %3; %4")
        .arg(state.current)
        .arg(selected.trimmed())
        .arg(state.first)
        .arg(state.accessible);
}

State Read(QAbstractItemView& view)
{
    return {view.currentIndex().row(), SelectedRows(view), view.indexAt(QPoint(2, 2)).row(), AccessibleStates(view)};
}

void Send(QAbstractItemView& view, const Step& step, int rowHeight)
{
    if (step.key != Qt::Key_unknown) {
        QTest::keyClick(&view, step.key);
        return;
    }
    QWidget* viewport = view.viewport();
    const QPoint press(viewport->width() / 2, step.from * rowHeight + rowHeight / 2);
    const QPoint to(static_cast<int>(step.x * viewport->width()), static_cast<int>(step.to * rowHeight));
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, press);
    for (const QPoint at : {press + (to - press) / 2, to}) {
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
}

}  // namespace

Q_DECLARE_METATYPE(QList<Step>)

class ListViewParityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallListAccessibility(); }
    void movesAsQListView_data();
    void movesAsQListView();
};

void ListViewParityTest::movesAsQListView_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("wholeRows");  // in sight
    QTest::addColumn<int>("partPixels");  // of one more row in sight
    QTest::addColumn<QList<Step>>("steps");
    const QList<Step> pages{Key(Qt::Key_Down),     Key(Qt::Key_PageDown), Key(Qt::Key_PageDown), Key(Qt::Key_PageDown),
                            Key(Qt::Key_PageUp),   Key(Qt::Key_PageUp),   Key(Qt::Key_End),      Key(Qt::Key_PageUp),
                            Key(Qt::Key_PageUp),   Key(Qt::Key_Home),     Key(Qt::Key_PageUp),   Key(Qt::Key_End),
                            Key(Qt::Key_PageDown)};
    QTest::newRow("pages, whole rows") << 40 << 5 << 0 << pages;
    QTest::newRow("pages, part of a row more") << 40 << 5 << 7 << pages;
    QTest::newRow("pages, one row in sight") << 10 << 1 << 0 << pages;
    QTest::newRow("pages, two rows in sight") << 10 << 2 << 3 << pages;
    QTest::newRow("pages, fewer rows than fit") << 3 << 5 << 0 << pages;
    QTest::newRow("pages, one row more than fits") << 6 << 5 << 0 << pages;
    QTest::newRow("drag out to the right, down") << 40 << 5 << 0 << QList<Step>{Drag(1, 1.5, 3.5)};
    QTest::newRow("drag out to the left, up") << 40 << 5 << 0 << QList<Step>{Drag(3, -0.5, 1.5)};
    QTest::newRow("drag out to the right, same row") << 40 << 5 << 0 << QList<Step>{Drag(2, 1.2, 2.5)};
    QTest::newRow("drag within the list") << 40 << 5 << 0 << QList<Step>{Drag(1, 0.5, 3.5)};
    QTest::newRow("drag past the last row, sideways") << 3 << 5 << 0 << QList<Step>{Drag(0, 1.5, 4.5)};
    QTest::newRow("drag then page down") << 40 << 5 << 0
                                         << QList<Step>{Drag(1, 1.5, 3.5), Key(Qt::Key_PageDown), Key(Qt::Key_Up)};
}

void ListViewParityTest::movesAsQListView()
{
    QFETCH(int, rows);
    QFETCH(int, wholeRows);
    QFETCH(int, partPixels);
    QFETCH(QList<Step>, steps);

    // Both in one active window; each gets the focus before its step, and
    // is read while it has it.
    QWidget window;
    RepaintScheduler pacer(std::chrono::hours(1));
    Engine::ResultList list;
    QStandardItemModel model;
    for (int k = 0; k < rows; ++k) {
        list.AddItem(QString::number(k).toStdU16String());
        auto* item = new QStandardItem(QString::number(k));
        item->setEditable(false);
        model.appendRow(item);
    }
    pacer.Finish();
    auto* ours = new ResultListView(list, pacer, &window);
    auto* theirs = new QListView(&window);
    theirs->setModel(&model);
    theirs->setSelectionMode(QAbstractItemView::SingleSelection);
    theirs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    theirs->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    theirs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    theirs->setUniformItemSizes(true);
    const int rowHeight = ours->visualRect(ours->model()->index(0, 0)).height();
    QVERIFY(rowHeight > 0);
    theirs->setItemDelegate(new RowsOfHeight(rowHeight, theirs));
    const int height = wholeRows * rowHeight + partPixels + 2 * ours->frameWidth();
    ours->setGeometry(0, 0, 121, height);
    theirs->setGeometry(130, 0, 121, height);
    window.resize(260, height);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(ours->viewport()->height(), theirs->viewport()->height());
    QCOMPARE(theirs->visualRect(model.index(0, 0)).height(), rowHeight);

    const auto step = [&](QAbstractItemView& view, const Step* what) {
        view.setFocus();
        QCoreApplication::processEvents();
        if (what)
            Send(view, *what, rowHeight);
        QCoreApplication::processEvents();
        return Read(view);
    };
    for (qsizetype k = -1; k < steps.size(); ++k) {
        const Step* what = k < 0 ? nullptr : &steps[k];
        const State mine = step(*ours, what);
        const State reference = step(*theirs, what);
        if (!(mine == reference))
            QFAIL(qPrintable(QStringLiteral("step %1: ours %2;\nQListView %3").arg(k).arg(Said(mine), Said(reference))));
    }
}

QTEST_MAIN(ListViewParityTest)
#include "ListViewParityTest.moc"
