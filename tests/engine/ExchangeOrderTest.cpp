#include "engine/selection/ExchangeOrder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// What an ordering did to the list, as the view sees it.
struct Trace : Engine::ResultListObserver {
    std::vector<std::pair<std::size_t, std::size_t>> marks;
    std::vector<std::uint64_t> reorders;  // the exchange count of each Reordered
    int others = 0;
    std::string sequence;  // 'm' for marks, 'r' for an ordering, in the order they came
    void Reordered(std::uint64_t exchanges) override
    {
        reorders.push_back(exchanges);
        sequence += 'r';
    }
    void Marked(std::size_t first, std::size_t last) override
    {
        marks.emplace_back(first, last);
        sequence += 'm';
    }
    void Appended(std::size_t, std::size_t) override { ++others; }
    void Written(std::size_t) override { ++others; }
    void Cleared() override { ++others; }
    void Refreshed() override { ++others; }
};

// The exchange procedure as written: every i, every j, n·n comparisons, each
// pass marked as it begins when `marks` is set.
struct Literal {
    std::vector<std::size_t> marks;
    std::vector<std::pair<std::size_t, std::size_t>> exchanges;
};

Literal LiteralExchanges(std::vector<std::uint64_t> keys, Engine::Marks marks)
{
    Literal literal;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (marks == Engine::Marks::EachPass)
            literal.marks.push_back(i);
        for (std::size_t j = 0; j < keys.size(); ++j)
            if (keys[i] < keys[j]) {
                std::swap(keys[i], keys[j]);
                literal.exchanges.emplace_back(i, j);
            }
    }
    return literal;
}

std::string Describe(const std::vector<std::uint64_t>& keys)
{
    std::string text;
    for (const auto key : keys)
        text += std::to_string(key) + " ";
    return text;
}

// Marks first..last of each range, one by one.
std::vector<std::size_t> Expand(const std::vector<std::pair<std::size_t, std::size_t>>& ranges)
{
    std::vector<std::size_t> marks;
    for (const auto& [first, last] : ranges)
        for (std::size_t k = first; k <= last; ++k)
            marks.push_back(k);
    return marks;
}

// Orders a list whose entries name their original positions, and checks the
// marks, the exchange count and where every entry ended against the literal
// loops.
void ExpectSameAsLiteral(const std::vector<std::uint64_t>& keys, Engine::Marks marks)
{
    SCOPED_TRACE(Describe(keys) + (marks == Engine::Marks::EachPass ? "(marked)" : ""));
    Engine::ResultList list;
    for (std::size_t k = 0; k < keys.size(); ++k)
        list.AddItem(std::u16string(1, static_cast<char16_t>(u'A' + k)));
    Trace trace;
    const Engine::Subscription subscription = list.Subscribe(trace);
    Engine::OrderByKeys(list, keys, marks);

    const Literal expected = LiteralExchanges(keys, marks);
    std::vector<std::u16string> literal;
    for (std::size_t k = 0; k < keys.size(); ++k)
        literal.emplace_back(1, static_cast<char16_t>(u'A' + k));
    for (const auto& [i, j] : expected.exchanges)
        std::swap(literal[i], literal[j]);
    for (std::size_t k = 0; k < keys.size(); ++k)
        EXPECT_EQ(list.List(k), literal[k]);

    // Marks come as one range, before the entries move.
    EXPECT_EQ(Expand(trace.marks), expected.marks);
    EXPECT_LE(trace.marks.size(), 1u);
    if (expected.exchanges.empty()) {
        EXPECT_TRUE(trace.reorders.empty());
    } else {
        EXPECT_EQ(trace.reorders, std::vector<std::uint64_t>{expected.exchanges.size()});
    }
    EXPECT_EQ(trace.others, 0);
    EXPECT_EQ(trace.sequence, std::string(trace.marks.size(), 'm') + std::string(trace.reorders.size(), 'r'));
    if (!expected.marks.empty()) {
        EXPECT_EQ(list.SelectedIndex(), expected.marks.back());
    }

    const Engine::Ordering ordering = Engine::OrderByExchanges(keys);
    EXPECT_EQ(ordering.exchanges, expected.exchanges.size());
    std::vector<std::u16string> placed;
    for (const std::uint32_t from : ordering.from)
        placed.emplace_back(1, static_cast<char16_t>(u'A' + from));
    EXPECT_EQ(placed, literal);
}

}  // namespace

