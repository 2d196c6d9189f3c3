/*
 * Exercises Engine::ResultList through its public calls: appending, clearing, writing, marking,
 * reordering by an Ordering, stretches over shared texts, candidate lists read from a
 * CandidateGrid, observer subscriptions, and behaviour when an allocation fails. A replacement
 * global operator new, steered by a thread-local countdown, lets one test make exactly the nth
 * allocation throw. Helpers turn a list into plain strings (Entries), fill it (Fill), record every
 * notification as a text line (Events) and spell a grid's candidates in loop order (Spelled). Most
 * tests subscribe an Events, act, then compare both the entries and the recorded lines.
 */
#include "engine/repeats/CandidateGrid.h"
#include "engine/ResultList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Engine::ResultList;
using Strings = std::vector<std::u16string>;

namespace {
// How many allocations succeed before one fails, counting from when it is
// set; negative: none fails. Only the tests that set it see failures.
thread_local long allocationsBeforeFailure = -1;
}  // namespace

// Replaced for this test program, so that a test can make any one allocation
// fail and see what the code under test leaves behind.
void* operator new(std::size_t size)
{
    // At zero the countdown throws once and resets itself to -1, so the allocations made while the
    // exception is handled and checked all succeed.
    if (allocationsBeforeFailure == 0) {
        allocationsBeforeFailure = -1;
        throw std::bad_alloc();
    }
    // Only positive counts go down, so -1 stays "never fail". Set to 2, the first two allocations
    // pass (2 to 1, 1 to 0) and the third throws.
    if (allocationsBeforeFailure > 0)
        --allocationsBeforeFailure;
    // malloc(0) may return null, so at least one byte is asked for; a null from malloc becomes
    // bad_alloc, which is what operator new must throw.
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

// GCC sees free() on what operator new returned once these are inlined;
// here that is the pairing.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Blocks come from malloc in the operator new above, so they go back through free.
void operator delete(void* block) noexcept
{
    std::free(block);
}

// The sized form ignores the size and frees the same way.
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

// Reads every position through List, so candidate entries are spelled out as strings too and can
// be compared with plain vectors.
Strings Entries(const ResultList& list)
{
    Strings entries;
    for (std::size_t k = 0; k < list.ListCount(); ++k)
        entries.emplace_back(list.List(k));
    return entries;
}

void Fill(ResultList& list, std::initializer_list<std::u16string_view> items)
{
    // Each item is appended in the order given, one AddItem and so one notification each.
    for (const auto item : items)
        list.AddItem(item);
}

// Every notification as a line, in order.
struct Events : Engine::ResultListObserver {
    std::vector<std::string> lines;
    // Ranges are inclusive: a single appended entry at 0 is recorded as "append 0..0".
    void Appended(std::size_t first, std::size_t last) override
    {
        lines.push_back("append " + std::to_string(first) + ".." + std::to_string(last));
    }
    void Written(std::size_t pos) override { lines.push_back("write " + std::to_string(pos)); }
    // The exchange count is recorded as given, so tests can check that it is passed through
    // unchanged.
    void Reordered(std::uint64_t exchanges) override { lines.push_back("reorder " + std::to_string(exchanges)); }
    void Cleared() override { lines.push_back("clear"); }
    void Marked(std::size_t first, std::size_t last) override
    {
        lines.push_back("mark " + std::to_string(first) + ".." + std::to_string(last));
    }
    void Refreshed() override { lines.push_back("refresh"); }
};

// The candidates of a grid spelled out by its loops: by start, then length.
Strings Spelled(const std::u16string& text, const Engine::CandidateGrid& grid)
{
    Strings entries;
    // Start i is paired with the first counts[i] entries of lengths, giving the order that a
    // candidate list is expected to present.
    for (std::size_t i = 0; i < grid.starts.size(); ++i)
        for (std::size_t j = 0; j < grid.counts[i]; ++j)
            entries.push_back(text.substr(grid.starts[i], grid.lengths[j]));
    return entries;
}

std::shared_ptr<const Engine::CandidateGrid> GridOf(const std::u16string& text, double keyLength)
{
    // Wrapped in a shared pointer to const because SetCandidates takes the grid shared.
    return std::make_shared<const Engine::CandidateGrid>(Engine::MakeCandidateGrid(text.size(), keyLength));
}

}  // namespace

