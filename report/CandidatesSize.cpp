#include "report/CandidatesSize.h"

#include "report/Encoding.h"

#include <algorithm>
#include <new>
#include <vector>

namespace Report {

namespace {

constexpr std::string_view TextCaption = "Patterns:\n";  // and "\n" after the entries
constexpr std::string_view JsonEmpty = "  \"patterns\": [],\n";
constexpr std::string_view JsonOpen = "  \"patterns\": [\n";
constexpr std::string_view JsonClose = "  ],\n";
// Four spaces, the quotes, and ",\n" (the last entry has no comma).
constexpr std::uint64_t JsonPerEntry = 8;

// The section around entries whose contents take `contentBytes` in all.
SectionSize Framed(std::uint64_t entries, std::uint64_t contentBytes, Format format, bool exact)
{
    SectionSize size{entries, 0, exact};
    if (format == Format::Text) {
        size.bytes = TextCaption.size() + contentBytes + entries + 1;
    } else if (entries == 0) {
        size.bytes = JsonEmpty.size();
    } else {
        size.bytes = JsonOpen.size() + contentBytes + entries * JsonPerEntry - 1 + JsonClose.size();
    }
    return size;
}

// Whether `grid` is the grid of a whole key length K as MakeCandidateGrid
// makes it: start i at i K taking the n - i lengths K, 2K, ... nK for n
// codes. Looks at its ends and sizes only.
bool Regular(const Engine::CandidateGrid& grid, std::uint32_t& K)
{
    const std::uint64_t n = grid.starts.size();
    if (!grid.whole || n == 0 || grid.lengths.size() != n || grid.counts.size() != n || grid.lengths[0] == 0)
        return false;
    K = grid.lengths[0];
    return grid.total == n * (n + 1) / 2 && grid.codes == n && grid.starts[0] == 0 &&
           grid.starts[n - 1] == (n - 1) * K && grid.lengths[n - 1] == n * K && grid.counts[0] == n &&
           grid.counts[n - 1] == 1;
}

// Whether `c` is written as one byte as it stands, in `json` or in text.
bool IsPlain(char16_t c, bool json)
{
    return c < 0x80 && (!json || (c >= 0x20 && c != u'"' && c != u'\\'));
}

// UnitBytes, with the common case of a character of two or three bytes
// (no escape, no surrogate) at hand.
unsigned Bytes(std::u16string_view text, std::size_t t, bool json)
{
    const char16_t c = text[t];
    if (c >= 0x80 && (c < 0xD800 || c > 0xDFFF))
        return c < 0x800 ? 2 : 3;
    return UnitBytes(text, t, json);
}

// What the characters that are not one plain byte add beyond one byte, for
// n codes of a whole key length K: a unit of code q is covered by the
// (q + 1)(n - q) runs of codes that start at or before it and end after it;
// a pair cut at the start of code q is cut by the n - q candidates that
// start there and by the q that end there. Units after the last code are in
// no candidate.
std::uint64_t WholeExtras(std::u16string_view prepared, std::uint64_t n, std::uint64_t K, bool json)
{
    std::uint64_t extra = 0;
    const std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(prepared.size(), n * K));
    std::uint64_t q = 0, within = 0;
    for (std::size_t t = 0; t < end; ++t, ++within) {
        if (within == K) {
            ++q;
            within = 0;
        }
        if (IsPlain(prepared[t], json))
            continue;
        extra += (Bytes(prepared, t, json) - 1) * (q + 1) * (n - q);
        if (within == 0 && CutsPair(prepared, t))
            extra += n;
    }
    // After the last code: the n candidates that end there.
    if (CutsPair(prepared, end))
        extra += n;
    return extra;
}

// Any grid: a pass over the starts, with the count of lengths up to each
// distance looked up.
class GridCoverage {
public:
    GridCoverage(const Engine::CandidateGrid& grid, std::size_t textLength) : grid_(grid), upTo_(textLength + 1, 0)
    {
        // upTo_[d]: how many lengths are d or less.
        std::size_t j = 0;
        for (std::size_t d = 0; d < upTo_.size(); ++d) {
            while (j < grid.lengths.size() && grid.lengths[j] <= d)
                ++j;
            upTo_[d] = j;
        }
    }
    std::uint64_t Covering(std::size_t t) const
    {
        std::uint64_t covering = 0;
        for (std::size_t i = 0; i < grid_.starts.size() && grid_.starts[i] <= t; ++i)
            covering += grid_.counts[i] - Ending(i, t - grid_.starts[i]);
        return covering;
    }
    std::uint64_t StartingAt(std::size_t p) const
    {
        std::uint64_t starting = 0;
        for (std::size_t i = 0; i < grid_.starts.size(); ++i)
            if (grid_.starts[i] == p)
                starting += grid_.counts[i];
        return starting;
    }
    std::uint64_t EndingBefore(std::size_t p) const
    {
        std::uint64_t ending = 0;
        for (std::size_t i = 0; i < grid_.starts.size() && grid_.starts[i] < p; ++i)
            ending += Ending(i, p - grid_.starts[i]) - Ending(i, p - grid_.starts[i] - 1);
        return ending;
    }
    // The steps each of the three takes.
    std::uint64_t Cost() const { return grid_.starts.size(); }

private:
    // How many candidates of start i are `d` long or shorter.
    std::uint64_t Ending(std::size_t i, std::size_t d) const
    {
        const std::uint64_t lengths = d < upTo_.size() ? upTo_[d] : grid_.lengths.size();
        return std::min<std::uint64_t>(grid_.counts[i], lengths);
    }

