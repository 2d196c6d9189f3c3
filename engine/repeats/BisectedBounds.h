#pragma once

// The repeat bounds found again by bisection: slow and plain, the check the
// tests hold Repeats to, and the way to the few bounds that Repeats leaves.

#include "engine/repeats/CandidateGrid.h"
#include "engine/repeats/RepeatBounds.h"
#include "engine/suffixes/StartOrder.h"
#include "engine/suffixes/SuffixIndex.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

// The repeat bounds by binary search: for each start, a binary search over
// the bound, each step widening a range of ranks by binary search and asking
// a segment tree for its least entered start. O(n log² n) for n starts. Slower
// than FindRepeatBounds but plain to check, so the tests hold the fast bounds
// against it. Same arguments, results and exceptions as FindRepeatBounds.
RepeatBounds SearchRepeatBounds(std::u16string_view prepared, const CandidateGrid& grid, double keyLength,
                                const SuffixIndex* characters);

// The `after` bound of just the starts in `which` (each once, any order),
// written into after[i]; after.size() is the number of starts. For the few
// starts whose nearest later matches run into the cap of the start they
// match. O(n log n) set-up, then O(log² n) per start. Throws only std::bad_alloc.
void SearchAfterBounds(const RankedStarts& order, const CandidateGrid& grid, std::span<const std::uint32_t> which,
                       std::vector<std::uint32_t>& after);

}  // namespace Engine
