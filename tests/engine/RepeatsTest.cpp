// The repeat bounds from the nearest starts in suffix order and the search
// they replaced, both against the pairwise search, and the repeating
// candidates against their definition.
#include "engine/Engine.h"
#include "engine/repeats/BisectedBounds.h"
#include "engine/repeats/CandidateGrid.h"
#include "engine/repeats/Repeats.h"
#include "engine/suffixes/SuffixIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Whole key length, every pair of starts: walking each diagonal (codes c and
// c + d) from the end gives the equal codes from c and c + d on.
Engine::RepeatBounds PairwiseOverCodes(std::u16string_view prepared, const Engine::CandidateGrid& grid, std::size_t K)
{
    const std::size_t n = grid.starts.size();
    std::vector<std::uint32_t> ids(n);
    std::unordered_map<std::u16string_view, std::uint32_t> idOf;
    for (std::size_t c = 0; c < n; ++c)
        ids[c] = idOf.try_emplace(prepared.substr(c * K, K), static_cast<std::uint32_t>(idOf.size()))
                     .first->second;
    std::vector<std::uint32_t> before(n, 0), after(n, 0);
    for (std::size_t d = 1; d < n; ++d) {
        std::uint32_t run = 0;
        for (std::size_t c = n - d; c-- > 0;) {
            run = ids[c] == ids[c + d] ? run + 1 : 0;
            after[c] = std::max(after[c], run);
            before[c + d] = std::max(before[c + d], run);
        }
    }
    for (std::size_t c = 0; c < n; ++c) {
        before[c] *= static_cast<std::uint32_t>(K);
        after[c] *= static_cast<std::uint32_t>(K);
    }
    return {std::move(before), std::move(after)};
}

// Any other key length, every pair of starts, comparing characters.
Engine::RepeatBounds PairwiseOverCharacters(std::u16string_view prepared, const Engine::CandidateGrid& grid)
{
    const std::size_t n = grid.starts.size();
    auto common = [&](std::size_t a, std::size_t b) {
        const auto x = prepared.substr(grid.starts[a]), y = prepared.substr(grid.starts[b]);
        return static_cast<std::uint32_t>(std::mismatch(x.begin(), x.end(), y.begin(), y.end()).first - x.begin());
    };
    std::vector<std::uint32_t> before(n, 0), after(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t later = i + 1; later < n; ++later) {
            const std::uint32_t shared = common(i, later);
            after[i] = std::max(after[i], std::min(shared, grid.MaxLength(later)));
            before[later] = std::max(before[later], shared);
        }
    return {std::move(before), std::move(after)};
}

Engine::RepeatBounds Pairwise(std::u16string_view prepared, const Engine::CandidateGrid& grid, double K)
{
    return grid.whole ? PairwiseOverCodes(prepared, grid, static_cast<std::size_t>(K))
                      : PairwiseOverCharacters(prepared, grid);
}

// Positions (in the candidate list) of the candidates that are the first of
// two or more equal ones, straight from the definition.
std::vector<std::size_t> RepeatingByDefinition(std::u16string_view prepared, const Engine::CandidateGrid& grid)
{
    std::vector<std::u16string_view> candidates;
    for (std::size_t i = 0; i < grid.starts.size(); ++i)
        for (std::size_t j = 0; j < grid.counts[i]; ++j)
            candidates.push_back(prepared.substr(grid.starts[i], grid.lengths[j]));
    std::unordered_map<std::u16string_view, std::size_t> seen;
    for (const auto candidate : candidates)
        ++seen[candidate];
    std::vector<std::size_t> repeating;
    std::unordered_map<std::u16string_view, bool> listed;
    for (std::size_t k = 0; k < candidates.size(); ++k)
        if (seen[candidates[k]] > 1 && !listed[candidates[k]]) {
            listed[candidates[k]] = true;
            repeating.push_back(k);
        }
    return repeating;
}

std::vector<std::size_t> RepeatingFromBounds(const Engine::CandidateGrid& grid, const Engine::RepeatBounds& bounds)
{
    const Engine::RepeatingCandidates repeating(grid, bounds);
    std::vector<std::size_t> positions;
    std::size_t startsAt = 0;
    for (std::size_t i = 0; i < grid.starts.size(); ++i) {
        repeating.ForEach(i, [&](std::size_t j) { positions.push_back(startsAt + j); });
        startsAt += grid.counts[i];
    }
    EXPECT_EQ(repeating.Count(), positions.size());
    return positions;
}

std::string Printable(std::u16string_view text)
{
    return std::string(text.begin(), text.end());
}

struct Case {
    std::u16string prepared;  // as PrepareData leaves it
    double K;
};

