// During a run the event loop does not run: the pacer alone decides what
// reaches the screen. A list's notifications only note what changed; a
// widget's request after a quiet frame paints at once, with every noted
// change, later ones within the frame wait, and the end of the run publishes
// all and leaves the painting to the event loop.

#include "ListInView.h"
#include "ViewReading.h"

#include "resultlists/RepaintScheduler.h"
#include "resultlists/ResultListModel.h"
#include "resultlists/ResultListView.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "engine/selection/Ordering.h"

#include <chrono>
#include <functional>
#include <memory>
#include <new>

namespace {

constexpr RepaintScheduler::Clock::duration Never = std::chrono::hours(1);
constexpr RepaintScheduler::Clock::duration Always = RepaintScheduler::Clock::duration::zero();

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A list shown in a view on screen, as in the window, paced by the test's
// pacer.
struct ShownList : ListInView {
    explicit ShownList(RepaintScheduler& pacer) : ListInView(pacer) { Show(); }
    void Add(int count)
    {
        for (int k = 0; k < count; ++k)
            list.AddItem(u"entry");
    }
};

}  // namespace

class RepaintSchedulerTest : public QObject {
    Q_OBJECT

private slots:
    void firstRequestPaintsAtOnce();
    void requestsWithinAFrameWait();
    void finishLeavesThePaintToTheEventLoop();
    void repaintShowsEveryAppendedRow();
    void markSelectsAndShowsAtTheEnd();
    void appendsAloneDoNotPaint();
    void notificationsNeverPaint_data();
    void notificationsNeverPaint();
    void failedPublishIsToldAgain();
    void nextRunChecksTheClockAtOnce();
    void viewsThatGoAreForgotten();
};

void RepaintSchedulerTest::firstRequestPaintsAtOnce()
{
    RepaintScheduler pacer(Never);
    QWidget box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCoreApplication::processEvents();
    PaintCounter counter(box);
    pacer.Request(box);
    QCOMPARE(counter.paints, 1);
}

void RepaintSchedulerTest::requestsWithinAFrameWait()
{
    RepaintScheduler pacer(Never);
    ShownList shown(pacer);
    QWidget box;
    PaintCounter counter(*shown.view.viewport());
    shown.Add(3);
    shown.list.Refresh();
    QCOMPARE(counter.paints, 0);
    pacer.Request(box);
    QCOMPARE(counter.paints, 1);
    QCOMPARE(shown.view.model()->rowCount(), 3);
    shown.Add(2);
    shown.list.Refresh();
    shown.list.Selected(4);
    pacer.Request(box);
    QCOMPARE(counter.paints, 1);
    QCOMPARE(shown.view.model()->rowCount(), 3);
    pacer.Finish();
    QCOMPARE(shown.view.model()->rowCount(), 5);
    QCOMPARE(SelectedRows(shown.view), QList<int>{4});
}

void RepaintSchedulerTest::finishLeavesThePaintToTheEventLoop()
{
    RepaintScheduler pacer(Never);
    ShownList shown(pacer);
    QWidget box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCoreApplication::processEvents();
    pacer.Request(box);  // the frame's one paint
    PaintCounter listPaints(*shown.view.viewport());
    PaintCounter boxPaints(box);
    shown.Add(1);
    shown.list.Refresh();
    pacer.Request(box);
    pacer.Finish();
    QCOMPARE(listPaints.paints, 0);
    QCOMPARE(boxPaints.paints, 0);
    QTRY_VERIFY(listPaints.paints > 0 && boxPaints.paints > 0);
}

void RepaintSchedulerTest::repaintShowsEveryAppendedRow()
{
    RepaintScheduler pacer(Always);
    ShownList shown(pacer);
    QWidget box;
    PaintCounter counter(*shown.view.viewport());
    shown.Add(1000);
    QCOMPARE(counter.paints, 0);
    shown.list.Refresh();
    QCOMPARE(counter.paints, 0);
    pacer.Request(box);
    QCOMPARE(counter.paints, 1);
    QCOMPARE(shown.view.model()->rowCount(), 1000);
}

// A mark is only noted while the run goes on; its end selects the entry,
// brings it into view and paints.
void RepaintSchedulerTest::markSelectsAndShowsAtTheEnd()
{
    RepaintScheduler pacer(Always);
    ShownList shown(pacer);
    shown.Add(1000);
    pacer.Finish();
    QCoreApplication::processEvents();
    PaintCounter counter(*shown.view.viewport());
    shown.list.Selected(900);
    QCOMPARE(counter.paints, 0);
    QCOMPARE(SelectedRows(shown.view), QList<int>{});
    pacer.Finish();
    QCOMPARE(SelectedRows(shown.view), QList<int>{900});
    const QRect row = shown.view.visualRect(shown.view.model()->index(900, 0));
    QVERIFY(shown.view.viewport()->rect().contains(row));
    QTRY_COMPARE(counter.paints, 1);
    shown.list.Selected(3);
    pacer.Finish();
    QCOMPARE(SelectedRows(shown.view), QList<int>{3});
    QVERIFY(shown.view.viewport()->rect().contains(shown.view.visualRect(shown.view.model()->index(3, 0))));
    QTRY_COMPARE(counter.paints, 2);
}

void RepaintSchedulerTest::appendsAloneDoNotPaint()
{
    RepaintScheduler pacer(Always);
    ShownList shown(pacer);
    PaintCounter counter(*shown.view.viewport());
    shown.Add(10);
    shown.list.SetList(0, u"x");
    QCOMPARE(counter.paints, 0);
    QCOMPARE(shown.view.model()->rowCount(), 0);
}

