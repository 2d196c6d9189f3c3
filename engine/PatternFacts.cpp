#include "PatternFacts.h"

#include "Engine.h"

#include <algorithm>

namespace Engine {

PatternFacts::PatternFacts(std::u16string_view dataText, double keyLength)
    : prepared_(PrepareData(dataText)), grid_(MakeCandidateGrid(prepared_.size(), keyLength)), index_(prepared_)
{
}

PatternPlaces PatternFacts::Places(std::u16string_view pattern) const
{
    PatternPlaces places;
    const std::size_t length = pattern.size();
    if (length == 0 || !std::binary_search(grid_.lengths.begin(), grid_.lengths.end(), length))
        return places;
    const std::size_t found = index_.Find(pattern);
    if (found == SuffixIndex::npos)
        return places;
    places.firstCode = grid_.starts.size();
    index_.ForEachOccurrence(found, length, [&](std::size_t position) {
        // Rounding can put two starts on one offset, so look at all of them.
        const auto [from, to] = std::equal_range(grid_.starts.begin(), grid_.starts.end(), position);
        for (auto at = from; at != to; ++at) {
            const auto code = static_cast<std::size_t>(at - grid_.starts.begin());
            if (length > grid_.MaxLength(code))
                continue;
            ++places.count;
            if (code < places.firstCode) {
                places.firstCode = code;
                places.firstPosition = position;
            }
        }
    });
    if (places.count == 0)
        places.firstCode = 0;
    return places;
}

}  // namespace Engine