TEST(ResultList, AddItemAppendsAtTheEndAndKeepsDuplicates)
{
    ResultList list;
    Events events;
    // The subscription is held until the end of the test; only changes made after Subscribe are
    // recorded.
    const auto subscription = list.Subscribe(events);
    list.AddItem(u"ab");
    EXPECT_EQ(list.ListCount(), 1u);
    EXPECT_EQ(list.List(0), u"ab");
    list.AddItem(u"cd");
    list.AddItem(u"ab");
    EXPECT_EQ(Entries(list), (Strings{u"ab", u"cd", u"ab"}));
    // Duplicates are appended, not merged, and each append notifies with first equal to last.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"append 0..0", "append 1..1", "append 2..2"}));
}

TEST(ResultList, ClearEmptiesAndForgetsTheSelection)
{
    ResultList list;
    Fill(list, {u"a", u"b"});
    list.Selected(1);
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0u);
    // After Clear the old selection index no longer points anywhere, so it must be empty rather
    // than 1.
    EXPECT_FALSE(list.SelectedIndex().has_value());
    list.AddItem(u"c");
    EXPECT_EQ(Entries(list), Strings{u"c"});
}

TEST(ResultList, WritingChangesOnlyThatEntry)
{
    ResultList list;
    Fill(list, {u"a", u"b", u"c"});
    list.SetList(1, u"xyz");
    // The source is a view into the list's own storage; the expected "c" at position 1 shows the
    // entry is read before it is replaced.
    list.SetList(1, list.List(2));  // a view of the list itself
    EXPECT_EQ(Entries(list), (Strings{u"a", u"c", u"c"}));
}

TEST(ResultList, MarkEachMarksARangeInOneNotification)
{
    ResultList list;
    Fill(list, {u"a", u"b", u"c", u"d"});
    Events events;
    const auto subscription = list.Subscribe(events);
    // One notification covers the whole range 1..3, and the selection lands on its last position;
    // Selected(k) is reported as the one-entry mark k..k.
    list.MarkEach(1, 3);
    EXPECT_EQ(list.SelectedIndex(), 3u);
    list.Selected(0);
    EXPECT_EQ(list.SelectedIndex(), 0u);
    list.Selected(2);
    EXPECT_EQ(list.SelectedIndex(), 2u);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"mark 1..3", "mark 0..0", "mark 2..2"}));
}

