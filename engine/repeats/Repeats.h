#pragma once

// Which candidates repeat: the repeat bounds of every start, read from its
// nearest matches in suffix order, and the repeating candidates they give.

#include "engine/repeats/CandidateGrid.h"
#include "engine/repeats/RepeatBounds.h"
#include "engine/suffixes/StartOrder.h"
#include "engine/suffixes/SuffixIndex.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

// The bounds of every start of `grid` over the prepared data it was made for.
// Ranks the starts by suffix (code ids for a whole key length, characters
// otherwise); each bound is then read from the two starts nearest in that
// order on its side, in one pass with a stack. A whole key length takes O(n)
// expected time and memory for n starts. Any other takes O(n log n + L) for L
// characters, plus O(log² n) for each start whose nearest later match the
// other start's cap cuts short, and needs `characters`, a suffix index of
// `prepared` (the caller's, so that masking can use it afterwards); it throws
// std::invalid_argument without it. Otherwise throws only std::bad_alloc.
RepeatBounds FindRepeatBounds(std::u16string_view prepared, const CandidateGrid& grid, double keyLength,
                              const SuffixIndex* characters);

// The same bounds from an order of the starts the caller has already made
// (OrderRunStarts, OrderStarts), so that a run orders them once. Throws
// std::invalid_argument when `order` is not of as many starts as `grid`;
// otherwise only std::bad_alloc.
RepeatBounds FindRepeatBounds(const RankedStarts& order, const CandidateGrid& grid);

// The repeating candidates of a grid: the first of two or more equal ones in
// the candidate list. At start i those are the lengths above before[i] and up
// to after[i], plus a rounded length that the start takes twice, counting
// each string once. Works per start, never per candidate.
class RepeatingCandidates {
public:
    // Keeps references to both; they must outlive this. Throws only std::bad_alloc.
    RepeatingCandidates(const CandidateGrid& grid, const RepeatBounds& bounds);

    // How many there are in all: O(starts · log lengths).
    std::uint64_t Count() const;

    // Calls visit(j) for each repeating candidate of start i, j being its
    // index into grid.lengths, in increasing j: O(log lengths + repeats).
    template <typename Visit>
    void ForEach(std::size_t i, Visit visit) const
    {
        const Span span = SpanOf(i);
        for (std::size_t j = span.first; j < span.last; ++j)
            if (!SameAsPrevious(j))
                visit(j);
        const auto from = std::lower_bound(firstOfEqualPair_.begin(), firstOfEqualPair_.end(), span.pairsFrom);
        for (auto at = from; at != firstOfEqualPair_.end() && *at + 1 < span.count; ++at)
            visit(static_cast<std::size_t>(*at));
    }

private:
    struct Span {
        std::size_t first, last;  // lengths above before[i], up to after[i]
        std::size_t pairsFrom;    // pairs from here on repeat within the start
        std::size_t count;        // lengths the start takes
    };
    Span SpanOf(std::size_t i) const;
    bool SameAsPrevious(std::size_t j) const { return j > 0 && grid_.lengths[j - 1] == grid_.lengths[j]; }

    const CandidateGrid& grid_;
    const RepeatBounds& bounds_;
    // Each j whose length the next one repeats (and the previous does not):
    // a rounded length that a start takes twice.
    std::vector<std::uint32_t> firstOfEqualPair_;
    // equalToPreviousBefore_[j]: how many lengths in 0..j-1 equal their
    // predecessor, so that a span's distinct lengths are a difference.
    std::vector<std::uint32_t> equalToPreviousBefore_;
};

}  // namespace Engine
