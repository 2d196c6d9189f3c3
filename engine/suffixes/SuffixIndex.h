#pragma once

// SuffixIndex keeps its name, the usual one for a suffix array with its LCP
// array: the text indexed by its suffixes, to find occurrences. InducedSort
// builds the array; StartOrder orders a run's starts, with or without it.

#include "engine/memory/BulkAllocator.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

// A suffix array of one text with its LCP array: every occurrence of a stretch
// of the text, and the first occurrence of any string in it, without scanning
// the whole text each time.
class SuffixIndex {
public:
    explicit SuffixIndex(std::u16string_view text);
    // An index over a sequence of symbols instead of characters, such as the
    // ids of a text's codes. Find is meant for character indexes only: here
    // it finds nothing. Throws only std::bad_alloc.
    explicit SuffixIndex(std::span<const std::uint32_t> symbols);

    // Every position where text[begin, begin + length) occurs, in no
    // particular order. length must be at least 1.
    template <typename Visit>
    void ForEachOccurrence(std::size_t begin, std::size_t length, Visit visit) const
    {
        const std::size_t at = rank_[begin];
        std::size_t low = at, high = at;
        while (low > 0 && lcp_[low] >= length)
            --low;
        while (high + 1 < order_.size() && lcp_[high + 1] >= length)
            ++high;
        for (std::size_t k = low; k <= high; ++k)
            visit(static_cast<std::size_t>(order_[k]));
    }

    // Where the suffix from `pos` stands in lexicographic order.
    std::size_t RankOf(std::size_t pos) const { return rank_[pos]; }
    // The common prefix of the suffixes ranked `rank` - 1 and `rank` (rank >= 1).
    std::size_t CommonWithPrevious(std::size_t rank) const { return lcp_[rank]; }

    // The 0-based position of the first occurrence of `pattern`, or npos.
    std::size_t Find(std::u16string_view pattern) const;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t Size() const { return order_.size(); }

private:
    template <typename Sequence>
    void FindCommonPrefixes(const Sequence& text);

    // Each written in full as it is built: nothing to zero first.
    using Array = std::vector<std::uint32_t, UnsetBulkAllocator<std::uint32_t>>;

    std::u16string_view text_;
    Array order_;  // suffix starts in lexicographic order
    Array rank_;   // inverse of order_
    Array lcp_;    // lcp_[k]: common prefix of suffixes order_[k-1] and order_[k]
};

}  // namespace Engine
