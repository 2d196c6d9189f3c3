// Typing the start of an entry in a list: which row becomes current, and the
// shortcut that skips whole starts agreeing with looking at every row.

#include "ListInView.h"
#include "ViewReading.h"

#include "engine/Engine.h"
#include "engine/repeats/CandidateGrid.h"
#include "resultlists/TypeAhead.h"

#include <QApplication>
#include <QTest>

#include <memory>
#include <optional>
#include <random>

Q_DECLARE_METATYPE(EntryOrder)

namespace {

// Every row in turn from `from`, wrapping, compared as QString does.
std::optional<std::size_t> FirstByWalking(const QStringList& entries, std::size_t from, const QString& needle)
{
    const auto rows = static_cast<std::size_t>(entries.size());
    for (std::size_t k = 0; k < rows; ++k) {
        const std::size_t row = (from + k) % rows;
        if (entries[static_cast<qsizetype>(row)].startsWith(needle, Qt::CaseInsensitive))
            return row;
    }
    return std::nullopt;
}

// How a test list holds its candidates.
enum class Held { Stretches, Grid };

// The candidates of `data` with key length `width`, listed by start, then
// length: as stretches of one shared text appended one by one, or as the
// analysis lists them, from the candidate grid.
void ListCandidates(Engine::ResultList& list, std::u16string_view data, std::size_t width, Held held)
{
    const auto prepared = std::make_shared<const std::u16string>(Engine::PrepareData(data));
    if (held == Held::Grid) {
        list.SetCandidates(prepared, std::make_shared<const Engine::CandidateGrid>(
                                         Engine::MakeCandidateGrid(prepared->size(), static_cast<double>(width))));
        return;
    }
    const std::size_t size = prepared->size() - 1;
    for (std::size_t start = 0; start + width <= size; start += width)
        for (std::size_t length = width; start + length <= size; length += width)
            list.AddItem(prepared, start, length);
}

QStringList EntriesOf(const Engine::ResultList& list)
{
    QStringList entries;
    for (std::size_t k = 0; k < list.ListCount(); ++k)
        entries << ToQString(list.List(k));
    return entries;
}

}  // namespace

class TypeAheadTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typingSelects_data();
    void typingSelects();
    void keysApartStartAgain();
    void skippingStartsAgreesWithWalking_data();
    void skippingStartsAgreesWithWalking();
};

void TypeAheadTest::initTestCase()
{
    // Keys of one row count as typed together however slow the machine.
    QApplication::setKeyboardInputInterval(60'000);
}

void TypeAheadTest::typingSelects_data()
{
    QTest::addColumn<EntryOrder>("order");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<int>>("rows");  // the current row after each key

    for (EntryOrder order : {EntryOrder::Any, EntryOrder::GroupedByStart}) {
        const char* o = order == EntryOrder::Any ? "any order: " : "grouped: ";
        auto row = [o](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(QString::fromLatin1(o) + QString::fromLatin1(name)));
        };
        // Entries: apple, banana, avocado, cherry, apricot, Apfel, b
        row("none current, first match") << order << -1 << QStringList{"a"} << QList<int>{0};
        row("starts after the current") << order << 0 << QStringList{"a"} << QList<int>{2};
        row("wraps around") << order << 5 << QStringList{"c"} << QList<int>{3};
        row("wraps to the current's own start") << order << 4 << QStringList{"ap"} << QList<int>{5};
        row("letters add up") << order << -1 << QStringList{"a", "v"} << QList<int>{0, 2};
        row("added letter keeps a fitting current") << order << 2 << QStringList{"a", "p"} << QList<int>{4, 4};
        row("one letter again cycles") << order << -1 << QStringList{"a", "a", "a", "a", "a"}
                                       << QList<int>{0, 2, 4, 5, 0};
        row("case is ignored") << order << -1 << QStringList{"A", "P", "F"} << QList<int>{0, 0, 5};
        row("no match keeps the row") << order << 1 << QStringList{"z"} << QList<int>{1};
        row("a miss after a hit keeps the hit") << order << -1 << QStringList{"c", "x"} << QList<int>{3, 3};
        row("longer than the entry") << order << -1 << QStringList{"b", "a", "n", "a", "n", "a", "s"}
                                     << QList<int>{1, 1, 1, 1, 1, 1, 1};
        row("one-letter entry") << order << 1 << QStringList{"b"} << QList<int>{6};
        row("the current is the only match") << order << 3 << QStringList{"c"} << QList<int>{3};
    }
}

