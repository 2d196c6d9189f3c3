// The model passes a ResultList's changes to the views only when published,
// in as few signals as the changes allow, and always shows the list exactly.

#include "ViewReading.h"

#include "resultlists/RepaintScheduler.h"
#include "resultlists/ResultListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "engine/repeats/CandidateGrid.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

using namespace std::chrono_literals;

namespace {

// A list and its model, paced over a very long frame: only Publish() moves
// the views (a list's notifications never do).
struct Followed {
    // With an hour-long frame the pacer never sees a frame pass during a test, so the tests below
    // move the model's rows only by calling Publish themselves.
    RepaintScheduler pacer{std::chrono::hours(1)};
    Engine::ResultList list;
    // The model takes the list and the pacer by reference, so both must be declared above it;
    // members are destroyed in reverse order, so the model goes before the list and the pacer.
    ResultListModel model{list, pacer};
};

// One change to a list; an empty step publishes instead.
using Step = std::function<void(Engine::ResultList&)>;

}  // namespace

// Registering Step as a metatype lets QTest::addColumn and QFETCH carry a std::function through
// the QVariant columns of the data slots.
Q_DECLARE_METATYPE(Step)

class ResultListModelTest : public QObject {
    Q_OBJECT

private slots:
    void showsNothingUntilPublished();
    // Each slot ending in _data fills a table of rows; QtTest runs the slot of the same name once
    // per row, and QFETCH reads that row's columns.
    void publishes_data();
    void publishes();
    void appendsReachTheViewsAsOneInsertion();
    void writesReachTheViewsAsOneChange();
    void reorderChangesEveryShownRow();
    void rangesReachTheViewsOnce();
    void teardownInAnyOrder_data();
    void teardownInAnyOrder();
    void clearReachesTheViewsAsAReset();
    void onlyTheLatestMarkIsPassedOn();
    void markAfterClearIsDropped();
    void entriesKeepEveryCharacter();
    void repaintRequests_data();
    void repaintRequests();
    void keepsQtsModelRules();
};

void ResultListModelTest::showsNothingUntilPublished()
{
    Followed f;
    // The structured binding names references to f's members in their declared order, so pacer,
    // list and model are the very objects the model follows.
    auto& [pacer, list, model] = f;
    list.AddItem(u"ab");
    list.AddItem(u"cd");
    // Two appends have been noted by the list, yet the model still reports zero rows: nothing
    // reaches it before the Publish below.
    QCOMPARE(model.rowCount(), 0);
    model.Publish();
    QCOMPARE(model.rowCount(), 2);
}

void ResultListModelTest::publishes_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QStringList>("entries");

    // The captured pointer is to a string literal, which has static storage, so it stays valid
    // when the Step runs later inside publishes().
    const auto add = [](const char16_t* item) { return Step([item](Engine::ResultList& l) { l.AddItem(item); }); };
    const auto write = [](std::size_t pos, const char16_t* item) {
        return Step([pos, item](Engine::ResultList& l) { l.SetList(pos, item); });
    };
    // The vector is captured by copy, because the Step runs after this helper returns; the
    // ordering's second value is 1 here, which repaintRequests ties to a repaint request.
    const auto reorder = [](std::vector<std::uint32_t> from) {
        return Step([from](Engine::ResultList& l) { l.Reorder({{from.begin(), from.end()}, 1}); });
    };
    const Step clear = [](Engine::ResultList& l) { l.Clear(); };
    // A default-constructed Step is empty; publishes() calls Publish for it instead of running it.
    const Step publish;

    // Duplicate entries are kept as separate rows: "a" appears twice.
    QTest::newRow("appends") << QList<Step>{add(u"a"), add(u"b"), add(u"a")} << QStringList{"a", "b", "a"};
    QTest::newRow("write in place") << QList<Step>{add(u"a"), add(u"b"), add(u"c"), write(1, u"x")}
                                    << QStringList{"a", "x", "c"};
    QTest::newRow("reorder") << QList<Step>{add(u"a"), add(u"b"), add(u"c"), reorder({2, 0, 1})}
                             << QStringList{"c", "a", "b"};
    // Entries added before the clear are dropped, and only the append after it remains.
    QTest::newRow("clear then appends") << QList<Step>{add(u"a"), add(u"b"), clear, add(u"c")} << QStringList{"c"};
    QTest::newRow("clear to nothing") << QList<Step>{add(u"a"), clear} << QStringList{};
    // Row 1 is appended after the publish and rewritten before the next one, so the views must see
    // "y" arrive with its insertion, not "b".
    QTest::newRow("write a row not yet shown") << QList<Step>{add(u"a"), publish, add(u"b"), write(1, u"y")}
                                               << QStringList{"a", "y"};
    // The reorder swaps a row the views already show with one they have not yet been told of.
    QTest::newRow("reorder shown with unshown") << QList<Step>{add(u"a"), publish, add(u"b"), reorder({1, 0})}
                                                << QStringList{"b", "a"};
    QTest::newRow("reorder then clear") << QList<Step>{add(u"a"), add(u"b"), publish, reorder({1, 0}), clear,
                                                       add(u"c")}
                                        << QStringList{"c"};
    // SetCandidates replaces the single published entry "x" with the six entries this grid yields
    // over "abc!", in the order the expected list gives.
    QTest::newRow("candidates") << QList<Step>{add(u"x"), publish, Step([](Engine::ResultList& l) {
                                                   const std::u16string text = u"abc!";
                                                   l.SetCandidates(std::make_shared<const std::u16string>(text),
                                                                   std::make_shared<const Engine::CandidateGrid>(
                                                                       Engine::MakeCandidateGrid(text.size(), 1)));
                                               })}
                                << QStringList{"a", "ab", "abc", "b", "bc", "c"};
    // An empty string is a real row and must not be skipped.
    QTest::newRow("empty entry") << QList<Step>{add(u""), add(u"a")} << QStringList{"", "a"};
}

