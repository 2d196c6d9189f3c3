#pragma once

#include "report/Report.h"

#include "engine/ResultList.h"
#include "engine/repeats/CandidateGrid.h"

#include <cstdint>
#include <string_view>

namespace Report {

// What the Patterns section adds to what WriteResults writes: its caption or
// member, its entries with their separators and escapes, and the empty line
// or comma after it (it is never the last section).
struct SectionSize {
    std::uint64_t entries = 0;
    std::uint64_t bytes = 0;
    bool exact = true;  // else `bytes` is a lower bound
};

// The section for the candidates of `grid` in `prepared`, counted over the
// grid, not entry by entry: the sum over lengths of how many starts take
// each (one byte a character), plus, for each character that takes more
// bytes or an escape, how many candidates cover it, and a byte for each
// candidate that cuts a pair of surrogates. For a whole key length the
// candidates covering a character follow from its code alone, so the cost is
// one pass over the codes' text, whatever `work`; otherwise each character
// that is not one plain byte costs a pass over the starts, and when those
// passes would exceed `work` steps the size is left a lower bound (exact
// false). Never throws.
SectionSize CandidatesSectionSize(std::u16string_view prepared, const Engine::CandidateGrid& grid, Format format,
                                  std::uint64_t work = 50'000'000);

// The section for any list, entry by entry: exact up to `most` entries,
// beyond them a lower bound (exact false). Never throws.
SectionSize ListSectionSize(const Engine::ResultList& list, Format format, std::uint64_t most);

// The section for the list: over its grid (CandidatesSectionSize) while it
// holds only candidates, otherwise entry by entry (ListSectionSize). Never
// throws.
SectionSize PatternsSectionSize(const Engine::ResultList& patterns, Format format,
                                std::uint64_t most = 20'000'000);

}  // namespace Report
