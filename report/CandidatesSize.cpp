#include "report/CandidatesSize.h"

#include "report/Encoding.h"

#include <algorithm>
#include <memory>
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

// Whether `grid` is the grid of a whole key length K as its loops make it:
// start i at i K taking the n - i lengths K, 2K, ... for n codes.
bool Regular(const Engine::CandidateGrid& grid, std::uint32_t& K)
{
    const std::size_t n = grid.starts.size();
    if (!grid.whole || n == 0 || grid.lengths.size() != n || grid.lengths[0] == 0)
        return false;
    K = grid.lengths[0];
    for (std::size_t i = 0; i < n; ++i)
        if (grid.starts[i] != i * std::uint64_t{K} || grid.counts[i] != n - i ||
            grid.lengths[i] != (i + 1) * std::uint64_t{K})
            return false;
    return true;
}

// How many candidates cover a unit, start at a position, or end before one.
class Coverage {
public:
    virtual ~Coverage() = default;
    virtual std::uint64_t Covering(std::size_t t) const = 0;
    virtual std::uint64_t StartingAt(std::size_t p) const = 0;
    virtual std::uint64_t EndingBefore(std::size_t p) const = 0;
    // The steps each of the three takes.
    virtual std::uint64_t Cost() const = 0;
};

// A whole key length: code q = t / K is covered by the (q + 1)(n - q) runs of
// codes that start at or before it and end after it.
class WholeCoverage : public Coverage {
public:
    WholeCoverage(std::uint64_t n, std::uint64_t K) : n_(n), K_(K) {}
    std::uint64_t Covering(std::size_t t) const override
    {
        const std::uint64_t q = t / K_;
        return q < n_ ? (q + 1) * (n_ - q) : 0;
    }
    std::uint64_t StartingAt(std::size_t p) const override
    {
        return p % K_ == 0 && p / K_ < n_ ? n_ - p / K_ : 0;
    }
    std::uint64_t EndingBefore(std::size_t p) const override
    {
        return p % K_ == 0 && p > 0 && p / K_ <= n_ ? p / K_ : 0;
    }
    std::uint64_t Cost() const override { return 1; }

private:
    std::uint64_t n_, K_;
};

// Any grid: a pass over the starts, with the count of lengths up to each
// distance looked up.
class GridCoverage : public Coverage {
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
    std::uint64_t Covering(std::size_t t) const override
    {
        std::uint64_t covering = 0;
        for (std::size_t i = 0; i < grid_.starts.size() && grid_.starts[i] <= t; ++i)
            covering += grid_.counts[i] - Ending(i, t - grid_.starts[i]);
        return covering;
    }
    std::uint64_t StartingAt(std::size_t p) const override
    {
        std::uint64_t starting = 0;
        for (std::size_t i = 0; i < grid_.starts.size(); ++i)
            if (grid_.starts[i] == p)
                starting += grid_.counts[i];
        return starting;
    }
    std::uint64_t EndingBefore(std::size_t p) const override
    {
        std::uint64_t ending = 0;
        for (std::size_t i = 0; i < grid_.starts.size() && grid_.starts[i] < p; ++i)
            ending += Ending(i, p - grid_.starts[i]) - Ending(i, p - grid_.starts[i] - 1);
        return ending;
    }
    std::uint64_t Cost() const override { return grid_.starts.size(); }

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
    // One byte a character: each length times the starts that take it. The
    // counts do not increase, so the starts taking length j are a prefix.
    std::uint64_t bytes = 0;
    std::size_t taking = grid.counts.size();
    for (std::size_t j = 0; j < grid.lengths.size(); ++j) {
        while (taking > 0 && grid.counts[taking - 1] <= j)
            --taking;
        bytes += std::uint64_t{grid.lengths[j]} * taking;
    }
    if (grid.total == 0)
        return Framed(0, 0, format, true);

    // What a character adds beyond its one byte, for every candidate
    // covering it, and what a cut pair adds for every candidate it cuts.
    std::uint32_t K = 0;
    const bool whole = Regular(grid, K);
    try {
        std::unique_ptr<Coverage> coverage;
        if (whole)
            coverage = std::make_unique<WholeCoverage>(grid.starts.size(), K);
        else
            coverage = std::make_unique<GridCoverage>(grid, prepared.size());
        std::uint64_t spent = 0;
        for (std::size_t t = 0; t < prepared.size(); ++t) {
            const unsigned unit = UnitBytes(prepared, t, json);
            const bool cut = CutsPair(prepared, t);
            if (unit == 1 && !cut)
                continue;
            spent += coverage->Cost();
            if (spent > work)
                return Framed(grid.total, bytes, format, false);
            if (unit > 1)
                bytes += (unit - 1) * coverage->Covering(t);
            if (cut)
                bytes += coverage->StartingAt(t) + coverage->EndingBefore(t);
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
