#pragma once

#include "CandidateGrid.h"
#include "SuffixIndex.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// Where a pattern stands among the candidates of one run.
struct PatternPlaces {
    std::uint64_t count = 0;        // grid starts where it is a candidate
    std::size_t firstCode = 0;      // 0-based index of the first such start; meaningless when count is 0
    std::size_t firstPosition = 0;  // 0-based offset of that start in the prepared data
};

// Answers, for the data and key length a run analysed, how often a pattern
// stands where the candidate grid puts candidates, without listing them: the
// prepared data is indexed once, then each question costs one search plus a
// step per occurrence. Holds its own copy of the prepared data, so it neither
// copies nor moves.
class PatternFacts {
public:
    // The facts of `dataText` as typed and `keyLength` as read
    // (ReadKeyLength); the data goes through PrepareData first. Costs
    // O(n log n) time and about 16 bytes per character of the prepared data.
    // Throws only std::bad_alloc.
    PatternFacts(std::u16string_view dataText, double keyLength);
    PatternFacts(const PatternFacts&) = delete;
    PatternFacts& operator=(const PatternFacts&) = delete;

    // Counts the grid starts i at which `pattern` is one of the candidates:
    // the prepared data holds `pattern` at starts[i] and its length is one of
    // the lengths that start i takes. A start that takes one length twice
    // counts once; two starts rounded to one offset count twice, as the
    // candidate list holds both. The first such start gives firstCode and
    // firstPosition. An empty pattern, one whose length no candidate has, and
    // one that does not occur give a count of 0. Never throws.
    PatternPlaces Places(std::u16string_view pattern) const;

    const std::u16string& Prepared() const { return prepared_; }

private:
    const std::u16string prepared_;
    const CandidateGrid grid_;
    const SuffixIndex index_;
};

}  // namespace Engine