    const Engine::CandidateGrid& grid_;
    std::vector<std::uint32_t> upTo_;
};

}  // namespace

SectionSize CandidatesSectionSize(std::u16string_view prepared, const Engine::CandidateGrid& grid, Format format,
                                  std::uint64_t work)
{
    const bool json = format == Format::Json;
    if (grid.total == 0)
        return Framed(0, 0, format, true);
    // A whole key length: the n - m + 1 runs of m codes, m K characters
    // each, add up to K n(n+1)(n+2)/6 characters.
    if (std::uint32_t K = 0; Regular(grid, K)) {
        const std::uint64_t n = grid.starts.size();
        const std::uint64_t characters = K * (n * (n + 1) / 2 * (n + 2) / 3);
        return Framed(grid.total, characters + WholeExtras(prepared, n, K, json), format, true);
    }
    // One byte a character: each length times the starts that take it. The
    // counts do not increase, so the starts taking length j are a prefix.
    std::uint64_t bytes = 0;
    std::size_t taking = grid.counts.size();
    for (std::size_t j = 0; j < grid.lengths.size(); ++j) {
        while (taking > 0 && grid.counts[taking - 1] <= j)
            --taking;
        bytes += std::uint64_t{grid.lengths[j]} * taking;
    }

    // What a character adds beyond its one byte, for every candidate
    // covering it, and what a cut pair adds for every candidate it cuts.
    try {
        const GridCoverage coverage(grid, prepared.size());
        std::uint64_t spent = 0;
        for (std::size_t t = 0; t < prepared.size(); ++t) {
            // Most characters are one plain byte, and cut no pair.
            if (IsPlain(prepared[t], json))
                continue;
            const unsigned unit = Bytes(prepared, t, json);
            const bool cut = CutsPair(prepared, t);
            spent += coverage.Cost();
            if (spent > work)
                return Framed(grid.total, bytes, format, false);
            if (unit > 1)
                bytes += (unit - 1) * coverage.Covering(t);
            if (cut)
                bytes += coverage.StartingAt(t) + coverage.EndingBefore(t);
        }
    } catch (const std::bad_alloc&) {
        return Framed(grid.total, bytes, format, false);
    }
    return Framed(grid.total, bytes, format, true);
}

SectionSize ListSectionSize(const Engine::ResultList& list, Format format, std::uint64_t most)
{
    const bool json = format == Format::Json;
    const std::uint64_t entries = list.ListCount();
    const std::uint64_t counted = std::min(entries, most);
    std::uint64_t bytes = 0;
    for (std::uint64_t k = 0; k < counted; ++k) {
        const std::u16string_view entry = list.List(static_cast<std::size_t>(k));
        bytes += json ? JsonStringSize(entry) - 2 : Utf8Size(entry);
    }
    return Framed(entries, bytes, format, counted == entries);
}

SectionSize PatternsSectionSize(const Engine::ResultList& patterns, Format format, std::uint64_t most)
{
    const Engine::ResultList::CandidateSource source = patterns.OnlyCandidates();
    if (source.grid && source.prepared)
        return CandidatesSectionSize(*source.prepared, *source.grid, format);
    return ListSectionSize(patterns, format, most);
}

}  // namespace Report