// Compares the bounds, and those of the binary search, with the pairwise
// search and, for small data, the repeating candidates with their definition.
void ExpectSameAsPairwise(const Case& c)
{
    SCOPED_TRACE(Printable(c.prepared) + " / K " + std::to_string(c.K));
    const Engine::CandidateGrid grid = Engine::MakeCandidateGrid(c.prepared.size(), c.K);
    const Engine::RepeatBounds expected = Pairwise(c.prepared, grid, c.K);
    const Engine::SuffixIndex index(c.prepared);
    const Engine::RepeatBounds searched = Engine::SearchRepeatBounds(c.prepared, grid, c.K, &index);
    ASSERT_EQ(searched.before, expected.before);
    ASSERT_EQ(searched.after, expected.after);
    const Engine::RepeatBounds bounds = Engine::FindRepeatBounds(c.prepared, grid, c.K, &index);
    ASSERT_EQ(bounds.before, expected.before);
    ASSERT_EQ(bounds.after, expected.after);
    if (grid.total <= 20'000)
        EXPECT_EQ(RepeatingFromBounds(grid, bounds), RepeatingByDefinition(c.prepared, grid));
    else
        EXPECT_EQ(RepeatingFromBounds(grid, bounds), RepeatingFromBounds(grid, expected));
}

// `size` letters from the first `letters` after 'a': a random pattern of
// `period` letters written over and over, one letter in `noise` drawn at
// random instead (every letter random when period is 0).
std::u16string PeriodicText(std::mt19937& random, std::size_t size, std::size_t letters, std::size_t period,
                            std::uint32_t noise)
{
    std::u16string text, pattern;
    for (std::size_t k = 0; k < period; ++k)
        pattern += static_cast<char16_t>(u'a' + random() % letters);
    for (std::size_t k = 0; k < size; ++k)
        text += period > 0 && random() % noise != 0 ? pattern[k % period]
                                                    : static_cast<char16_t>(u'a' + random() % letters);
    return text;
}

// Prepared data of a given size and make, and the key length to cut it with.
struct Sized {
    const char* name;
    std::size_t size;
    std::size_t letters;
    std::size_t period;  // 0: no period
    double K;

    // One letter in `noise` drawn at random; then the end marker.
    std::u16string Prepared(std::mt19937& random, std::uint32_t noise) const
    {
        return PeriodicText(random, size, letters, period, noise) + u'!';
    }
};

}  // namespace

TEST(RepeatSearch, SmallDataAgreesWithThePairwiseSearch)
{
    const Case cases[] = {
        {u"!", 1},
        {u"a!", 1},
        {u"aa!", 1},
        {u"abab!", 2},
        {u"aaaaa!", 2},               // the remainder continues the codes
        {u"ababab!", 2},
        {u"abcabcabcabc!", 1.5},
        {u"aaaaaaa!", 0.6},           // rounded starts coincide, rounded lengths repeat
        {u"abababab!", 2.5},
        {u"ababab!", 0.7},
        {u"xyxyxyxy!", 1.25},
        {u"aaaa!", 3.5},
        {u"aaaaaaaaaaaaaaaa!", 0.51},  // the cap of a later start binds
        {u"ab!ab!ab!", 1.5},           // the end marker inside the data
        {u"**a**a**", 2},
        {u"BoldLinkBoldLinkItalBold!", 4},
    };
    for (const Case& c : cases) {
        ExpectSameAsPairwise(c);
        if (HasFatalFailure())
            return;
    }
}

TEST(RepeatSearch, RandomDataAgreesWithThePairwiseSearch)
{
    const double keyLengths[] = {1, 2, 3, 6, 0.51, 0.6, 0.7, 1.5, 2.5, 1.25, 3.5, 0.9};
    std::mt19937 random(20261212);
    for (int round = 0; round < 300; ++round) {
        const double K = keyLengths[round % std::size(keyLengths)];
        // Few letters and short periods make long common prefixes that run
        // into the end of the data, where the later start's cap binds.
        const std::size_t letters = 1 + random() % 3;
        const std::size_t period = 1 + random() % 7;
        const std::size_t size = 1 + random() % 160;
        std::u16string prepared = PeriodicText(random, size, letters, period, 8);
        prepared += u'!';
        ExpectSameAsPairwise({prepared, K});
        if (HasFatalFailure())
            return;
    }
}

TEST(RepeatSearch, LargerDataAgreesWithThePairwiseSearch)
{
    const Sized cases[] = {
        {"random codes, whole key", 6000, 4, 0, 2},
        {"periodic, whole key", 4000, 2, 6, 3},
        {"random, key 0.51", 1500, 2, 0, 0.51},
        {"periodic, key 1.5", 3000, 3, 9, 1.5},
        {"periodic, key 2.5", 3000, 2, 10, 2.5},
        {"one letter, key 0.7", 600, 1, 1, 0.7},
    };
    std::mt19937 random(7);
    for (const Sized& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAsPairwise({c.Prepared(random, 50), c.K});
        if (HasFatalFailure())
            return;
    }
}

