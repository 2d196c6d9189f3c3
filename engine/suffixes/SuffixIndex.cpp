#include "engine/suffixes/SuffixIndex.h"

#include "engine/suffixes/InducedSort.h"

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
    // Each start's rank and the start ranked just before it, side by side so
    // that one scattered write places both; then a pass in text order, where
    // the common prefix with that start shrinks by at most one from one
    // position to the next (Kasai), reads them in order.
    constexpr std::uint32_t None = ~std::uint32_t{0};
    struct Placed {
        std::uint32_t rank;
        std::uint32_t previous;  // start ranked just before; None for rank 0
    };
    std::vector<Placed, UnsetBulkAllocator<Placed>> placed(n);
    placed[order_[0]] = {0, None};
    for (std::size_t k = 1; k < n; ++k)
        placed[order_[k]] = {static_cast<std::uint32_t>(k), order_[k - 1]};
    std::size_t common = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Placed at = placed[i];
        rank_[i] = at.rank;
        if (at.previous == None) {
            lcp_[at.rank] = 0;
            common = 0;
            continue;
        }
        const std::size_t j = at.previous;
        while (i + common < n && j + common < n && text[i + common] == text[j + common])
            ++common;
        lcp_[at.rank] = static_cast<std::uint32_t>(common);
        if (common > 0)
            --common;
    }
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
