#pragma once

// The starts of a run ordered by the text that follows each (RankedStarts):
// over codes for a whole key length, else over characters, by comparing them
// or by a suffix index. A run orders its starts once, for the repeat bounds
// and the pattern facts alike (StartOrder).

#include "engine/repeats/CandidateGrid.h"
#include "engine/suffixes/SuffixIndex.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

// The starts of a candidate grid in suffix order, with the common prefix (in
// characters) of each with the one ranked just before it: what both ways of
// finding the repeat bounds read.
struct RankedStarts {
    std::vector<std::uint32_t> byRank;  // start indexes, lowest suffix first
    std::vector<std::uint32_t> common;  // common[k]: starts ranked k - 1 and k; common[0] = 0
};

// Whole key length K over the first n codes of `prepared`: the suffixes of
// the code ids order the starts, and c common codes are c·K characters. A
// common prefix never runs past the last code. Codes are numbered in the
// order of their text, so that the order is also that of the characters from
// each start up to the last whole code. O(n + d log d) expected time for d
// distinct codes, O(n) memory; throws only std::bad_alloc.
RankedStarts OrderOverCodes(std::u16string_view prepared, std::size_t n, std::size_t K);

// Any other key length: the starts of `grid` ranked by the suffix index of
// `prepared` (ties, two starts rounded to one position, by start index, with
// the whole remaining suffix in common). O(n log n + L) for L characters;
// throws only std::bad_alloc.
RankedStarts OrderOverCharacters(std::u16string_view prepared, const CandidateGrid& grid, const SuffixIndex& index);

// The same order as OrderOverCharacters, found by comparing the starts'
// suffixes directly instead of indexing every character: far cheaper when
// the starts are few and their suffixes part soon, as in long data at a long
// key length. Gives nullopt, having done about `maxCompared` character
// comparisons, when that is not enough (long repeats, periodic data); the
// caller then builds the index. O(n log n + maxCompared) time, O(n) memory;
// throws only std::bad_alloc.
std::optional<RankedStarts> OrderByComparing(std::u16string_view prepared, const CandidateGrid& grid,
                                            std::size_t maxCompared);

// The order of a run's starts, and the suffix index of the characters it
// was read from when one had to be built.
struct StartOrder {
    RankedStarts order;
    std::unique_ptr<SuffixIndex> index;  // null over codes, or when comparing was enough
};

// The starts of `grid` (a key length that is not whole) ordered over the
// characters of `prepared`: by comparing when the starts are few against the
// data and that is enough, by a suffix index of the data otherwise (so at
// most a linear amount of comparing is wasted). Throws only std::bad_alloc.
StartOrder OrderOverCharacters(std::u16string_view prepared, const CandidateGrid& grid);

// The order a run reads its starts in, for the repeat bounds and the pattern
// facts: over codes for a whole key length, over characters otherwise; empty
// for a grid without starts. Throws only std::bad_alloc.
StartOrder OrderRunStarts(std::u16string_view prepared, const CandidateGrid& grid);

// The order the repeat bounds of `grid` are read from: over codes for a
// whole key length, over `characters` (a suffix index of `prepared`)
// otherwise. Throws std::invalid_argument when that index is needed and
// missing or of another text; otherwise only std::bad_alloc.
RankedStarts OrderStarts(std::u16string_view prepared, const CandidateGrid& grid, double keyLength,
                        const SuffixIndex* characters);

}  // namespace Engine
