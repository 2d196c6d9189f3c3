#include "engine/repeats/Repeats.h"

#include "engine/repeats/BisectedBounds.h"
#include "engine/repeats/NearestMatches.h"
#include "engine/suffixes/StartOrder.h"
#include "engine/suffixes/SuffixIndex.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace Engine {

RepeatBounds FindRepeatBounds(std::u16string_view prepared, const CandidateGrid& grid, double keyLength,
                              const SuffixIndex* characters)
{
    if (grid.starts.empty())
        return {};
    return FindRepeatBounds(OrderStarts(prepared, grid, keyLength, characters), grid);
}

RepeatBounds FindRepeatBounds(const RankedStarts& order, const CandidateGrid& grid)
{
    const std::size_t n = grid.starts.size();
    if (n == 0)
        return {};
    if (order.byRank.size() != n || order.common.size() != n)
        throw std::invalid_argument("the order is not of this grid's starts");
    RepeatBounds bounds{std::vector<std::uint32_t>(n), std::vector<std::uint32_t>(n)};

    // Earlier starts take every length this one takes: the longest match
    // with any of them is the bound.
    ForEachNearest(order.byRank, order.common, Side::Earlier, [&](const Nearest& nearest) {
        bounds.before[nearest.start] = std::max(nearest.belowCommon, nearest.aboveCommon);
    });

    if (grid.whole) {
        // A later start j takes n - j lengths, K to (n - j)·K, and its suffix
        // of code ids is n - j codes long, so no common prefix with it passes
        // its longest candidate: the cap never binds, and the longest match
        // is the bound here too.
        ForEachNearest(order.byRank, order.common, Side::Later, [&](const Nearest& nearest) {
            bounds.after[nearest.start] = std::max(nearest.belowCommon, nearest.aboveCommon);
        });
        return bounds;
    }

    // Otherwise a later start's cap may cut its match short, and a start
    // farther in rank but earlier in the text (so with longer candidates) may
    // give more. That can only happen where a nearest match was cut; those
    // few starts are searched in full.
    std::vector<std::uint32_t> cut;
    ForEachNearest(order.byRank, order.common, Side::Later, [&](const Nearest& nearest) {
        const std::uint32_t below =
            nearest.below == Nearest::None ? 0 : std::min(nearest.belowCommon, grid.MaxLength(nearest.below));
        const std::uint32_t above =
            nearest.above == Nearest::None ? 0 : std::min(nearest.aboveCommon, grid.MaxLength(nearest.above));
        const std::uint32_t best = std::max(below, above);
        bounds.after[nearest.start] = best;
        if (nearest.belowCommon > best || nearest.aboveCommon > best)
            cut.push_back(nearest.start);
    });
    SearchAfterBounds(order, grid, cut, bounds.after);
    return bounds;
}

RepeatingCandidates::RepeatingCandidates(const CandidateGrid& grid, const RepeatBounds& bounds)
    : grid_(grid), bounds_(bounds), equalToPreviousBefore_(grid.lengths.size() + 1, 0)
{
    const auto& lengths = grid.lengths;
    for (std::size_t j = 0; j < lengths.size(); ++j) {
        equalToPreviousBefore_[j + 1] = equalToPreviousBefore_[j] + (SameAsPrevious(j) ? 1 : 0);
        if (j + 1 < lengths.size() && lengths[j + 1] == lengths[j] && !SameAsPrevious(j))
            firstOfEqualPair_.push_back(static_cast<std::uint32_t>(j));
    }
}

RepeatingCandidates::Span RepeatingCandidates::SpanOf(std::size_t i) const
{
    const auto begin = grid_.lengths.begin();
    const auto end = begin + grid_.counts[i];
    Span span{};
    span.count = grid_.counts[i];
    if (grid_.whole) {
        // The lengths are K, 2K, 3K, …: the lengths up to b are b / K of them.
        const std::uint32_t K = grid_.lengths[0];
        span.first = std::min<std::size_t>(span.count, bounds_.before[i] / K);
        span.last = std::min<std::size_t>(span.count, bounds_.after[i] / K);
    } else {
        span.first = static_cast<std::size_t>(std::upper_bound(begin, end, bounds_.before[i]) - begin);
        span.last = static_cast<std::size_t>(std::upper_bound(begin, end, bounds_.after[i]) - begin);
    }
    span.pairsFrom = std::max(span.first, span.last);
    span.last = std::max(span.first, span.last);
    return span;
}

std::uint64_t RepeatingCandidates::Count() const
{
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < grid_.starts.size(); ++i) {
        const Span span = SpanOf(i);
        total += (span.last - span.first) - (equalToPreviousBefore_[span.last] - equalToPreviousBefore_[span.first]);
        // Pairs t with pairsFrom <= t and t + 1 < count.
        const auto from = std::lower_bound(firstOfEqualPair_.begin(), firstOfEqualPair_.end(), span.pairsFrom);
        const auto to = span.count == 0 ? from
                                        : std::lower_bound(from, firstOfEqualPair_.end(), static_cast<std::uint32_t>(span.count - 1));
        total += static_cast<std::uint64_t>(to - from);
    }
    return total;
}

}  // namespace Engine
