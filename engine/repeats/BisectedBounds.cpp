#include "engine/repeats/BisectedBounds.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace Engine {

namespace {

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
    BoundSearch(const RankedStarts& order, const CandidateGrid& grid)
        : order_(order), grid_(grid), least_(order.common), place_(order.byRank.size())
    {
        for (std::size_t k = 0; k < order.byRank.size(); ++k)
            place_[order.byRank[k]] = static_cast<std::uint32_t>(k);
    }

    enum class Side { Before, After };

    // The bound of every start i for which wanted(i) holds, into bound[i].
    template <typename Wanted>
    void Bounds(Side side, Wanted wanted, std::vector<std::uint32_t>& bound) const
    {
        const std::size_t n = place_.size();
        LeastEntered entered(n);
        for (std::size_t step = 0; step < n; ++step) {
            const std::size_t i = side == Side::Before ? step : n - 1 - step;
            if (wanted(i))
                bound[i] = Longest(i, entered, side);
            entered.Enter(place_[i], static_cast<std::uint32_t>(i));
        }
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

    const RankedStarts& order_;
    const CandidateGrid& grid_;
    RangeMinimum least_;
    std::vector<std::uint32_t> place_;  // rank of each start
};

}  // namespace

RepeatBounds SearchRepeatBounds(std::u16string_view prepared, const CandidateGrid& grid, double keyLength,
                                const SuffixIndex* characters)
{
    const std::size_t n = grid.starts.size();
    if (n == 0)
        return {};
    const RankedStarts order = OrderStarts(prepared, grid, keyLength, characters);
    const BoundSearch search(order, grid);
    RepeatBounds bounds{std::vector<std::uint32_t>(n, 0), std::vector<std::uint32_t>(n, 0)};
    auto every = [](std::size_t) { return true; };
    search.Bounds(BoundSearch::Side::Before, every, bounds.before);
    search.Bounds(BoundSearch::Side::After, every, bounds.after);
    return bounds;
}

void SearchAfterBounds(const RankedStarts& order, const CandidateGrid& grid, std::span<const std::uint32_t> which,
                       std::vector<std::uint32_t>& after)
{
    if (which.empty())
        return;
    std::vector<bool> wanted(after.size(), false);
    for (const std::uint32_t i : which)
        wanted[i] = true;
    const BoundSearch search(order, grid);
    search.Bounds(BoundSearch::Side::After, [&](std::size_t i) { return static_cast<bool>(wanted[i]); }, after);
}

}  // namespace Engine
