#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace Engine {

// Which other starts a start is matched against: those with a lower index
// (earlier in the text) or those with a higher one.
enum class Side { Earlier, Later };

// One start's nearest starts on a side, in suffix order: the nearest ranked
// below it and the nearest ranked above it, each with the common prefix they
// share with it. No start on the side shares more with it than the greater
// of the two (common prefixes only shrink with distance in rank).
struct Nearest {
    static constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t start;
    std::uint32_t below, belowCommon;  // below is None (common 0) when there is none
    std::uint32_t above, aboveCommon;  // likewise
};

// Calls settle(Nearest) once for every start of a suffix order (byRank: start
// indexes by rank; common[k]: common prefix of ranks k - 1 and k), in no
// particular order. One pass with a stack of the starts whose nearest above
// is still unknown: O(n) time, O(n) memory at most. Throws only std::bad_alloc.
template <typename Settle>
void ForEachNearest(std::span<const std::uint32_t> byRank, std::span<const std::uint32_t> common, Side side,
                    Settle settle)
{
    struct Waiting {
        std::uint32_t start;
        std::uint32_t common;  // with the start below it on the stack, its nearest below
    };
    // a is on the side of b.
    auto onSide = [side](std::uint32_t a, std::uint32_t b) { return side == Side::Earlier ? a < b : a > b; };
    std::vector<Waiting> stack;
    const std::size_t n = byRank.size();
    for (std::size_t k = 0; k <= n; ++k) {
        const bool end = k == n;
        const std::uint32_t current = end ? Nearest::None : byRank[k];
        std::uint32_t shared = end || k == 0 ? 0 : common[k];  // with the start ranked just below
        while (!stack.empty() && (end || onSide(current, stack.back().start))) {
            const Waiting top = stack.back();
            stack.pop_back();
            settle(Nearest{top.start, stack.empty() ? Nearest::None : stack.back().start, top.common, current,
                           shared});
            shared = std::min(shared, top.common);
        }
        if (!end)
            stack.push_back({current, stack.empty() ? 0 : shared});
    }
}

}  // namespace Engine