TEST(OrderByKeys, StartingTextsLengths)
{
    // The repeating patterns of the starting texts, as found: 13 exchanges.
    ExpectSameAsLiteral({6, 6, 12, 18, 24, 6, 12, 18}, Engine::Marks::EachPass);
}

TEST(OrderByKeys, EveryArrayUpToSixEntriesOfFourKeys)
{
    for (std::size_t n = 0; n <= 6; ++n) {
        std::vector<std::uint64_t> keys(n, 0);
        while (true) {
            ExpectSameAsLiteral(keys, n % 2 == 0 ? Engine::Marks::EachPass : Engine::Marks::None);
            if (HasFatalFailure())
                return;
            std::size_t k = 0;
            while (k < n && keys[k] == 3)
                keys[k++] = 0;
            if (k == n)
                break;
            ++keys[k];
        }
    }
}

TEST(OrderByKeys, RandomArraysWithManyTies)
{
    std::mt19937 random(20261211);
    for (int round = 0; round < 500; ++round) {
        const std::size_t n = random() % 60;
        const std::uint64_t distinct = 1 + random() % 8;
        std::vector<std::uint64_t> keys(n);
        for (auto& key : keys)
            key = random() % distinct;
        ExpectSameAsLiteral(keys, round % 2 == 0 ? Engine::Marks::EachPass : Engine::Marks::None);
        if (HasFatalFailure())
            return;
    }
}

TEST(OrderByKeys, KeysMustMatchTheList)
{
    Engine::ResultList list;
    list.AddItem(u"a");
    list.AddItem(u"b");
    Trace trace;
    const Engine::Subscription subscription = list.Subscribe(trace);
    const std::vector<std::uint64_t> keys{1, 2, 3};
    EXPECT_THROW(Engine::OrderByKeys(list, keys, Engine::Marks::EachPass), std::invalid_argument);
    EXPECT_TRUE(trace.marks.empty());
    EXPECT_EQ(list.List(0), u"a");
}

namespace {

// The exchange procedure as written, carrying each entry's first position
// instead of recording the exchanges: n·n comparisons.
Engine::Ordering LiteralOrdering(std::vector<std::uint64_t> keys)
{
    Engine::Ordering ordering;
    for (std::size_t k = 0; k < keys.size(); ++k)
        ordering.from.push_back(static_cast<std::uint32_t>(k));
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = 0; j < keys.size(); ++j)
            if (keys[i] < keys[j]) {
                std::swap(keys[i], keys[j]);
                std::swap(ordering.from[i], ordering.from[j]);
                ++ordering.exchanges;
            }
    return ordering;
}

enum class Shape { Random, AllEqual, Increasing, Decreasing };

struct LargeCase {
    const char* name;
    Shape shape;
    std::size_t entries;
    std::uint64_t distinct;  // random keys: drawn from this many values
    std::uint64_t spread;    // random keys: distance between neighbouring values
};

std::vector<std::uint64_t> Keys(const LargeCase& c, std::mt19937_64& random)
{
    std::vector<std::uint64_t> keys(c.entries);
    for (std::size_t k = 0; k < c.entries; ++k) {
        switch (c.shape) {
        case Shape::Random: keys[k] = (random() % c.distinct) * c.spread; break;
        case Shape::AllEqual: keys[k] = 7; break;
        case Shape::Increasing: keys[k] = k; break;
        case Shape::Decreasing: keys[k] = c.entries - k; break;
        }
    }
    return keys;
}

}  // namespace

