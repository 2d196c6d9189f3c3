#pragma once

#include "engine/repeats/CandidateGrid.h"
#include "engine/suffixes/StartOrder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Where a pattern stands among the candidates of one run.
struct PatternPlaces {
    std::uint64_t count = 0;        // grid starts where it is a candidate
    std::size_t firstCode = 0;      // 0-based index of the first such start; meaningless when count is 0
    std::size_t firstPosition = 0;  // 0-based offset of that start in the prepared data
};

// Answers, for the data and key length a run analysed, how often a pattern
// stands where the candidate grid puts candidates, without listing them. It
// keeps the grid's starts in the order of the text that follows them, so that
// the starts where a pattern stands form one block of that order: a question
// costs two binary searches over the starts that compare each character of
// the pattern about once (O(m + log starts)), and a step per start in the
// block.
// Holds no suffix index: O(starts) memory beside the shared data and grid.
// Neither copies nor moves.
class PatternFacts {
public:
    // The facts of a run's prepared data and grid, with the run's order of
    // the starts (OrderRunStarts): throws std::invalid_argument without one
    // of as many starts.
    // O(n) time for n codes. Otherwise throws only std::bad_alloc.
    PatternFacts(std::shared_ptr<const std::u16string> prepared, std::shared_ptr<const CandidateGrid> grid,
                 const RankedStarts* startOrder);
    // The facts of `dataText` as typed and `keyLength` as read
    // (ReadKeyLength), for a caller without a run: the data goes through
    // PrepareData, and a key length that is not whole orders the starts as a
    // run does (indexing the data for the while when comparing is not
    // enough, about 26 bytes per character). Throws only std::bad_alloc.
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

    const std::u16string& Prepared() const { return *prepared_; }

private:
    // Which starts a search passes over: those whose text goes before the
    // pattern, or also those that begin with it.
    enum class Passing { Before, BeforeOrEqual };

    void OrderStarts(const RankedStarts* startOrder);
    std::u16string_view Following(std::uint32_t start, std::size_t length) const;
    // The first place in order_ whose start's text `passing` does not pass.
    std::size_t PartitionPoint(std::u16string_view pattern, Passing passing) const;

    std::shared_ptr<const std::u16string> prepared_;
    std::shared_ptr<const CandidateGrid> grid_;
    // Start indexes in the order of the text that follows them, up to end_.
    std::vector<std::uint32_t> order_;
    // Where that text ends: the last whole code for a whole key length (codes
    // are ordered as ids), the end of the data otherwise.
    std::size_t end_ = 0;
};

}  // namespace Engine