// Data too long for the pairwise search: the bounds against the binary
// search, where one letter and short periods make most nearest later matches
// run into the end of the data, and random codes make few.
TEST(RepeatSearch, LongDataAgreesWithTheBinarySearch)
{
    const Sized cases[] = {
        {"random codes, whole key", 60'000, 8, 0, 6},
        {"periodic, whole key", 30'000, 2, 12, 2},
        {"one letter, whole key", 20'000, 1, 1, 1},
        {"one letter, key 0.51", 10'000, 1, 1, 0.51},
        {"periodic, key 0.7", 20'000, 2, 5, 0.7},
        {"random, key 1.5", 40'000, 3, 0, 1.5},
    };
    std::mt19937 random(13);
    for (const Sized& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string prepared = c.Prepared(random, 1000);
        const Engine::CandidateGrid grid = Engine::MakeCandidateGrid(prepared.size(), c.K);
        const Engine::SuffixIndex index(prepared);
        const Engine::RepeatBounds expected = Engine::SearchRepeatBounds(prepared, grid, c.K, &index);
        const Engine::RepeatBounds bounds = Engine::FindRepeatBounds(prepared, grid, c.K, &index);
        ASSERT_EQ(bounds.before, expected.before);
        ASSERT_EQ(bounds.after, expected.after);
    }
}

TEST(RepeatSearch, AKeyLengthNotWholeNeedsTheIndex)
{
    const std::u16string prepared = u"abab!";
    const Engine::CandidateGrid grid = Engine::MakeCandidateGrid(prepared.size(), 1.5);
    const Engine::SuffixIndex other(u"ab!");
    EXPECT_THROW(Engine::FindRepeatBounds(prepared, grid, 1.5, nullptr), std::invalid_argument);
    EXPECT_THROW(Engine::FindRepeatBounds(prepared, grid, 1.5, &other), std::invalid_argument);
}

TEST(SuffixIndex, OverSymbolsRanksLikeTheSameText)
{
    // Code ids beyond 16 bits order like characters would.
    const std::vector<std::uint32_t> symbols = {70000, 5, 70000, 5, 70000, 3, 5};
    const std::u16string text = u"cbcbcab";
    const Engine::SuffixIndex bySymbol(symbols), byText(text);
    for (std::size_t k = 0; k < text.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(bySymbol.RankOf(k), byText.RankOf(k));
        if (bySymbol.RankOf(k) > 0) {
            EXPECT_EQ(bySymbol.CommonWithPrevious(bySymbol.RankOf(k)), byText.CommonWithPrevious(byText.RankOf(k)));
        }
    }
    EXPECT_EQ(bySymbol.Find(u"cb"), Engine::SuffixIndex::npos);
}

TEST(SuffixIndex, OrdersSuffixesAsComparingThemDoes)
{
    struct Case {
        const char* name;
        std::size_t size;
        std::size_t letters;
        std::size_t period;  // 0: none
    };
    const Case cases[] = {
        {"empty", 0, 1, 0},         {"one", 1, 1, 0},           {"short", 9, 2, 0},
        {"one letter", 3000, 1, 0}, {"two letters", 3000, 2, 0}, {"wide letters", 2000, 40'000, 0},
        {"period 7", 2500, 3, 7},   {"period 1000", 4000, 5, 1000},
        // Either side of where comparing gives way to induced sorting.
        {"15 letters", 15, 2, 0},   {"16 letters", 16, 2, 0},    {"17 letters", 17, 2, 0},
        // Units above 0x8000 counted in buckets of their own, not renumbered.
        {"units in buckets", 40'000, 60'000, 0},
    };
    std::mt19937 random(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string text = PeriodicText(random, c.size, c.letters, c.period, 100);
        std::vector<std::size_t> expected(text.size());
        std::iota(expected.begin(), expected.end(), 0);
        const std::u16string_view view = text;
        std::sort(expected.begin(), expected.end(),
                  [&](std::size_t a, std::size_t b) { return view.substr(a) < view.substr(b); });
        const Engine::SuffixIndex index(text);
        for (std::size_t k = 0; k < expected.size(); ++k) {
            ASSERT_EQ(index.RankOf(expected[k]), k);
            if (k > 0) {
                const auto x = view.substr(expected[k - 1]), y = view.substr(expected[k]);
                const auto common = std::mismatch(x.begin(), x.end(), y.begin(), y.end()).first - x.begin();
                ASSERT_EQ(index.CommonWithPrevious(k), static_cast<std::size_t>(common));
            }
        }
    }
}
