#include "RepeatSearch.h"

#include "SuffixIndex.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace Engine {

namespace {

// The starts in suffix order with the common prefix (in characters) of each
// with the one ranked just before it.
struct SuffixOrder {
    std::vector<std::uint32_t> byRank;  // start indexes, lowest suffix first
    std::vector<std::uint32_t> common;  // common[k]: starts ranked k - 1 and k; common[0] = 0
};

// Whole key length: every start is a code boundary and every candidate a run
// of whole codes, so the suffixes of the code ids order the starts, and a
// common prefix of c codes is c·K characters. It never runs past the last
// code, so it never exceeds what the later start takes.
SuffixOrder OrderOverCodes(std::u16string_view prepared, std::size_t n, std::size_t K)
{
    std::vector<std::uint32_t> ids(n);
    {
        std::unordered_map<std::u16string_view, std::uint32_t> idOf;
        idOf.reserve(n);
        for (std::size_t c = 0; c < n; ++c)
            ids[c] = idOf.try_emplace(prepared.substr(c * K, K), static_cast<std::uint32_t>(idOf.size()))
                         .first->second;
    }
    const SuffixIndex index(ids);
    SuffixOrder order;
    order.byRank.resize(n);
    order.common.resize(n, 0);
    for (std::size_t c = 0; c < n; ++c)
        order.byRank[index.RankOf(c)] = static_cast<std::uint32_t>(c);
    for (std::size_t k = 1; k < n; ++k)
        order.common[k] = static_cast<std::uint32_t>(index.CommonWithPrevious(k) * K);
    return order;
}

// Any other key length: starts lie at uneven distances (two may even round to
// the same position), so rank the suffixes of the characters.
SuffixOrder OrderOverCharacters(std::u16string_view prepared, const CandidateGrid& grid, const SuffixIndex& index)
{
    const std::size_t n = grid.starts.size();
    SuffixOrder order;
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

// The least of common[low + 1 .. high] in O(1): the common prefix of the
// starts ranked low and high.
class RangeMinimum {
public:
    explicit RangeMinimum(const std::vector<std::uint32_t>& values) : levels_{values}
    {
        for (std::size_t width = 2; width <= values.size(); width *= 2) {
            const auto& half = levels_.back();
            std::vector<std::uint32_t> level(values.size() - width + 1);
            for (std::size_t k = 0; k + width <= values.size(); ++k)
                level[k] = std::min(half[k], half[k + width / 2]);
            levels_.push_back(std::move(level));
        }
    }
    // low < high.
    std::uint32_t Between(std::size_t low, std::size_t high) const
    {
        ++low;
        ++high;
        const std::size_t level = static_cast<std::size_t>(std::bit_width(high - low)) - 1;
        return std::min(levels_[level][low], levels_[level][high - (std::size_t{1} << level)]);
    }

private:
    std::vector<std::vector<std::uint32_t>> levels_;
};

// The least start index among the ranks entered so far, over any rank range.
class LeastEntered {
public:
    static constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();
    explicit LeastEntered(std::size_t size) : size_(size), tree_(2 * size, None) {}
    void Enter(std::size_t rank, std::uint32_t index)
    {
        for (std::size_t k = rank + size_; k > 0; k /= 2)
            tree_[k] = std::min(tree_[k], index);
    }
    // Over ranks low..high, both included.
    std::uint32_t Over(std::size_t low, std::size_t high) const
    {
        std::uint32_t least = None;
        for (std::size_t l = low + size_, r = high + size_ + 1; l < r; l /= 2, r /= 2) {
            if (l & 1)
                least = std::min(least, tree_[l++]);
            if (r & 1)
                least = std::min(least, tree_[--r]);
        }
        return least;
    }

private:
    std::size_t size_;
    std::vector<std::uint32_t> tree_;
};

// For each start, the longest t such that some start entered before it shares
// t characters with it and, for `after`, also takes a candidate of length t.
// Entering starts in index order answers `before`, in reverse order `after`.
// Whether any entered start shares t characters and takes length t shrinks as
// t grows, so each answer is a binary search over t; for a given t the starts
// sharing t characters form one range of ranks, and its least entered index
// is the start with the longest candidates (later starts take fewer).
class BoundSearch {
public:
    BoundSearch(const SuffixOrder& order, const CandidateGrid& grid)
        : order_(order), grid_(grid), least_(order.common), place_(order.byRank.size())
    {
        for (std::size_t k = 0; k < order.byRank.size(); ++k)
            place_[order.byRank[k]] = static_cast<std::uint32_t>(k);
    }

    enum class Side { Before, After };

    std::vector<std::uint32_t> Bounds(Side side) const
    {
        const std::size_t n = place_.size();
        std::vector<std::uint32_t> bound(n, 0);
        LeastEntered entered(n);
        for (std::size_t step = 0; step < n; ++step) {
            const std::size_t i = side == Side::Before ? step : n - 1 - step;
            bound[i] = Longest(i, entered, side);
            entered.Enter(place_[i], static_cast<std::uint32_t>(i));
        }
        return bound;
    }

private:
    std::uint32_t Longest(std::size_t i, const LeastEntered& entered, Side side) const
    {
        const std::size_t n = place_.size();
        const std::size_t rank = place_[i];
        // No other start shares more than the nearer of its two neighbours in rank.
        std::uint32_t high = 0;
        if (rank > 0)
            high = std::max(high, order_.common[rank]);
        if (rank + 1 < n)
            high = std::max(high, order_.common[rank + 1]);
        std::uint32_t low = 0;
        if (!Reaches(rank, 0, entered, side))
            return 0;
        while (low < high) {
            const std::uint32_t mid = low + (high - low + 1) / 2;
            if (Reaches(rank, mid, entered, side))
                low = mid;
            else
                high = mid - 1;
        }
        return low;
    }

    // Whether an entered start shares `shared` characters with the start at
    // `rank` (and, after it, takes a candidate that long).
    bool Reaches(std::size_t rank, std::uint32_t shared, const LeastEntered& entered, Side side) const
    {
        const std::size_t n = place_.size();
        std::size_t first = rank, last = rank;
        // Widen while the common prefix still holds: binary search on the ranks.
        for (std::size_t step = std::bit_floor(n); step > 0; step /= 2) {
            if (first >= step && least_.Between(first - step, rank) >= shared)
                first -= step;
            if (last + step < n && least_.Between(rank, last + step) >= shared)
                last += step;
        }
        const std::uint32_t found = entered.Over(first, last);
        if (found == LeastEntered::None)
            return false;
        return side == Side::Before || grid_.MaxLength(found) >= shared;
    }

    const SuffixOrder& order_;
    const CandidateGrid& grid_;
    RangeMinimum least_;
    std::vector<std::uint32_t> place_;  // rank of each start
};

}  // namespace

RepeatBounds FindRepeatBounds(std::u16string_view prepared, const CandidateGrid& grid, double keyLength,
                              const SuffixIndex* characters)
{
    const std::size_t n = grid.starts.size();
    if (n == 0)
        return {};
    if (!grid.whole && (characters == nullptr || characters->Size() != prepared.size()))
        throw std::invalid_argument("a key length that is not whole needs the suffix index of the data");
    const SuffixOrder order = grid.whole ? OrderOverCodes(prepared, n, static_cast<std::size_t>(keyLength))
                                         : OrderOverCharacters(prepared, grid, *characters);
    const BoundSearch search(order, grid);
    return {search.Bounds(BoundSearch::Side::Before), search.Bounds(BoundSearch::Side::After)};
}

RepeatingCandidates::RepeatingCandidates(const CandidateGrid& grid, const RepeatBounds& bounds)
    : grid_(grid), bounds_(bounds), repeated_(grid.lengths.size() + 1, 0)
{
    const auto& lengths = grid.lengths;
    for (std::size_t j = 0; j < lengths.size(); ++j) {
        repeated_[j + 1] = repeated_[j] + (SameAsPrevious(j) ? 1 : 0);
        if (j + 1 < lengths.size() && lengths[j + 1] == lengths[j] && !SameAsPrevious(j))
            twins_.push_back(static_cast<std::uint32_t>(j));
    }
}

RepeatingCandidates::Span RepeatingCandidates::SpanOf(std::size_t i) const
{
    const auto begin = grid_.lengths.begin();
    const auto end = begin + grid_.counts[i];
    Span span{};
    span.count = grid_.counts[i];
    span.first = static_cast<std::size_t>(std::upper_bound(begin, end, bounds_.before[i]) - begin);
    span.last = static_cast<std::size_t>(std::upper_bound(begin, end, bounds_.after[i]) - begin);
    span.twinsFrom = std::max(span.first, span.last);
    span.last = std::max(span.first, span.last);
    return span;
}

std::uint64_t RepeatingCandidates::Count() const
{
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < grid_.starts.size(); ++i) {
        const Span span = SpanOf(i);
        total += (span.last - span.first) - (repeated_[span.last] - repeated_[span.first]);
        // Twins t with twinsFrom <= t and t + 1 < count.
        const auto from = std::lower_bound(twins_.begin(), twins_.end(), span.twinsFrom);
        const auto to = span.count == 0 ? from
                                        : std::lower_bound(from, twins_.end(), static_cast<std::uint32_t>(span.count - 1));
        total += static_cast<std::uint64_t>(to - from);
    }
    return total;
}

}  // namespace Engine
