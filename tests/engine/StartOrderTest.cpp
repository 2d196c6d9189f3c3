// Ordering the starts over characters by comparing them directly must give
// what the suffix index gives, or give up within its budget.
#include "engine/repeats/CandidateGrid.h"
#include "engine/suffixes/StartOrder.h"
#include "engine/suffixes/SuffixIndex.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace {

struct Case {
    const char* name;
    std::u16string prepared;  // as PrepareData leaves it
    double K;
};

// `size` letters drawn from the first `letters` after 'a', then the end mark.
std::u16string RandomLetters(std::mt19937& random, std::size_t size, std::size_t letters)
{
    std::u16string text;
    for (std::size_t k = 0; k < size; ++k)
        text += static_cast<char16_t>(u'a' + random() % letters);
    return text + u'!';
}

void ExpectSameOrder(const Engine::RankedStarts& got, const Engine::RankedStarts& expected)
{
    EXPECT_EQ(got.byRank, expected.byRank);
    EXPECT_EQ(got.common, expected.common);
}

}  // namespace

TEST(StartOrder, ComparingGivesTheIndexOrder)
{
    std::mt19937 random(1212);
    const Case cases[] = {
        {"one start", u"abc!", 3},
        {"rounded starts coincide", u"aaaaaaa!", 0.6},
        {"a suffix ends inside another", u"aaaaaaaaa!", 1.5},
        {"the end mark inside the data", u"ab!ab!ab!ab!", 1.5},
        // Units above 0x7fff order as unsigned numbers, after every letter.
        {"surrogates and letters",
         std::u16string{u'a', char16_t(0xd83d), u'b', char16_t(0xde00), u'a', char16_t(0xd83d), u'b', u'!'}, 1.5},
        {"random letters, key 7.5", RandomLetters(random, 600, 4), 7.5},
        {"two letters, key 0.51", RandomLetters(random, 300, 2), 0.51},
        {"one letter, key 2.5", std::u16string(200, u'a') + u'!', 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Engine::CandidateGrid grid = Engine::MakeCandidateGrid(c.prepared.size(), c.K);
        const Engine::SuffixIndex index(c.prepared);
        const Engine::RankedStarts expected = Engine::OrderOverCharacters(c.prepared, grid, index);
        // Comparing may cost up to every pair's whole suffixes.
        const std::optional<Engine::RankedStarts> compared =
            Engine::OrderByComparing(c.prepared, grid, c.prepared.size() * c.prepared.size() * 64);
        ASSERT_TRUE(compared.has_value());
        ExpectSameOrder(*compared, expected);
    }
}

TEST(StartOrder, ComparingGivesUpWhenItsBudgetIsSpent)
{
    // Periodic data: every two starts share all but the end of their suffixes.
    std::u16string periodic;
    for (int k = 0; k < 400; ++k)
        periodic += u"abc";
    periodic += u'!';
    const Engine::CandidateGrid grid = Engine::MakeCandidateGrid(periodic.size(), 30);
    EXPECT_FALSE(Engine::OrderByComparing(periodic, grid, periodic.size()).has_value());
    EXPECT_FALSE(Engine::OrderByComparing(periodic, grid, 0).has_value());
    EXPECT_TRUE(Engine::OrderByComparing(periodic, grid, periodic.size() * periodic.size()).has_value());
}

// A run's own choice: few starts over data that does not repeat at length are
// ordered by comparing, without an index; periodic data and many starts get
// an index. Either way the order is the index's.
TEST(StartOrder, ARunIndexesOnlyWhenComparingIsNotEnough)
{
    std::mt19937 random(12);
    std::u16string periodic;
    for (int k = 0; k < 2000; ++k)
        periodic += u"abcab";
    periodic += u'!';
    struct Choice {
        const char* name;
        std::u16string prepared;
        double K;
        bool indexed;
    };
    const Choice cases[] = {
        {"few starts, random letters", RandomLetters(random, 20'000, 8), 200.5, false},
        {"few starts, periodic", periodic, 200.5, true},
        {"many starts, random letters", RandomLetters(random, 20'000, 8), 1.5, true},
    };
    for (const Choice& c : cases) {
        SCOPED_TRACE(c.name);
        const Engine::CandidateGrid grid = Engine::MakeCandidateGrid(c.prepared.size(), c.K);
        const Engine::StartOrder order = Engine::OrderOverCharacters(c.prepared, grid);
        EXPECT_EQ(order.index != nullptr, c.indexed);
        const Engine::SuffixIndex index(c.prepared);
        ExpectSameOrder(order.order, Engine::OrderOverCharacters(c.prepared, grid, index));
    }
}
