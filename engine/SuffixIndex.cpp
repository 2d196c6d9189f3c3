#include "SuffixIndex.h"

#include "SuffixSort.h"

#include <algorithm>

namespace Engine {

SuffixIndex::SuffixIndex(std::u16string_view text) : text_(text)
{
    const std::size_t n = text.size();
    order_.resize(n);
    SortSuffixes(text, order_);
    FindCommonPrefixes(text);
}

SuffixIndex::SuffixIndex(std::span<const std::uint32_t> symbols)
{
    order_.resize(symbols.size());
    SortSuffixes(symbols, order_);
    FindCommonPrefixes(symbols);
}

template <typename Sequence>
void SuffixIndex::FindCommonPrefixes(const Sequence& text)
{
    const std::size_t n = text.size();
    rank_.resize(n);
    lcp_.resize(n);
    if (n == 0)
        return;
    // The common prefix of each suffix with the one ranked just before it,
    // found in text order (it shrinks by at most one from one position to
    // the next) in rank_, first holding that suffix's start, then moved to
    // rank order. Each pass makes one kind of scattered access, which the
    // processor overlaps; finding it by rank directly chains two.
    constexpr std::uint32_t None = ~std::uint32_t{0};
    rank_[order_[0]] = None;
    for (std::size_t k = 1; k < n; ++k)
        rank_[order_[k]] = order_[k - 1];
    std::size_t common = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t previous = rank_[i];
        if (previous == None) {
            rank_[i] = 0;
            common = 0;
            continue;
        }
        const std::size_t j = previous;
        while (i + common < n && j + common < n && text[i + common] == text[j + common])
            ++common;
        rank_[i] = static_cast<std::uint32_t>(common);
        if (common > 0)
            --common;
    }
    for (std::size_t k = 0; k < n; ++k)
        lcp_[k] = rank_[order_[k]];
    for (std::size_t k = 0; k < n; ++k)
        rank_[order_[k]] = static_cast<std::uint32_t>(k);
}

std::size_t SuffixIndex::Find(std::u16string_view pattern) const
{
    if (text_.size() != order_.size())
        return npos;  // an index over symbols, not over this text
    // Suffixes that begin with `pattern` form one block of the order.
    auto prefixOf = [&](std::uint32_t start) { return text_.substr(start, pattern.size()); };
    const auto first = std::partition_point(order_.begin(), order_.end(),
                                            [&](std::uint32_t start) { return prefixOf(start) < pattern; });
    if (first == order_.end() || prefixOf(*first) != pattern)
        return npos;
    std::size_t k = static_cast<std::size_t>(first - order_.begin());
    std::size_t best = order_[k];
    while (k + 1 < order_.size() && lcp_[k + 1] >= pattern.size())
        best = std::min<std::size_t>(best, order_[++k]);
    return best;
}

}  // namespace Engine
