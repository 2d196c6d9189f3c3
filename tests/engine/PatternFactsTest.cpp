/*
 * PatternFacts::Places reports how many grid starts have a candidate equal to a pattern, plus the
 * first such start. These tests check it against CountByWalking, which walks the grid directly.
 * The grid's starts and lengths are multiples of K, rounded to whole characters. Fixed cases also
 * give the expected count and first code. Random data built from repeated letters is then checked
 * with every substring of its prepared text as the pattern.
 */
#include "OpLog.h"
#include "engine/Engine.h"
#include "engine/repeats/PatternFacts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>

namespace {

// The candidate loops written out: every start and length the analysis walks,
// compared character by character. Counts each start iteration once.
Engine::PatternPlaces CountByWalking(std::u16string_view dataText, double K, std::u16string_view pattern)
{
    const std::u16string prepared = Engine::PrepareData(dataText);
    const double L = static_cast<double>(prepared.size());
    Engine::PatternPlaces places;
    // The walk returns no places when the pattern is empty or K is not above 0.5. A K of 0.5, or
    // NaN, fails this test.
    if (pattern.empty() || !(K > 0.5))
        return places;
    std::size_t code = 0;
    // Starts are one-based doubles 1, 1+K, 1+2K, and so on, rounded one at a time so the error
    // does not add up. For "abababab!" with K 2.5, nearbyint rounds to even: 3.5 becomes 4 and 8.5
    // becomes 8. The zero-based starts are therefore 0, 3, 5 and 7, and the walk stops at 7.
    for (double s = 1.0; s <= L; s += K) {
        bool here = false;
        bool any = false;
        // Lengths run K, 2K, and so on, while they fit in L - s. Before rounding, this keeps a
        // candidate short of the last character.
        for (double l = K; l <= L - s; l += K) {
            any = true;
            const auto start = static_cast<std::size_t>(std::nearbyint(s)) - 1;
            const auto length = static_cast<std::size_t>(std::nearbyint(l));
            // The || skips further comparisons once one length matches, so a start counts once
            // even when rounding repeats a length.
            here = here || std::u16string_view(prepared).substr(start, length) == pattern;
        }
        // A start with no room for even one length ends the walk; every later start has less room.
        if (!any)
            break;
        if (here) {
            if (places.count == 0) {
                places.firstCode = code;
                places.firstPosition = static_cast<std::size_t>(std::nearbyint(s)) - 1;
            }
            ++places.count;
        }
        // The code counts every start walked, matched or not, so firstCode is the start's index on
        // the grid.
        ++code;
    }
    return places;
}

void ExpectSamePlaces(const Engine::PatternPlaces& got, const Engine::PatternPlaces& expected)
{
    EXPECT_EQ(got.count, expected.count);
    // The first code and position only mean something when there is a match.
    if (expected.count > 0) {
        EXPECT_EQ(got.firstCode, expected.firstCode);
        EXPECT_EQ(got.firstPosition, expected.firstPosition);
    }
}

// With its spaces dropped and K 6, this text splits into eight six-letter codes plus '!'. They run
// Bold__, Link__, Italic, Link__, Italic, Link__, Italic, Underl, so Underl is code 7.
const char16_t* const Starting = u"Bold__ Link__ Italic Link__ Italic Link__ Italic Underl Bold__";

}  // namespace

TEST(PatternFacts, CountsTheCandidatesEqualToThePattern)
{
    struct Case {
        std::u16string data;
        double K;
        std::u16string pattern;
        std::uint64_t count;
        std::size_t firstCode;
    };
    // For "aaaa" with K 1, starts 0 to 3 each hold "a", giving 4. Only start 0 has room for
    // "aaaa", giving 1.
    const Case cases[] = {
        {Starting, 6, u"Link__", 3, 1},
        {Starting, 6, u"Bold__", 2, 0},
        {Starting, 6, u"Underl", 1, 7},
        {Starting, 6, u"Link__Italic", 3, 1},
        {Starting, 6, u"ItalicLink__Italic", 2, 2},
        {Starting, 6, u"ink__I", 0, 0},    // stands only across codes
        {Starting, 6, u"Link_", 0, 0},     // no candidate is this long
        {Starting, 6, u"Strike", 0, 0},
        {Starting, 6, u"", 0, 0},
        {Starting, 6, u"Bold__!", 0, 0},   // the end marker is never in a candidate
        {u"aaaa", 1, u"a", 4, 0},
        {u"aaaa", 1, u"aaaa", 1, 0},
        {u"aaaa", 2, u"aa", 2, 0},
        {u"aaaa", 0.5, u"a", 0, 0},        // no grid at all
        {u"a!a!b", 1, u"a!", 2, 0},        // a typed marker is an ordinary character
        {u"abababab", 2.5, u"ab", 1, 0},   // starts 0, 3 and 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Testing::Printable(c.data + u" / " + c.pattern) + " K=" + std::to_string(c.K));
        const Engine::PatternFacts facts(c.data, c.K);
        const Engine::PatternPlaces places = facts.Places(c.pattern);
        EXPECT_EQ(places.count, c.count);
        if (c.count > 0) {
            EXPECT_EQ(places.firstCode, c.firstCode);
        }
        ExpectSamePlaces(places, CountByWalking(c.data, c.K, c.pattern));
    }
}

// Every candidate of small random data, and some stretches that are not
// candidates, against the walk; key lengths that round, repeat starts and
// repeat lengths included.
TEST(PatternFacts, AgreesWithWalkingTheCandidates)
{
    struct Case {
        unsigned seed;
        int codes;
        int width;
        double K;
    };
    // width is the number of letters in each code. K either equals it or cuts across codes, as 2.5
    // does over width 2 and 0.6 over width 1.
    const Case cases[] = {
        {1, 12, 2, 2}, {2, 20, 1, 1}, {3, 9, 3, 3}, {4, 15, 2, 2.5}, {5, 18, 1, 0.6}, {6, 10, 4, 1.5}, {7, 30, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + " K=" + std::to_string(c.K));
        std::mt19937 random(c.seed);
        std::u16string data;
        for (int k = 0; k < c.codes; ++k) {
            const char16_t letter = static_cast<char16_t>(u'a' + random() % 3);
            data.append(static_cast<std::size_t>(c.width), letter);
        }
        const Engine::PatternFacts facts(data, c.K);
        const std::u16string& prepared = facts.Prepared();
        std::set<std::u16string> asked;
        // The set takes every distinct substring, including ones holding '!' and ones off the
        // grid, so zero counts are checked too.
        for (std::size_t begin = 0; begin < prepared.size(); ++begin)
            for (std::size_t length = 1; begin + length <= prepared.size(); ++length)
                asked.insert(prepared.substr(begin, length));
        for (const std::u16string& pattern : asked) {
            SCOPED_TRACE(Testing::Printable(pattern));
            ExpectSamePlaces(facts.Places(pattern), CountByWalking(data, c.K, pattern));
        }
    }
}