TEST(OrderByExchanges, LargeArraysAgreeWithTheLiteralLoops)
{
    const LargeCase cases[] = {
        {"two keys", Shape::Random, 3000, 2, 1},
        {"five keys", Shape::Random, 4000, 5, 1},
        {"forty keys", Shape::Random, 3500, 40, 3},
        {"about a key each", Shape::Random, 3000, 3000, 1},
        {"all keys apart", Shape::Random, 2500, 1'000'000'000, 1},
        // Queues either side of where placing them turns from moving entries
        // up to the tree of free slots.
        {"queues of about 1,000", Shape::Random, 2000, 2, 1},
        {"queues of about 1,050", Shape::Random, 2100, 2, 1},
        {"queues of about 1,024", Shape::Random, 4096, 4, 1},
        // Keys spanning just within and just beyond four times their count
        // and a thousand, where ranking them turns from a table to sorting.
        {"keys spanning 8,000", Shape::Random, 2000, 3, 4000},
        {"keys spanning 10,000", Shape::Random, 2000, 3, 5000},
        {"keys near the top of the range", Shape::Random, 2000, 16, std::uint64_t{1} << 59},
        {"all equal", Shape::AllEqual, 3000, 1, 1},
        {"strictly increasing", Shape::Increasing, 3000, 0, 0},
        {"strictly decreasing", Shape::Decreasing, 3000, 0, 0},
    };
    std::mt19937_64 random(20261212);
    for (const LargeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto keys = Keys(c, random);
        const Engine::Ordering expected = LiteralOrdering(keys);
        const Engine::Ordering ordering = Engine::OrderByExchanges(keys);
        EXPECT_EQ(ordering.exchanges, expected.exchanges);
        EXPECT_EQ(ordering.from, expected.from);
    }
}

TEST(OrderByExchanges, CountsBeyondThirtyTwoBits)
{
    // Strictly decreasing: pass i exchanges with each of the i greater keys
    // already in place, n(n-1)/2 in all, and the entries end reversed.
    const std::size_t n = 100'000;
    std::vector<std::uint64_t> keys(n);
    for (std::size_t k = 0; k < n; ++k)
        keys[k] = n - k;
    const Engine::Ordering ordering = Engine::OrderByExchanges(keys);
    EXPECT_EQ(ordering.exchanges, std::uint64_t{n} * (n - 1) / 2);
    EXPECT_GT(ordering.exchanges, std::uint64_t{1} << 32);
    ASSERT_EQ(ordering.from.size(), n);
    for (std::size_t k = 0; k < n; ++k)
        ASSERT_EQ(ordering.from[k], n - 1 - k) << "position " << k;
}

namespace {

// A key beside another field, as a run keeps a pattern's length beside
// where it begins, for the keys read in place.
struct Record {
    std::uint32_t other;
    std::uint32_t key;
};

// The ordering of `keys` through each way of giving them: 64-bit, 32-bit,
// and as a field of records; all must agree.
struct ThreeWays {
    Engine::Ordering wide, narrow, strided;
};

ThreeWays OrderThreeWays(const std::vector<std::uint64_t>& keys)
{
    std::vector<std::uint32_t> narrow(keys.begin(), keys.end());
    std::vector<Record> records;
    for (std::size_t k = 0; k < keys.size(); ++k)
        records.push_back({static_cast<std::uint32_t>(k * 7919), static_cast<std::uint32_t>(keys[k])});
    const auto* bytes = reinterpret_cast<const unsigned char*>(records.data());
    return {Engine::OrderByExchanges(keys), Engine::OrderByExchanges(std::span<const std::uint32_t>(narrow)),
            Engine::OrderByExchanges(Engine::StridedKeys{bytes + offsetof(Record, key), records.size(), sizeof(Record)})};
}

// `count` arrivals of key 1, with a key 0 after every `every`-th (0: none),
// so that the run of ones turns (or never does) as it grows.
std::vector<std::uint64_t> TurningQueue(std::size_t count, std::size_t every)
{
    std::vector<std::uint64_t> keys;
    for (std::size_t t = 0; t < count; ++t) {
        keys.push_back(1);
        if (every > 0 && t % every == 0)
            keys.push_back(0);
    }
    return keys;
}

}  // namespace

// Queues either side of where they stop being built forward and are placed
// by searching free slots (4,096 entries), queues that never turn, and the
// shapes of the bounds, in all three widths against the literal loops.
TEST(OrderByExchanges, EveryKeyWidthAgreesWithTheLiteralLoops)
{
    struct Case {
        const char* name;
        std::vector<std::uint64_t> keys;
    };
    std::vector<std::uint64_t> blocks;  // lengths 1..n-s for each start s, as doubled codes give them
    for (std::uint64_t s = 0; s < 120; ++s)
        for (std::uint64_t length = 1; length <= 120 - s; ++length)
            blocks.push_back(length);
    std::vector<std::uint64_t> reversedBlocks(blocks.rbegin(), blocks.rend());
    std::vector<std::uint64_t> pairs;  // two keys taking turns
    for (std::size_t k = 0; k < 5000; ++k)
        pairs.push_back(k % 2 == 0 ? 5 : 3);
    const Case cases[] = {
        {"a queue of 4,095 that turns", TurningQueue(4095, 3)},
        {"a queue of 4,096 that turns", TurningQueue(4096, 3)},
        {"a queue of 4,097 that turns", TurningQueue(4097, 3)},
        {"a queue of 6,000 that turns once", TurningQueue(6000, 5999)},
        {"a queue of 6,000 turning after each", TurningQueue(6000, 1)},
        {"a queue of 5,000 that never turns", TurningQueue(5000, 0)},
        {"two keys taking turns", pairs},
        {"lengths of doubled codes", blocks},
        {"the same reversed", reversedBlocks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Engine::Ordering expected = LiteralOrdering(c.keys);
        const ThreeWays ways = OrderThreeWays(c.keys);
        EXPECT_EQ(ways.wide.exchanges, expected.exchanges);
        EXPECT_EQ(ways.wide.from, expected.from);
        EXPECT_EQ(ways.narrow.exchanges, expected.exchanges);
        EXPECT_EQ(ways.narrow.from, expected.from);
        EXPECT_EQ(ways.strided.exchanges, expected.exchanges);
        EXPECT_EQ(ways.strided.from, expected.from);
    }
}

// Sizes the bounds reach, beyond the literal loops: every width agrees, the
// entries end sorted by key, each exactly once, and where the outcome is
// known in closed form it is that.
TEST(OrderByExchanges, LargestShapesAgreeAcrossWidths)
{
    struct Case {
        const char* name;
        std::vector<std::uint64_t> keys;
        bool identity;  // nothing moves and nothing is exchanged
    };
    std::vector<std::uint64_t> blocks;
    for (std::uint64_t s = 0; s < 1500; ++s)
        for (std::uint64_t length = 1; length <= 1500 - s; ++length)
            blocks.push_back(length);
    std::vector<std::uint64_t> random(1'000'000);
    std::mt19937_64 generator(20261213);
    for (auto& key : random)
        key = generator() % 3000;
    const Case cases[] = {
        {"1.1 million lengths of doubled codes", blocks, false},
        {"2 million equal keys", std::vector<std::uint64_t>(2'000'000, 1), true},
        {"a million keys of 3,000 values", random, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ThreeWays ways = OrderThreeWays(c.keys);
        EXPECT_EQ(ways.narrow.exchanges, ways.wide.exchanges);
        EXPECT_EQ(ways.strided.exchanges, ways.wide.exchanges);
        ASSERT_TRUE(ways.narrow.from == ways.wide.from);
        ASSERT_TRUE(ways.strided.from == ways.wide.from);
        const auto& from = ways.wide.from;
        ASSERT_EQ(from.size(), c.keys.size());
        std::vector<bool> taken(from.size(), false);
        for (std::size_t k = 0; k < from.size(); ++k) {
            ASSERT_LT(from[k], from.size());
            ASSERT_FALSE(taken[from[k]]) << "entry " << from[k] << " placed twice";
            taken[from[k]] = true;
            if (k > 0) {
                ASSERT_LE(c.keys[from[k - 1]], c.keys[from[k]]) << "position " << k;
            }
            if (c.identity) {
                ASSERT_EQ(from[k], k);
            }
        }
        if (c.identity) {
            EXPECT_EQ(ways.wide.exchanges, 0u);
        } else {
            EXPECT_GT(ways.wide.exchanges, 0u);
        }
    }
}