// Whatever happened between two publishes, the views see the list as it is.
void ResultListModelTest::publishes()
{
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, entries);
    Followed f;
    auto& [pacer, list, model] = f;
    for (const Step& step : steps) {
        if (step)
            step(list);
        else
            model.Publish();
    }
    // The final publish makes sure changes after the last empty step also reach the model before
    // its rows are read.
    model.Publish();
    QStringList shown;
    // data() with no role reads the display role, as a view would.
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.index(row).data().toString();
    QCOMPARE(shown, entries);
}

void ResultListModelTest::appendsReachTheViewsAsOneInsertion()
{
    Followed f;
    auto& [pacer, list, model] = f;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    for (int k = 0; k < 100000; ++k)
        list.AddItem(u"x");
    QCOMPARE(inserted.count(), 0);
    model.Publish();
    QCOMPARE(inserted.count(), 1);
    // The spy's arguments are parent, first and last, so one signal spans rows 0 to 99999 for the
    // 100000 appends.
    QCOMPARE(inserted[0][1].toInt(), 0);
    QCOMPARE(inserted[0][2].toInt(), 99999);
    // A second publish with nothing new must send no further signal.
    model.Publish();
    QCOMPARE(inserted.count(), 1);
}

void ResultListModelTest::writesReachTheViewsAsOneChange()
{
    Followed f;
    auto& [pacer, list, model] = f;
    for (const char16_t* item : {u"a", u"b", u"c", u"d", u"e"})
        list.AddItem(item);
    model.Publish();
    // The spy starts after the first publish, so the five insertions are not counted.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    list.SetList(3, u"y");
    list.SetList(1, u"x");
    model.Publish();
    // Writes to rows 3 and then 1 arrive as one dataChanged from row 1 to row 3, which also covers
    // the untouched row 2.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].toModelIndex().row(), 1);
    QCOMPARE(changed[0][1].toModelIndex().row(), 3);
    model.Publish();
    QCOMPARE(changed.count(), 1);
}

// An ordering may move any entry: every shown row changes, in one signal,
// and no row is inserted or removed.
void ResultListModelTest::reorderChangesEveryShownRow()
{
    Followed f;
    auto& [pacer, list, model] = f;
    for (const char16_t* item : {u"a", u"b", u"c", u"d"})
        list.AddItem(item);
    model.Publish();
    // After this append the list holds five entries while the views are shown four.
    list.AddItem(u"e");
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    list.Reorder({{4, 3, 2, 1, 0}, 10});
    model.Publish();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].toModelIndex().row(), 0);
    QCOMPARE(changed[0][1].toModelIndex().row(), 3);  // row 4 arrives with its insertion
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(reset.count(), 0);
    // Row 0 now holds "e", the entry that was not yet shown before the publish.
    QCOMPARE(model.index(0).data().toString(), QString("e"));
    QCOMPARE(model.index(4).data().toString(), QString("a"));
}

