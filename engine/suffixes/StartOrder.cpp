#include "engine/suffixes/StartOrder.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <stdexcept>
#include <unordered_map>

namespace Engine {

RankedStarts OrderOverCodes(std::u16string_view prepared, std::size_t n, std::size_t K)
{
    std::vector<std::uint32_t> ids(n);
    {
        std::vector<std::u16string_view> distinct;
        std::unordered_map<std::u16string_view, std::uint32_t> idOf;
        idOf.reserve(n);
        for (std::size_t c = 0; c < n; ++c) {
            const std::u16string_view code = prepared.substr(c * K, K);
            const auto [at, added] = idOf.try_emplace(code, static_cast<std::uint32_t>(distinct.size()));
            if (added)
                distinct.push_back(code);
            ids[c] = at->second;
        }
        // Numbered in the order of their text, codes order their sequences as
        // the characters would.
        std::vector<std::uint32_t> byText(distinct.size());
        std::iota(byText.begin(), byText.end(), 0u);
        std::sort(byText.begin(), byText.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return distinct[a] < distinct[b]; });
        std::vector<std::uint32_t> textRank(distinct.size());
        for (std::size_t k = 0; k < byText.size(); ++k)
            textRank[byText[k]] = static_cast<std::uint32_t>(k);
        for (std::uint32_t& id : ids)
            id = textRank[id];
    }
    const SuffixIndex index(ids);
    RankedStarts order;
    order.byRank.resize(n);
    order.common.resize(n);
    for (std::size_t c = 0; c < n; ++c)
        order.byRank[index.RankOf(c)] = static_cast<std::uint32_t>(c);
    order.common[0] = 0;
    for (std::size_t k = 1; k < n; ++k)
        order.common[k] = static_cast<std::uint32_t>(index.CommonWithPrevious(k) * K);
    return order;
}

RankedStarts OrderOverCharacters(std::u16string_view prepared, const CandidateGrid& grid, const SuffixIndex& index)
{
    const std::size_t n = grid.starts.size();
    RankedStarts order;
    order.byRank.resize(n);
    std::iota(order.byRank.begin(), order.byRank.end(), 0u);
    std::sort(order.byRank.begin(), order.byRank.end(), [&](std::uint32_t a, std::uint32_t b) {
        const std::size_t rankA = index.RankOf(grid.starts[a]), rankB = index.RankOf(grid.starts[b]);
        return rankA != rankB ? rankA < rankB : a < b;
    });
    order.common.assign(n, 0);
    // The ranks between neighbouring starts never overlap: O(L) in all.
    for (std::size_t k = 1; k < n; ++k) {
        const std::size_t from = grid.starts[order.byRank[k - 1]], to = grid.starts[order.byRank[k]];
        const std::size_t low = index.RankOf(from), high = index.RankOf(to);
        std::size_t common = prepared.size() - to;  // the same position: the whole suffix
        for (std::size_t r = low + 1; r <= high; ++r)
            common = std::min(common, index.CommonWithPrevious(r));
        order.common[k] = static_cast<std::uint32_t>(common);
    }
    return order;
}

namespace {

// Thrown inside OrderByComparing only, to leave the sort once its budget is spent.
struct OutOfComparisons {};

}  // namespace

std::optional<RankedStarts> OrderByComparing(std::u16string_view prepared, const CandidateGrid& grid,
                                            std::size_t maxCompared)
{
    const std::size_t n = grid.starts.size();
    std::size_t left = maxCompared;
    // The common prefix of the suffixes from two positions, paid for from the budget.
    auto common = [&](std::size_t a, std::size_t b) {
        const std::size_t most = prepared.size() - std::max(a, b);
        std::size_t k = 0;
        while (k < most && prepared[a + k] == prepared[b + k])
            ++k;
        if (k >= left)
            throw OutOfComparisons{};
        left -= k + 1;
        return k;
    };
    RankedStarts order;
    order.byRank.resize(n);
    std::iota(order.byRank.begin(), order.byRank.end(), 0u);
    order.common.assign(n, 0);
    try {
        std::sort(order.byRank.begin(), order.byRank.end(), [&](std::uint32_t a, std::uint32_t b) {
            const std::size_t from = grid.starts[a], to = grid.starts[b];
            if (from == to)
                return a < b;
            const std::size_t k = common(from, to);
            // A suffix that ends first is the lower one.
            if (from + k == prepared.size())
                return true;
            if (to + k == prepared.size())
                return false;
            return prepared[from + k] < prepared[to + k];
        });
        for (std::size_t k = 1; k < n; ++k) {
            const std::size_t from = grid.starts[order.byRank[k - 1]], to = grid.starts[order.byRank[k]];
            order.common[k] = static_cast<std::uint32_t>(from == to ? prepared.size() - to : common(from, to));
        }
    } catch (const OutOfComparisons&) {
        return std::nullopt;
    }
    return order;
}

StartOrder OrderOverCharacters(std::u16string_view prepared, const CandidateGrid& grid)
{
    // Sorting n starts takes about n·log2(n) comparisons, each of a few
    // characters on data that does not repeat at length. Worth a try when
    // that is at most one comparison per character of the data, several
    // times less work than indexing it even when each one misses the cache;
    // then allow as many characters as the data holds, so that long repeats
    // waste at most that before the index is built.
    const std::size_t n = grid.starts.size(), length = prepared.size();
    const std::size_t log2n = static_cast<std::size_t>(std::bit_width(n));
    StartOrder result;
    if (n * log2n <= length) {
        if (std::optional<RankedStarts> compared = OrderByComparing(prepared, grid, length)) {
            result.order = std::move(*compared);
            return result;
        }
    }
    result.index = std::make_unique<SuffixIndex>(prepared);
    result.order = OrderOverCharacters(prepared, grid, *result.index);
    return result;
}

StartOrder OrderRunStarts(std::u16string_view prepared, const CandidateGrid& grid)
{
    if (grid.starts.empty())
        return {};
    if (!grid.whole)
        return OrderOverCharacters(prepared, grid);
    StartOrder result;
    result.order = OrderOverCodes(prepared, grid.starts.size(), grid.lengths.front());
    return result;
}

RankedStarts OrderStarts(std::u16string_view prepared, const CandidateGrid& grid, double keyLength,
                        const SuffixIndex* characters)
{
    if (grid.whole)
        return OrderOverCodes(prepared, grid.starts.size(), static_cast<std::size_t>(keyLength));
    if (characters == nullptr || characters->Size() != prepared.size())
        throw std::invalid_argument("a key length that is not whole needs the suffix index of the data");
    return OrderOverCharacters(prepared, grid, *characters);
}

}  // namespace Engine
