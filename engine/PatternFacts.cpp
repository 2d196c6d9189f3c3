#include "PatternFacts.h"

#include "Engine.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace Engine {

PatternFacts::PatternFacts(std::shared_ptr<const std::u16string> prepared, std::shared_ptr<const CandidateGrid> grid,
                           const SuffixOrder* overCharacters)
    : prepared_(std::move(prepared)), grid_(std::move(grid))
{
    if (!prepared_ || !grid_)
        throw std::invalid_argument("pattern facts need the prepared data and its grid");
    OrderStarts(overCharacters);
}

PatternFacts::PatternFacts(std::u16string_view dataText, double keyLength)
    : prepared_(std::make_shared<const std::u16string>(PrepareData(dataText))),
      grid_(std::make_shared<const CandidateGrid>(MakeCandidateGrid(prepared_->size(), keyLength)))
{
    CharacterOrder order;
    if (!grid_->whole && !grid_->starts.empty())
        order = OrderOverCharacters(*prepared_, *grid_);
    OrderStarts(&order.order);
}

void PatternFacts::OrderStarts(const SuffixOrder* overCharacters)
{
    const CandidateGrid& grid = *grid_;
    const std::u16string_view text = *prepared_;
    const std::size_t n = grid.starts.size();
    if (n == 0)
        return;
    if (!grid.whole) {
        if (!overCharacters || overCharacters->byRank.size() != n)
            throw std::invalid_argument("a key length that is not whole needs the order of the starts over characters");
        end_ = text.size();
        order_ = overCharacters->byRank;
        return;
    }
    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0u);
    // A whole key length K: start i is code i, and every candidate a run of
    // whole codes. Codes numbered in the order of their text make the order
    // of the code sequences that of their characters.
    const std::size_t K = grid.lengths.front();
    end_ = n * K;
    auto code = [&](std::uint32_t c) { return text.substr(std::size_t{c} * K, K); };
    std::vector<std::uint32_t> byText(n);
    std::iota(byText.begin(), byText.end(), 0u);
    std::sort(byText.begin(), byText.end(), [&](std::uint32_t a, std::uint32_t b) { return code(a) < code(b); });
    std::vector<std::uint32_t> ids(n);
    std::uint32_t id = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (k > 0 && code(byText[k]) != code(byText[k - 1]))
            ++id;
        ids[byText[k]] = id;
    }
    byText = {};
    const SuffixIndex codes(ids);
    for (std::size_t c = 0; c < n; ++c)
        order_[codes.RankOf(c)] = static_cast<std::uint32_t>(c);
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