void TypeAheadTest::typingSelects()
{
    QFETCH(EntryOrder, order);
    QFETCH(int, current);
    QFETCH(QStringList, keys);
    QFETCH(QList<int>, rows);

    ListInView shown({"apple", "banana", "avocado", "cherry", "apricot", "Apfel", "b"});
    ResultListView& view = shown.view;
    view.setEntryOrder(order);
    if (current >= 0)
        view.setCurrentIndex(view.model()->index(current, 0));
    view.keyboardSearch(QString());  // forget earlier keys

    QList<int> seen;
    for (const QString& key : keys) {
        view.keyboardSearch(key);
        seen << view.currentIndex().row();
    }
    QCOMPARE(seen, rows);
    QCOMPARE(SelectedRows(view), QList<int>{rows.back()});
}

// Keys further apart than the keyboard input interval start a new search.
void TypeAheadTest::keysApartStartAgain()
{
    ListInView shown({"ab", "b", "ba"});
    ResultListView& view = shown.view;
    QApplication::setKeyboardInputInterval(1);
    view.keyboardSearch(QStringLiteral("a"));
    QCOMPARE(view.currentIndex().row(), 0);
    QTest::qWait(20);
    view.keyboardSearch(QStringLiteral("b"));  // "b", not "ab"
    QCOMPARE(view.currentIndex().row(), 1);
    QApplication::setKeyboardInputInterval(60'000);
}

void TypeAheadTest::skippingStartsAgreesWithWalking_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("needles");

    const QStringList starting{"B", "b", "L", "Li", "link__i", "I", "Italicl", "U", "Underl", "Bold__!", "x", "o",
                               "Bold__Link__ItalicLink__ItalicLink__ItalicUnderlBold__",
                               "Bold__Link__ItalicLink__ItalicLink__ItalicUnderlBold__B"};
    QTest::newRow("starting texts")
        << "Bold__ Link__ Italic Link__ Italic Link__ Italic Underl Bold__" << 6 << starting;

    // Runs of equal codes make long runs of rows that share a first letter.
    std::mt19937 random(7);
    QString data;
    for (int k = 0; k < 60; ++k)
        data += QString(2, QChar(u"aAbc"[random() % 4]));
    QTest::newRow("random, width 2") << data << 2 << QStringList{"a", "aa", "aab", "AAB", "b", "bc", "c", "cca", "d"};
    QTest::newRow("width 1") << "abcabcabcabc" << 1 << QStringList{"a", "ab", "abca", "c", "cab", "ba"};
}

// From every row, for every needle: the first entry found is the one a walk
// over every row finds, with the list held either way.
void TypeAheadTest::skippingStartsAgreesWithWalking()
{
    QFETCH(QString, data);
    QFETCH(int, width);
    QFETCH(QStringList, needles);

    for (Held held : {Held::Stretches, Held::Grid}) {
        Engine::ResultList list;
        ListCandidates(list, data.toStdU16String(), static_cast<std::size_t>(width), held);
        const QStringList entries = EntriesOf(list);
        const std::size_t rows = list.ListCount();
        QVERIFY(rows > 10);
        for (const QString& needle : needles) {
            const std::u16string typed = needle.toStdU16String();
            for (std::size_t from = 0; from < rows; ++from) {
                const auto expected = FirstByWalking(entries, from, needle);
                const auto grouped = FindEntryStartingWith(list, rows, from, typed, EntryOrder::GroupedByStart);
                const auto walked = FindEntryStartingWith(list, rows, from, typed, EntryOrder::Any);
                if (grouped != expected || walked != expected)
                    QFAIL(qPrintable(QStringLiteral("held %1, needle \"%2\" from row %3: expected %4, grouped %5, "
                                                    "walked %6")
                                         .arg(held == Held::Grid ? "by grid" : "as stretches")
                                         .arg(needle)
                                         .arg(from)
                                         .arg(expected ? qint64(*expected) : -1)
                                         .arg(grouped ? qint64(*grouped) : -1)
                                         .arg(walked ? qint64(*walked) : -1)));
            }
        }
        QVERIFY(!FindEntryStartingWith(list, rows, 0, u"", EntryOrder::GroupedByStart));
    }
}

QTEST_MAIN(TypeAheadTest)
#include "TypeAheadTest.moc"