// A busy run reads the clock only now and then; the run after it must not
// inherit that, or its first request would wait.
void RepaintSchedulerTest::nextRunChecksTheClockAtOnce()
{
    RepaintScheduler pacer(Never);
    ShownList shown(pacer);
    shown.Add(1);
    for (int k = 0; k < 1000; ++k)
        shown.list.Selected(0);
    pacer.Finish();
    pacer.SetFrame(Always);
    PaintCounter counter(*shown.view.viewport());
    pacer.Request(*shown.view.viewport());
    QCOMPARE(counter.paints, 1);
}

// A view (with its model) or a widget that goes away while a paint waits is
// left out of that paint; the others still paint.
void RepaintSchedulerTest::viewsThatGoAreForgotten()
{
    RepaintScheduler pacer(Never);
    auto gone = std::make_unique<ShownList>(pacer);
    auto box = std::make_unique<QWidget>();
    ShownList kept(pacer);
    pacer.Request(*kept.view.viewport());  // the first paint; from here on requests wait
    gone->Add(3);
    gone->list.Refresh();
    pacer.Request(*box);
    kept.Add(2);
    QVERIFY(pacer.Pending());
    QCOMPARE(kept.view.model()->rowCount(), 0);
    box.reset();
    gone.reset();
    pacer.SetFrame(Always);
    PaintCounter counter(*kept.view.viewport());
    pacer.Request(*kept.view.viewport());
    QCOMPARE(counter.paints, 1);
    QCOMPARE(kept.view.model()->rowCount(), 2);
    QVERIFY(!pacer.Pending());
}

using ListStep = std::function<void(Engine::ResultList&)>;

void RepaintSchedulerTest::notificationsNeverPaint_data()
{
    QTest::addColumn<ListStep>("step");
    QTest::addColumn<bool>("changes");  // whether there is anything new to paint
    QTest::newRow("Refresh") << ListStep([](Engine::ResultList& l) { l.Refresh(); }) << false;
    QTest::newRow("Selected") << ListStep([](Engine::ResultList& l) { l.Selected(2); }) << true;
    QTest::newRow("MarkEach") << ListStep([](Engine::ResultList& l) { l.MarkEach(0, 3); }) << true;
    QTest::newRow("SetList") << ListStep([](Engine::ResultList& l) { l.SetList(1, u"written"); }) << true;
    QTest::newRow("AddItem") << ListStep([](Engine::ResultList& l) { l.AddItem(u"added"); }) << true;
    QTest::newRow("Reorder") << ListStep([](Engine::ResultList& l) { l.Reorder(Engine::Ordering{{3, 2, 1, 0}, 2}); })
                             << true;
    QTest::newRow("Clear") << ListStep([](Engine::ResultList& l) { l.Clear(); }) << true;
}

// However often a frame passes, a list operation only notes its change: the
// views learn of it, and paint it, after the run.
void RepaintSchedulerTest::notificationsNeverPaint()
{
    QFETCH(ListStep, step);
    QFETCH(bool, changes);
    RepaintScheduler pacer(Always);
    ShownList shown(pacer);
    shown.Add(4);
    pacer.Finish();
    QCoreApplication::processEvents();
    PaintCounter counter(*shown.view.viewport());
    QSignalSpy resets(shown.view.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(shown.view.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy writes(shown.view.model(), &QAbstractItemModel::dataChanged);
    step(shown.list);
    QCOMPARE(counter.paints, 0);
    QCOMPARE(resets.size() + inserts.size() + writes.size(), 0);
    QCOMPARE(shown.view.model()->rowCount(), 4);
    QVERIFY(pacer.Pending());
    pacer.Finish();
    QCOMPARE(shown.view.model()->rowCount(), static_cast<int>(shown.list.ListCount()));
    QCOMPARE(Entries(shown.view).size(), shown.view.model()->rowCount());
    for (int row = 0; row < shown.view.model()->rowCount(); ++row)
        QCOMPARE(Entries(shown.view)[row], ToQString(shown.list.List(static_cast<std::size_t>(row))));
    if (changes) {
        QTRY_VERIFY(counter.paints > 0);
    } else {
        QTest::qWait(50);
        QCOMPARE(counter.paints, 0);
    }
}

// A view that runs out of memory while it takes in a change may have taken
// part of it: the next publishing tells it everything again.
void RepaintSchedulerTest::failedPublishIsToldAgain()
{
    RepaintScheduler pacer(Never);
    ShownList shown(pacer);
    shown.Add(2);
    pacer.Finish();
    bool fail = true;
    QObject::connect(shown.view.model(), &QAbstractItemModel::rowsInserted, shown.view.model(), [&fail] {
        if (std::exchange(fail, false))
            throw std::bad_alloc();
    });
    shown.Add(3);
    shown.list.Selected(4);
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, pacer.Finish());
    QSignalSpy resets(shown.view.model(), &QAbstractItemModel::modelReset);
    pacer.Finish();
    QCOMPARE(resets.size(), 1);
    QCOMPARE(shown.view.model()->rowCount(), 5);
    QCOMPARE(Entries(shown.view), QStringList(5, QStringLiteral("entry")));
    QCOMPARE(SelectedRows(shown.view), QList<int>{4});
}

QTEST_MAIN(RepaintSchedulerTest)
#include "RepaintSchedulerTest.moc"