// Every operation that takes a position refuses one outside the list and
// leaves the list, its selection and its observers untouched.
TEST(ResultList, PositionsOutsideTheListAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(ResultList&, const ResultList&)> call;
    };
    // Each case runs on entries a, b, c with position 1 selected: 3 is one past the end,
    // MarkEach(2, 1) has its ends reversed, and other holds a single entry, so its position 1 is
    // outside.
    const Case cases[] = {
        {"List", [](ResultList& l, const ResultList&) { (void)l.List(3); }},
        {"At", [](ResultList& l, const ResultList&) { (void)l.At(3); }},
        {"SetList", [](ResultList& l, const ResultList&) { l.SetList(3, u"x"); }},
        {"Selected", [](ResultList& l, const ResultList&) { l.Selected(3); }},
        {"MarkEach past the end", [](ResultList& l, const ResultList&) { l.MarkEach(1, 3); }},
        {"MarkEach reversed", [](ResultList& l, const ResultList&) { l.MarkEach(2, 1); }},
        {"AddItem from a position outside", [](ResultList& l, const ResultList& other) { l.AddItem(other, 1); }},
        {"AddItem from itself outside", [](ResultList& l, const ResultList&) { l.AddItem(l, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultList list, other;
        Fill(list, {u"a", u"b", u"c"});
        other.AddItem(u"z");
        list.Selected(1);
        Events events;
        const auto subscription = list.Subscribe(events);
        // The throw must come before any change or notification, which the three checks below
        // confirm.
        EXPECT_THROW(c.call(list, other), std::out_of_range);
        EXPECT_EQ(Entries(list), (Strings{u"a", u"b", u"c"}));
        EXPECT_EQ(list.SelectedIndex(), 1u);
        EXPECT_TRUE(events.lines.empty());
    }
}

TEST(ResultList, ReorderMovesEveryEntryAtOnce)
{
    ResultList list;
    Fill(list, {u"a", u"b", u"c", u"d"});
    list.Selected(1);
    Events events;
    const auto subscription = list.Subscribe(events);
    // Entry k of the result is old entry from[k]: from {3, 0, 2, 1} turns a, b, c, d into d, a, c,
    // b, and 5 is the exchange count that is passed on.
    list.Reorder({{3, 0, 2, 1}, 5});
    EXPECT_EQ(Entries(list), (Strings{u"d", u"a", u"c", u"b"}));
    EXPECT_EQ(list.SelectedIndex(), 1u);  // a position, not an entry
    // Nothing moved and nothing exchanged: nothing for a view to repaint.
    list.Reorder({{0, 1, 2, 3}, 0});
    EXPECT_EQ(events.lines, std::vector<std::string>{"reorder 5"});
}

// Reorder taking its ordering to spend (its positions become working space)
// must leave what Reorder leaves with the ordering kept: the entries, where
// they lie, and the notifications. Lists of one text, of several (copies and
// stretches mixed), and of candidates with a written entry.
TEST(ResultList, ReorderSpendingItsOrderingGivesWhatReorderGives)
{
    const std::u16string data = u"abcabcab!";
    const auto text = std::make_shared<const std::u16string>(data);
    const auto other = std::make_shared<const std::u16string>(u"xyz");
    enum class Shape { OneText, SeveralTexts, Candidates };
    struct Case {
        const char* name;
        Shape shape;
        // An empty from is filled in below as n-1 down to 0.
        std::vector<std::uint32_t> from;  // empty: reversed
        std::uint64_t exchanges;
    };
    const Case cases[] = {
        {"one text, reversed", Shape::OneText, {}, 7},
        {"one text, rotated", Shape::OneText, {1, 2, 3, 4, 5, 0}, 5},
        {"one text, nothing moves but exchanges", Shape::OneText, {0, 1, 2, 3, 4, 5}, 2},
        {"several texts, reversed", Shape::SeveralTexts, {}, 3},
        {"several texts, two swapped", Shape::SeveralTexts, {0, 4, 2, 3, 1, 5}, 1},
        {"candidates, reversed", Shape::Candidates, {}, 11},
    };
    auto make = [&](ResultList& list, Shape shape) {
        switch (shape) {
        case Shape::OneText:
            // Six stretches of one shared text with length 1 + k % 3: "a", "bc", "cab", "a", "bc",
            // "cab".
            for (std::size_t k = 0; k < 6; ++k)
                list.AddItem(text, k, 1 + k % 3);
            break;
        case Shape::SeveralTexts:
            list.AddItem(u"own");
            list.AddItem(text, 2, 3);
            list.AddItem(other, 0, 2);
            list.AddItem(u"copy");
            list.AddItem(text, 0, 1);
            list.AddItem(other, 1, 2);
            break;
        case Shape::Candidates:
            // A written entry at position 1 mixes an entry held outside the text in with the
            // candidates.
            list.SetCandidates(text, GridOf(data, 2));
            list.SetList(1, u"written");
            break;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultList kept, spent;
        make(kept, c.shape);
        make(spent, c.shape);
        const Strings before = Entries(kept);
        Engine::Ordering ordering;
        if (c.from.empty()) {
            // The k-- > 0 form runs k from size-1 down to 0 without unsigned wraparound.
            for (std::size_t k = before.size(); k-- > 0;)
                ordering.from.push_back(static_cast<std::uint32_t>(k));
        } else {
            ordering.from.assign(c.from.begin(), c.from.end());
        }
        ordering.exchanges = c.exchanges;
        Strings expected;
        // The expected order is derived from the ordering itself, so every case checks the meaning
        // of from.
        for (const std::uint32_t source : ordering.from)
            expected.push_back(before[source]);

        Events keptEvents, spentEvents;
        const auto keptSubscription = kept.Subscribe(keptEvents);
        const auto spentSubscription = spent.Subscribe(spentEvents);
        kept.Reorder(ordering);
        // Both lists receive the same ordering; the spent one gets a copy as an rvalue, so the
        // original stays intact for kept.
        Engine::Ordering spending = ordering;
        spent.Reorder(std::move(spending));
        EXPECT_EQ(Entries(kept), expected);
        EXPECT_EQ(Entries(spent), expected);
        EXPECT_EQ(keptEvents.lines, std::vector<std::string>{"reorder " + std::to_string(c.exchanges)});
        EXPECT_EQ(spentEvents.lines, keptEvents.lines);
        for (std::size_t k = 0; k < expected.size(); ++k) {
            // Equal strings are not enough: each entry must also lie in the same text object, at
            // the same begin.
            EXPECT_EQ(spent.At(k).Within(*text), kept.At(k).Within(*text)) << "entry " << k;
            EXPECT_EQ(spent.At(k).begin, kept.At(k).begin) << "entry " << k;
        }
    }
}

TEST(ResultList, OrderingsThatAreNoPermutationAreRefused)
{
    struct Case {
        const char* name;
        std::vector<std::uint32_t> from;
    };
    const Case cases[] = {
        {"too short", {0, 1}},
        {"too long", {0, 1, 2, 3}},
        {"one twice", {0, 1, 1}},
        {"outside", {0, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultList list;
        Fill(list, {u"a", u"b", u"c"});
        Events events;
        const auto subscription = list.Subscribe(events);
        // None of these is a permutation of 0..2, so the ordering is refused with invalid_argument
        // before anything moves or any observer hears of it.
        const Engine::Ordering ordering{{c.from.begin(), c.from.end()}, 1};
        EXPECT_THROW(list.Reorder(ordering), std::invalid_argument);
        EXPECT_EQ(Entries(list), (Strings{u"a", u"b", u"c"}));
        EXPECT_TRUE(events.lines.empty());
    }
}

TEST(ResultList, StretchesShareTheirTextAndOutliveTheCaller)
{
    ResultList patterns, repeats;
    {
        auto text = std::make_shared<const std::u16string>(u"abcabc!");
        patterns.AddItem(text, 0, 3);
        patterns.AddItem(text, 3, 4);
        // Copies entry 1 of patterns as a stretch of the same text, so Within on that text is
        // true.
        repeats.AddItem(patterns, 1);
        EXPECT_TRUE(repeats.At(0).Within(*text));
        // Within compares identity, not content: an equal copy of the text is a different text.
        EXPECT_FALSE(repeats.At(0).Within(std::u16string(*text)));  // equal, but another text
    }
    patterns.AddItem(u"copied");
    EXPECT_EQ(Entries(patterns), (Strings{u"abc", u"abc!", u"copied"}));
    EXPECT_EQ(Entries(repeats), Strings{u"abc!"});
    EXPECT_EQ(repeats.At(0).begin, 3u);
    EXPECT_EQ(repeats.At(0).text, u"abcabc!");
}

TEST(ResultList, StretchOutsideItsTextIsRefused)
{
    auto text = std::make_shared<const std::u16string>(u"abc");
    ResultList list;
    // (2, 2) would end at 4, past the 3 letters; (4, 0) starts past the end even with no length.
    EXPECT_THROW(list.AddItem(text, 2, 2), std::out_of_range);
    EXPECT_THROW(list.AddItem(text, 4, 0), std::out_of_range);
    EXPECT_EQ(list.ListCount(), 0u);
}

// A candidate list reads each entry from the grid; every operation on it
// gives what the same entries stored one by one would.
TEST(ResultList, CandidatesAreTheGridsEntries)
{
    struct Case {
        std::u16string text;
        double keyLength;
    };
    const Case cases[] = {
        {u"abcabc!", 1}, {u"abab!", 2}, {u"aaaaaaa!", 0.6}, {u"abcdefghij!", 1.5},
        {u"abcdefghij!", 2.5}, {u"ab!", 2}, {u"abcdef!", 0.7}, {u"!", 1},
    };
    for (const Case& c : cases) {
        // The trace shows the grid's total, to tell apart the two cases that use the same text.
        SCOPED_TRACE(Engine::MakeCandidateGrid(c.text.size(), c.keyLength).total);
        const auto text = std::make_shared<const std::u16string>(c.text);
        const auto grid = GridOf(c.text, c.keyLength);
        const Strings expected = Spelled(c.text, *grid);

        ResultList list;
        list.AddItem(u"before");
        list.Selected(0);
        Events events;
        const auto subscription = list.Subscribe(events);
        // Replacing the whole list yields one "clear" and then a single append over every
        // candidate, or none when the grid gives no candidates; the old selection is dropped.
        list.SetCandidates(text, grid);
        EXPECT_EQ(Entries(list), expected);
        EXPECT_FALSE(list.SelectedIndex().has_value());
        std::vector<std::string> notified{"clear"};
        if (!expected.empty())
            notified.push_back("append 0.." + std::to_string(expected.size() - 1));
        EXPECT_EQ(events.lines, notified);
        for (std::size_t k = 0; k < expected.size(); ++k)
            ASSERT_TRUE(list.At(k).Within(*text));
    }
}

TEST(ResultList, CandidateListsTakeWritesAppendsAndOrderings)
{
    const std::u16string data = u"abcabc!";
    const auto text = std::make_shared<const std::u16string>(data);
    const auto grid = GridOf(data, 1);
    Strings expected = Spelled(data, *grid);
    // Start s of "abcabc!" holds lengths 1..6-s, so 6+5+4+3+2+1 = 21 candidates; entry 5 is start
    // 0 at length 6, "abcabc".
    ASSERT_EQ(expected.size(), 21u);

    ResultList list, copies;
    list.SetCandidates(text, grid);
    list.SetList(4, u"written");
    expected[4] = u"written";
    list.AddItem(u"after");
    expected.push_back(u"after");
    copies.AddItem(list, 4);
    copies.AddItem(list, 5);
    // Position 21 is the entry appended after the 21 candidates.
    copies.AddItem(list, 21);
    EXPECT_EQ(Entries(list), expected);
    EXPECT_EQ(Entries(copies), (Strings{u"written", u"abcabc", u"after"}));
    // Once written, entry 4 is held apart from the text, while its neighbour 5 is still read from
    // the grid.
    EXPECT_FALSE(list.At(4).Within(*text));
    EXPECT_TRUE(list.At(5).Within(*text));
    EXPECT_THROW(list.SetList(22, u"x"), std::out_of_range);
    EXPECT_THROW((void)list.At(22), std::out_of_range);

    // Reversed: the candidates become stored entries, the written one kept.
    Engine::Ordering reversed;
    for (std::size_t k = expected.size(); k-- > 0;)
        reversed.from.push_back(static_cast<std::uint32_t>(k));
    list.Reorder(reversed);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(Entries(list), expected);
    list.MarkEach(0, expected.size() - 1);
    // Marking the whole range after the reorder shows the count survived: selection ends at the
    // last position.
    EXPECT_EQ(list.SelectedIndex(), expected.size() - 1);
}

TEST(ResultList, GridsThatLeaveTheTextAreRefused)
{
    const auto text = std::make_shared<const std::u16string>(u"abcd!");
    struct Case {
        const char* name;
        Engine::CandidateGrid grid;
    };
    // Each grid either reaches past "abcd!" (5 units) or has fields that disagree; SetCandidates
    // must throw before clearing, so "kept" remains.
    const Case cases[] = {
        {"too long", {{0}, {6}, {1}, 1, 1, true}},
        {"starting past the end", {{5}, {1}, {1}, 1, 1, true}},
        {"total does not add up", {{0}, {1, 2}, {2}, 3, 2, true}},
        {"a count beyond the lengths", {{0}, {1}, {2}, 2, 1, true}},
        {"a start without a count", {{0, 1}, {1}, {1}, 1, 1, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultList list;
        list.AddItem(u"kept");
        EXPECT_THROW(list.SetCandidates(text, std::make_shared<const Engine::CandidateGrid>(c.grid)),
                     std::out_of_range);
        EXPECT_EQ(Entries(list), Strings{u"kept"});
    }
}

// 65,535 one-letter codes give 2,147,450,880 candidates: 25 GB stored at 12
// bytes each, a few hundred kilobytes as a grid.
TEST(ResultList, CandidateMemoryDoesNotGrowWithTheirNumber)
{
    // Every 7th letter is a 'b', and the end mark follows, making 65,536 units in all.
    std::u16string data(65535, u'a');
    for (std::size_t k = 0; k < data.size(); k += 7)
        data[k] = u'b';
    data += u'!';
    const auto text = std::make_shared<const std::u16string>(data);
    const auto grid = GridOf(data, 1);
    ResultList list;
    list.SetCandidates(text, grid);
    // 65535 * 65536 / 2 = 2,147,450,880, too many to index with a 32-bit signed count.
    ASSERT_EQ(list.ListCount(), 2147450880u);
    // Start s (0-based) holds the lengths 1..65535 - s, one after another.
    const auto firstOf = [](std::size_t s) { return s * 65535 - s * (s - 1) / 2; };
    struct Probe {
        std::size_t start, length;
    };
    for (const Probe p : {Probe{0, 1}, Probe{0, 65535}, Probe{1, 1}, Probe{1, 65534}, Probe{40000, 17},
                          Probe{65533, 2}, Probe{65534, 1}}) {
        SCOPED_TRACE(std::to_string(p.start) + "/" + std::to_string(p.length));
        const ResultList::Stretch entry = list.At(firstOf(p.start) + p.length - 1);
        EXPECT_EQ(entry.begin, p.start);
        EXPECT_EQ(entry.length, p.length);
    }
    list.Selected(list.ListCount() - 1);
    // The last entry is the final start, 65534, with its single length 1.
    EXPECT_EQ(list.List(list.ListCount() - 1), data.substr(65534, 1));
}

TEST(ResultList, SubscriptionsDetachWhicheverGoesFirst)
{
    // The list goes first: the subscription outlives it and then does nothing.
    Events events;
    auto list = std::make_unique<ResultList>();
    Engine::Subscription subscription = list->Subscribe(events);
    EXPECT_EQ(subscription.List(), list.get());
    list->AddItem(u"a");
    // The list is destroyed while the subscription lives on; its List() must then read null.
    list.reset();
    EXPECT_EQ(subscription.List(), nullptr);
    // Cancel is called on a subscription whose list is already gone.
    subscription.Cancel();

    // The subscription goes first: the list tells nobody.
    auto other = std::make_unique<ResultList>();
    {
        auto early = std::make_unique<Events>();
        // The observer and its subscription leave the scope together, so later changes to other
        // reach no one.
        const Engine::Subscription gone = other->Subscribe(*early);
        other->AddItem(u"b");
        EXPECT_EQ(early->lines.size(), 1u);
    }
    other->AddItem(u"c");
    other->Refresh();
    // events only ever heard the first list's single append.
    EXPECT_EQ(events.lines, std::vector<std::string>{"append 0..0"});
}

TEST(ResultList, SeveralObserversEachHearEverything)
{
    ResultList list;
    Events first, second;
    Engine::Subscription a = list.Subscribe(first);
    Engine::Subscription b = list.Subscribe(second);
    list.AddItem(u"x");
    // Moving keeps first subscribed under the new name and leaves a empty.
    Engine::Subscription moved = std::move(a);
    EXPECT_EQ(a.List(), nullptr);  // NOLINT(bugprone-use-after-move): a moved-from subscription is empty by contract
    list.Refresh();
    // Assigning an empty subscription cancels the one b held, so second misses the clear.
    b = Engine::Subscription();
    list.Clear();
    EXPECT_EQ(first.lines, (std::vector<std::string>{"append 0..0", "refresh", "clear"}));
    EXPECT_EQ(second.lines, (std::vector<std::string>{"append 0..0", "refresh"}));
}

TEST(ResultList, AnObserverMayLeaveWhileItIsTold)
{
    // The first observer cancels both subscriptions when told; the second,
    // already cancelled, hears nothing, and a later change reaches no one.
    ResultList list;
    Events later;
    Engine::Subscription second;
    struct Leaving : Engine::ResultListObserver {
        Engine::Subscription* own = nullptr;
        Engine::Subscription* other = nullptr;
        int told = 0;
        // Cancels its own and the other subscription in the middle of the notification loop.
        void Refreshed() override
        {
            ++told;
            own->Cancel();
            other->Cancel();
        }
    } leaving;
    Engine::Subscription first = list.Subscribe(leaving);
    second = list.Subscribe(later);
    leaving.own = &first;
    leaving.other = &second;
    list.Refresh();
    list.Refresh();
    // Told once: the second Refresh finds both subscriptions cancelled, and the cancelled second
    // observer never hears the first one either.
    EXPECT_EQ(leaving.told, 1);
    EXPECT_TRUE(later.lines.empty());
}

// SetList with each of its allocations failing in turn leaves the list, its
// side table of written candidates and its observers as they were, until the
// one that succeeds writes the entry.
TEST(ResultList, SetListThatRunsOutOfMemoryChangesNothing)
{
    const auto text = std::make_shared<const std::u16string>(u"abcabc!");
    const auto grid = GridOf(*text, 1);
    struct Case {
        const char* name;
        std::function<void(ResultList&)> fill;
        std::size_t pos;
    };
    const Case cases[] = {
        {"stored entry", [](ResultList& list) { Fill(list, {u"a", u"b", u"c"}); }, 1},
        {"candidate", [&](ResultList& list) { list.SetCandidates(text, grid); }, 3},
        {"candidate beside a written one",
         [&](ResultList& list) {
             list.SetCandidates(text, grid);
             list.SetList(0, u"written before");
         },
         3},
        {"candidate written before",
         [&](ResultList& list) {
             list.SetCandidates(text, grid);
             list.SetList(3, u"written before");
         },
         3},
    };
    // Longer than a string keeps without allocating.
    const std::u16string item(100, u'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long failures = 0;
        // Round n lets n allocations succeed and fails the next; rounds continue until SetList
        // completes.
        for (long succeeding = 0;; ++succeeding) {
            ResultList list;
            c.fill(list);
            // The snapshot is taken before the countdown is armed, so its own allocations are not
            // counted.
            const Strings before = Entries(list);
            Events events;
            const auto subscription = list.Subscribe(events);
            // Reserved so that recording a notification during SetList cannot itself be the
            // allocation that fails.
            events.lines.reserve(4);
            bool failed = false;
            allocationsBeforeFailure = succeeding;
            try {
                list.SetList(c.pos, item);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            // Disarmed before checking, so the test's own strings and assertions allocate
            // normally.
            allocationsBeforeFailure = -1;
            if (!failed) {
                Strings after = before;
                after[c.pos] = item;
                EXPECT_EQ(Entries(list), after);
                break;
            }
            ++failures;
            SCOPED_TRACE("allocation " + std::to_string(succeeding) + " failed");
            EXPECT_EQ(Entries(list), before);
            EXPECT_TRUE(events.lines.empty());
        }
        // A SetList that completed on round 0 would show it allocated nothing, and the failure
        // paths would go unchecked.
        EXPECT_GE(failures, 1) << "SetList should need memory";
    }
}
