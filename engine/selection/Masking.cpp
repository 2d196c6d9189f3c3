#include "engine/selection/Masking.h"

#include <algorithm>
#include <functional>
#include <string>

namespace Engine {

namespace {
constexpr char16_t Star = u'*';
// Building the index costs some tens of nanoseconds a character, looking at
// a character about one.
constexpr std::size_t LookingBudgetPerCharacter = 16;
constexpr std::size_t LookingBudgetAtLeast = 4096;
}

Masking::Masking(std::u16string_view prepared)
    : prepared_(prepared), work_(prepared), starsBefore_(prepared.size() + 1),
      lookingBudget_(LookingBudgetPerCharacter * prepared.size() + LookingBudgetAtLeast)
{
    starsBefore_[0] = 0;
    for (std::size_t k = 0; k < prepared.size(); ++k)
        starsBefore_[k + 1] = starsBefore_[k] + (prepared[k] == Star ? 1 : 0);
    nonStars_ = prepared.size() - starsBefore_[prepared.size()];
}

Masking::Masking(std::u16string_view prepared, std::unique_ptr<SuffixIndex> index,
                 std::optional<std::size_t> lookingBudget)
    : Masking(prepared)
{
    index_ = std::move(index);
    if (lookingBudget)
        lookingBudget_ = *lookingBudget;
}

const SuffixIndex& Masking::Index()
{
    if (!index_)
        index_ = std::make_unique<SuffixIndex>(prepared_);
    return *index_;
}

std::size_t Masking::StarsInWork(std::size_t begin, std::size_t end) const
{
    auto prefix = [&](std::size_t k) {
        std::size_t sum = 0;
        for (; k > 0; k -= k & (~k + 1))
            sum += starTree_[k];
        return sum;
    };
    return prefix(end) - prefix(begin);
}

void Masking::Overwrite(std::size_t at, std::size_t length)
{
    for (std::size_t k = at; k < at + length; ++k) {
        if (work_[k] == Star)
            continue;
        work_[k] = Star;
        --nonStars_;
        for (std::size_t node = k + 1; node < starTree_.size(); node += node & (~node + 1))
            ++starTree_[node];
    }
}

void Masking::CountStarsInWork()
{
    // Each node adds itself to the one above it: O(n), once.
    starTree_.assign(work_.size() + 1, 0);
    for (std::size_t node = 1; node < starTree_.size(); ++node) {
        starTree_[node] += work_[node - 1] == Star ? 1 : 0;
        const std::size_t above = node + (node & (~node + 1));
        if (above < starTree_.size())
            starTree_[above] += starTree_[node];
    }
}

bool Masking::Mask(std::size_t begin, std::size_t length)
{
    if (length == 0)
        return false;  // no key length above 0.5 cuts an empty pattern
    const std::size_t stars = starsBefore_[begin + length] - starsBefore_[begin];
    if (stars == 0)
        return MaskStarFree(begin, length);
    if (stars == length)
        return MaskAllStars(length);
    return MaskMixed(prepared_.substr(begin, length));
}

bool Masking::MaskStarFree(std::size_t begin, std::size_t length)
{
    // Masking writes only "*", so a pattern without one occurs in the work
    // string exactly where it occurs in the prepared data with no "*" yet over
    // it; and searching again from the start after an overwrite finds the next
    // such occurrence past the stretch just masked.
    if (nonStars_ < length)
        return false;
    if (index_)
        return MaskStarFreeByIndex(begin, length);
    const std::u16string_view pattern = prepared_.substr(begin, length);
    found_.clear();
    for (std::size_t from = 0;;) {
        const std::optional<std::size_t> at = Scan(work_, pattern, from);
        if (!at)
            return MaskStarFreeByIndex(begin, length);  // nothing overwritten yet
        if (*at == npos)
            break;
        found_.push_back(*at);
        from = *at + length;
    }
    for (const std::size_t at : found_)
        Overwrite(at, length);
    return !found_.empty();
}

std::optional<std::size_t> Masking::Scan(std::u16string_view text, std::u16string_view pattern, std::size_t from)
{
    using Traits = std::char_traits<char16_t>;
    const std::size_t length = pattern.size();
    while (from + length <= text.size()) {
        // Skipping to the pattern's first character costs what it passes.
        const std::size_t last = text.size() - length + 1;
        const char16_t* next = Traits::find(text.data() + from, last - from, pattern[0]);
        const std::size_t at = next ? static_cast<std::size_t>(next - text.data()) : last;
        std::size_t k = 1;
        if (next)
            while (k < length && text[at + k] == pattern[k])
                ++k;
        const std::size_t spent = at - from + k;
        if (spent > lookingBudget_) {
            lookingBudget_ = 0;
            return std::nullopt;
        }
        lookingBudget_ -= spent;
        if (!next)
            break;
        if (k == length)
            return at;
        from = at + 1;
    }
    return npos;
}

bool Masking::MaskStarFreeByIndex(std::size_t begin, std::size_t length)
{
    if (starTree_.empty())
        CountStarsInWork();
    found_.clear();
    Index().ForEachOccurrence(begin, length, [&](std::size_t at) {
        if (work_[at] != Star && work_[at + length - 1] != Star && StarsInWork(at, at + length) == 0)
            found_.push_back(at);
    });
    if (found_.empty())
        return false;
    std::sort(found_.begin(), found_.end());
    std::size_t free = 0;  // the first position the previous overwrite left alone
    for (const std::size_t at : found_)
        if (at >= free) {
            Overwrite(at, length);
            free = at + length;
        }
    return true;
}

bool Masking::MaskAllStars(std::size_t length) const
{
    std::size_t run = 0;
    for (const char16_t c : work_) {
        run = c == Star ? run + 1 : 0;
        if (run == length)
            return true;
    }
    return false;
}

bool Masking::MaskMixed(std::u16string_view pattern)
{
    // An overwrite may make new occurrences, but only ones that overlap it,
    // so the next search may start just far enough back to overlap it.
    const std::size_t patternNonStars =
        static_cast<std::size_t>(std::count_if(pattern.begin(), pattern.end(), [](char16_t c) { return c != Star; }));
    const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
    bool masked = false;
    std::size_t from = 0;
    while (nonStars_ >= patternNonStars) {
        const auto hit = std::search(work_.cbegin() + static_cast<std::ptrdiff_t>(from), work_.cend(), searcher);
        if (hit == work_.cend())
            break;
        const std::size_t at = static_cast<std::size_t>(hit - work_.cbegin());
        Overwrite(at, pattern.size());
        masked = true;
        from = at + 1 > pattern.size() ? at + 1 - pattern.size() : 0;
    }
    return masked;
}

std::uint64_t Masking::FirstPosition(std::u16string_view pattern)
{
    if (pattern.empty())
        return 1;
    std::optional<std::size_t> looked;
    if (!index_)
        looked = Scan(prepared_, pattern, 0);
    const std::size_t at = looked ? *looked : Index().Find(pattern);
    return at == npos ? 0 : at + 1;
}

}  // namespace Engine
