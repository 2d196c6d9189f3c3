#include "engine/repeats/PatternFacts.h"

#include "engine/Engine.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

PatternFacts::PatternFacts(std::shared_ptr<const std::u16string> prepared, std::shared_ptr<const CandidateGrid> grid,
                           const RankedStarts* startOrder)
    : prepared_(std::move(prepared)), grid_(std::move(grid))
{
    if (!prepared_ || !grid_)
        throw std::invalid_argument("pattern facts need the prepared data and its grid");
    OrderStarts(startOrder);
}

PatternFacts::PatternFacts(std::u16string_view dataText, double keyLength)
    : prepared_(std::make_shared<const std::u16string>(PrepareData(dataText))),
      grid_(std::make_shared<const CandidateGrid>(MakeCandidateGrid(prepared_->size(), keyLength)))
{
    const StartOrder starts = OrderRunStarts(*prepared_, *grid_);
    OrderStarts(&starts.order);
}

void PatternFacts::OrderStarts(const RankedStarts* startOrder)
{
    const CandidateGrid& grid = *grid_;
    const std::size_t n = grid.starts.size();
    if (n == 0)
        return;
    if (!startOrder || startOrder->byRank.size() != n)
        throw std::invalid_argument("pattern facts need the run's order of the starts");
    // A whole key length orders the starts by their codes: the text that
    // follows them counts up to the last whole code.
    end_ = grid.whole ? n * grid.lengths.front() : prepared_->size();
    order_ = startOrder->byRank;
}

std::u16string_view PatternFacts::Following(std::uint32_t start, std::size_t length) const
{
    const std::size_t at = grid_->starts[start];
    return std::u16string_view(*prepared_).substr(at, std::min(length, end_ - at));
}

std::size_t PatternFacts::PartitionPoint(std::u16string_view pattern, Passing passing) const
{
    // Every text between two in the order shares with the pattern at least
    // what the nearer of the two shares, so a comparison may skip that much.
    std::size_t low = 0, high = order_.size();
    std::size_t sharedLow = 0, sharedHigh = 0;  // with the texts just below low and at high
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const std::u16string_view text = Following(order_[middle], pattern.size());
        std::size_t k = std::min(sharedLow, sharedHigh);
        while (k < text.size() && k < pattern.size() && text[k] == pattern[k])
            ++k;
        const bool begins = k == pattern.size();
        const bool before = !begins && (k == text.size() || text[k] < pattern[k]);
        if (before || (begins && passing == Passing::BeforeOrEqual)) {
            low = middle + 1;
            sharedLow = k;
        } else {
            high = middle;
            sharedHigh = k;
        }
    }
    return low;
}

PatternPlaces PatternFacts::Places(std::u16string_view pattern) const
{
    PatternPlaces places;
    const CandidateGrid& grid = *grid_;
    const std::size_t length = pattern.size();
    if (length == 0 || !std::binary_search(grid.lengths.begin(), grid.lengths.end(), length))
        return places;
    const auto first = order_.begin() + static_cast<std::ptrdiff_t>(PartitionPoint(pattern, Passing::Before));
    const auto last = order_.begin() + static_cast<std::ptrdiff_t>(PartitionPoint(pattern, Passing::BeforeOrEqual));
    places.firstCode = grid.starts.size();
    for (auto at = first; at < last; ++at) {
        // Later starts take fewer lengths: this one must reach `length`.
        if (grid.MaxLength(*at) < length)
            continue;
        ++places.count;
        places.firstCode = std::min<std::size_t>(places.firstCode, *at);
    }
    if (places.count == 0)
        places.firstCode = 0;
    else
        places.firstPosition = grid.starts[places.firstCode];
    return places;
}

}  // namespace Engine