// A million candidates replace the list in one reset, a million appends
// after them arrive as one insertion, and a ranged mark passes on its last.
void ResultListModelTest::rangesReachTheViewsOnce()
{
    Followed f;
    auto& [pacer, list, model] = f;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy marked(&model, &ResultListModel::marked);
    // With 1413 letters and the "!" after them, the grid over 1414 positions yields 1413·1414/2 =
    // 998,991 entries, just as "abc!" yields 3·4/2 = 6 in publishes_data.
    const std::u16string text(1413, u'a');
    const auto grid = std::make_shared<const Engine::CandidateGrid>(Engine::MakeCandidateGrid(text.size() + 1, 1));
    list.SetCandidates(std::make_shared<const std::u16string>(text + u"!"), grid);
    QCOMPARE(list.ListCount(), std::size_t{998'991});
    // The mark covers rows 10 to 998,000; only one marked signal is expected, for its last row.
    list.MarkEach(10, 998'000);
    model.Publish();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(model.rowCount(), 998'991);
    QCOMPARE(marked.count(), 1);
    QCOMPARE(marked[0][0].toModelIndex().row(), 998'000);
    QCOMPARE(model.index(998'990).data().toString(), QString("a"));

    Engine::ResultList more;
    // A second list gets the same candidates, so every one of its entries can be appended to the
    // first list by index.
    more.SetCandidates(std::make_shared<const std::u16string>(text + u"!"), grid);
    for (std::size_t k = 0; k < more.ListCount(); ++k)
        list.AddItem(more, k);
    model.Publish();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(inserted.count(), 1);
    // The one insertion starts at row 998,991, right after the rows the reset brought.
    QCOMPARE(inserted[0][1].toInt(), 998'991);
    QCOMPARE(model.rowCount(), 2 * 998'991);
}

// Whichever of list, pacer and model goes first, the others neither touch it
// nor fail; heap objects, so that a sanitizer sees any touch after the end.
void ResultListModelTest::teardownInAnyOrder_data()
{
    QTest::addColumn<QString>("order");
    for (const char* order : {"list pacer model", "list model pacer", "pacer list model", "pacer model list",
                              "model list pacer", "model pacer list"})
        QTest::newRow(order) << QString(order);
}

void ResultListModelTest::teardownInAnyOrder()
{
    QFETCH(QString, order);
    // All three live on the heap so each can be reset at its turn in the chosen order.
    auto pacer = std::make_unique<RepaintScheduler>(std::chrono::hours(1));
    auto list = std::make_unique<Engine::ResultList>();
    auto model = std::make_unique<ResultListModel>(*list, *pacer);
    list->AddItem(u"a");
    list->Selected(0);
    model->Publish();
    QCOMPARE(model->rowCount(), 1);
    for (const QString& name : order.split(' ')) {
        if (name == "list") {
            list.reset();
            if (model) {
                // A model whose list is gone shows nothing.
                QCOMPARE(model->index(0).data(), QVariant());
                model->Publish();
                QCOMPARE(model->rowCount(), 0);
            }
            // The pacer's Finish runs after the list is gone and must not reach it through the
            // model.
            if (pacer)
                pacer->Finish();
        } else if (name == "pacer") {
            pacer.reset();
            if (list) {
                // Changes still reach the model, which has no pacer to tell.
                list->Refresh();
                list->AddItem(u"b");
                // The model is null when it went first; otherwise the Refresh must still leave it
                // holding a repaint request.
                QVERIFY(model == nullptr || model->TakeRepaintRequest());
            }
        } else {
            model.reset();
            // With the model gone, list changes and the pacer's Finish below must not reach it.
            if (list)
                list->AddItem(u"c");
            if (pacer)
                pacer->Finish();
        }
    }
}

void ResultListModelTest::clearReachesTheViewsAsAReset()
{
    Followed f;
    auto& [pacer, list, model] = f;
    list.AddItem(u"a");
    model.Publish();
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    list.Clear();
    list.AddItem(u"b");
    list.AddItem(u"c");
    model.Publish();
    // A clear followed by appends arrives as one reset, with no separate insertion for "b" and
    // "c".
    QCOMPARE(reset.count(), 1);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(model.rowCount(), 2);
}

void ResultListModelTest::onlyTheLatestMarkIsPassedOn()
{
    Followed f;
    auto& [pacer, list, model] = f;
    QSignalSpy marked(&model, &ResultListModel::marked);
    for (const char16_t* item : {u"a", u"b", u"c"})
        list.AddItem(item);
    list.Selected(0);
    list.Selected(2);
    list.Selected(1);
    QCOMPARE(marked.count(), 0);
    model.Publish();
    QCOMPARE(marked.count(), 1);
    // Of the three marks made before publishing, only the last one, row 1, is passed on; the next
    // publish passes on nothing.
    QCOMPARE(marked[0][0].toModelIndex().row(), 1);
    model.Publish();
    QCOMPARE(marked.count(), 1);
}

void ResultListModelTest::markAfterClearIsDropped()
{
    Followed f;
    auto& [pacer, list, model] = f;
    QSignalSpy marked(&model, &ResultListModel::marked);
    list.AddItem(u"a");
    list.AddItem(u"b");
    list.Selected(1);
    list.Clear();
    list.AddItem(u"c");
    // Row 1 was marked and then cleared; although the list has a new row after the clear, the old
    // mark must not be passed on.
    model.Publish();
    QCOMPARE(marked.count(), 0);
}

void ResultListModelTest::entriesKeepEveryCharacter()
{
    Followed f;
    auto& [pacer, list, model] = f;
    // The literal's own length, so that nothing after the NUL is lost.
    constexpr std::u16string_view entry(u"\u00e4 \U0001D11E\u0000\r\n*", 8);
    // The code point beyond the Basic Multilingual Plane takes two UTF-16 units, at positions 2
    // and 3, so the NUL is at position 4.
    static_assert(entry[4] == u'\0' && entry.back() == u'*');
    list.AddItem(entry);
    model.Publish();
    const QString shown = model.index(0).data().toString();
    // QString counts UTF-16 units, so the size is 8 with the surrogate pair counted as two.
    QCOMPARE(shown.size(), 8);
    QCOMPARE(shown, QString::fromUtf16(u"\u00e4 \U0001D11E") + QChar(0) + QStringLiteral("\r\n*"));
}

void ResultListModelTest::repaintRequests_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("asks");

    QTest::newRow("Refresh") << Step([](Engine::ResultList& l) { l.Refresh(); }) << true;
    QTest::newRow("mark") << Step([](Engine::ResultList& l) { l.Selected(0); }) << true;
    QTest::newRow("marks") << Step([](Engine::ResultList& l) { l.MarkEach(0, 1); }) << true;
    QTest::newRow("reorder") << Step([](Engine::ResultList& l) { l.Reorder({{1, 0}, 1}); }) << true;
    // This row differs from the one above only in the ordering's second value, 0 instead of 1, and
    // then no request is made.
    QTest::newRow("reorder without exchanges") << Step([](Engine::ResultList& l) { l.Reorder({{1, 0}, 0}); })
                                               << false;
    QTest::newRow("append") << Step([](Engine::ResultList& l) { l.AddItem(u"c"); }) << false;
    QTest::newRow("write") << Step([](Engine::ResultList& l) { l.SetList(0, u"c"); }) << false;
    QTest::newRow("clear") << Step([](Engine::ResultList& l) { l.Clear(); }) << false;
}

// Repaints, marks and orderings' exchanges are what a run shows as it goes; the other
// changes show with the next of those or at the end of the run.
void ResultListModelTest::repaintRequests()
{
    QFETCH(Step, step);
    QFETCH(bool, asks);
    Followed f;
    auto& [pacer, list, model] = f;
    list.AddItem(u"a");
    list.AddItem(u"b");
    step(list);
    // TakeRepaintRequest reports whether a request is pending and clears it, so the second call
    // must return false.
    QCOMPARE(model.TakeRepaintRequest(), asks);
    QCOMPARE(model.TakeRepaintRequest(), false);
}

// Qt's own checker of models follows the model through every kind of change
// a run makes, published one by one and several at once, and the list going.
void ResultListModelTest::keepsQtsModelRules()
{
    // Only the list is on the heap, so it can be destroyed at the end while the model is still
    // alive.
    auto list = std::make_unique<Engine::ResultList>();
    RepaintScheduler pacer(std::chrono::hours(1));
    ResultListModel model(*list, pacer);
    // In QtTest mode the tester reports a broken model rule as a failure of this test, which is
    // why the loop checks currentTestFailed after each step.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const Step steps[] = {
        [](Engine::ResultList& l) { l.AddItem(u"b"); },
        [](Engine::ResultList& l) { l.AddItem(u"a"); },
        {},
        [](Engine::ResultList& l) { l.SetList(0, u"c"); },
        [](Engine::ResultList& l) { l.Selected(1); },
        {},
        [](Engine::ResultList& l) { l.Reorder({{1, 0}, 1}); },
        [](Engine::ResultList& l) { l.AddItem(u"d"); },
        {},
        [](Engine::ResultList& l) { l.Clear(); },
        [](Engine::ResultList& l) { l.AddItem(u"e"); },
        [](Engine::ResultList& l) { l.MarkEach(0, 0); },
        {},
        [](Engine::ResultList& l) { l.Clear(); },
        {},
    };
    for (const Step& step : steps) {
        if (step) {
            step(*list);
        } else {
            model.Publish();
            // After every publish the model's row count must match the list's count.
            QCOMPARE(model.rowCount(), static_cast<int>(list->ListCount()));
        }
        if (QTest::currentTestFailed())
            return;
    }
    list->AddItem(u"f");
    model.Publish();
    QCOMPARE(model.rowCount(), 1);
    // With the list gone, the next publish must leave the model empty.
    list.reset();
    model.Publish();
    QCOMPARE(model.rowCount(), 0);
}

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(ResultListModelTest)
#include "ResultListModelTest.moc"
