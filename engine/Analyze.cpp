#include "Engine.h"

#include "CandidateGrid.h"
#include "ExchangeOrder.h"
#include "Masking.h"
#include "RepeatSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

namespace {

// 1234567 as "1,234,567".
std::string Grouped(std::uint64_t value)
{
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0)
            grouped += ',';
        grouped += digits[k];
    }
    return grouped;
}

// The most codes whose candidates, n(n+1)/2 at a whole key length, stay
// within MaxCandidates.
constexpr std::uint64_t CodesWithinBound()
{
    std::uint64_t n = 0;
    while ((n + 1) * (n + 2) / 2 <= MaxCandidates)
        ++n;
    return n;
}

std::string TooLargeReason(std::uint64_t codes, std::uint64_t candidates, std::uint64_t bound)
{
    const std::uint64_t about = (CodesWithinBound() + 50) / 100 * 100;
    return "The data was not analysed: its " + Grouped(codes) + " codes give " + Grouped(candidates) +
           " candidate patterns, and one run lists at most " + Grouped(bound) + " (about " + Grouped(about) +
           " codes).";
}

std::string Megabytes(std::uint64_t bytes)
{
    return Grouped((bytes + 500'000) / 1'000'000) + " MB";
}

std::string TooLongReason(std::uint64_t characters)
{
    return "The data was not analysed: it holds " + Grouped(characters) +
           " characters without its spaces, and one run takes at most " + Grouped(MaxCharacters) + ".";
}

std::string TooMuchToKeepReason(std::uint64_t characters, std::uint64_t codes, std::uint64_t repeats,
                                std::uint64_t bytes, std::uint64_t bound)
{
    return "The data was not analysed: its " + Grouped(codes) + " codes (" + Grouped(characters) +
           " characters) give " + Grouped(repeats) + " repeating patterns, which need about " + Megabytes(bytes) +
           " while the run lasts, and one run keeps at most " + Megabytes(bound) + ".";
}

// The prepared data's length, counted on the text as typed: its characters
// other than spaces, and the "!" that PrepareData appends unless the text
// already ends in it.
std::uint64_t PreparedLength(std::u16string_view text)
{
    const auto spaces = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), u' '));
    const bool marked = !text.empty() && text.back() == u'!';
    return text.size() - spaces + (marked ? 0 : 1);
}

// Codes and candidates of a prepared data of `length` characters, from the
// lengths alone: n = floor((L - 1) / K) codes, start i takes n - i lengths,
// n(n+1)/2 in all. Exact for a whole key length; otherwise the real counters'
// rounding may move a start's count by one where (L - 1) / K is close to whole.
struct Extent {
    std::uint64_t codes = 0;
    std::uint64_t candidates = 0;
};

Extent CountCandidates(std::uint64_t length, double K)
{
    const double L = static_cast<double>(length);
    if (!(K > 0.5) || !(K <= L - 1.0))
        return {};  // as MakeCandidateGrid: no candidate
    Extent extent;
    extent.codes = static_cast<std::uint64_t>(std::floor((L - 1.0) / K));
    const std::uint64_t n = extent.codes;
    extent.candidates = n < (std::uint64_t{1} << 32) ? n * (n + 1) / 2 : std::numeric_limits<std::uint64_t>::max();
    return extent;
}

// Candidates into Patterns, by start and then by length. The list computes
// each entry from the grid, so it costs nothing per candidate.
void ListCandidates(const Controls& c, const SharedText& prepared, const CandidateGrid& grid)
{
    c.Patterns.SetCandidates(prepared, std::make_shared<const CandidateGrid>(grid));
    c.Patterns.Refresh();
}

// The repeat search marks every candidate in turn and lists a candidate when
// it is the first of two or more equal ones. The repeating candidates come
// start by start from the bounds, so the work follows the repeats, not the
// candidates; the marks in between go as ranges.
void ListRepeats(const Controls& c, const CandidateGrid& grid, const RepeatingCandidates& repeating)
{
    c.RpPatterns.Clear();
    std::size_t marked = 0;  // candidates marked so far
    std::size_t startsAt = 0;  // position of the current start's first candidate
    for (std::size_t i = 0; i < grid.starts.size(); ++i) {
        repeating.ForEach(i, [&](std::size_t j) {
            const std::size_t position = startsAt + j;
            c.Patterns.MarkEach(marked, position);
            marked = position + 1;
            c.RpPatterns.AddItem(c.Patterns, position);
            c.RpPatterns.Refresh();
            c.RpPatterns.Selected(c.RpPatterns.ListCount() - 1);
        });
        startsAt += grid.counts[i];
    }
    if (marked < grid.total)
        c.Patterns.MarkEach(marked, grid.total - 1);
}

void OrderByLength(ResultList& list)
{
    const std::size_t count = list.ListCount();
    if (count <= 1)
        return;
    std::vector<std::uint64_t> lengths(count);
    for (std::size_t k = 0; k < count; ++k)
        lengths[k] = list.At(k).length;
    OrderByKeys(list, lengths, Marks::EachPass);
}

// Masks with each repeating pattern in list order; the ones that masked
// something go to Use and are joined into the return keys.
std::u16string MaskAll(const Controls& c, Masking& masking)
{
    std::u16string returnKeys;
    c.Use.Clear();
    const std::size_t count = c.RpPatterns.ListCount();
    for (std::size_t i = 0; i < count; ++i) {
        c.RpPatterns.Selected(i);
        const ResultList::Stretch pattern = c.RpPatterns.At(i);
        // Masking reads a pattern by its offset into the prepared data.
        if (!pattern.Within(masking.Prepared()))
            throw std::logic_error("a repeating pattern does not lie in the prepared data");
        if (masking.Mask(pattern.begin, pattern.length)) {
            c.Use.AddItem(c.RpPatterns, i);
            returnKeys.append(c.RpPatterns.List(i));
        }
    }
    return returnKeys;
}

// The return keys cut into pieces of K characters (the last may be shorter),
// then ordered by first position in the prepared data.
void ListKeywords(const Controls& c, const SharedText& returnKeys, double K, Masking& masking)
{
    c.KWDS.Clear();
    const std::size_t size = returnKeys->size();
    // Only a key length above 0.5 finds patterns, so non-empty return keys
    // mean a piece length of at least 1.
    std::vector<std::uint64_t> firsts;
    std::unordered_map<std::u16string_view, std::uint64_t> firstOf;
    for (double s = 1.0; s <= static_cast<double>(size); s += K) {
        const std::size_t begin = static_cast<std::size_t>(std::nearbyint(s)) - 1;
        const std::size_t take = std::min(static_cast<std::size_t>(std::nearbyint(K)), size - begin);
        c.KWDS.AddItem(returnKeys, begin, take);
        const std::u16string_view piece = std::u16string_view(*returnKeys).substr(begin, take);
        auto [at, added] = firstOf.try_emplace(piece, 0);
        if (added)
            at->second = masking.FirstPosition(piece);
        firsts.push_back(at->second);
    }
    OrderByKeys(c.KWDS, firsts, Marks::None);
}

}  // namespace

TooLarge::TooLarge(std::uint64_t codes, std::uint64_t candidates, std::uint64_t bound)
    : TooLarge(codes, candidates, bound, TooLargeReason(codes, candidates, bound))
{
}

TooLarge::TooLarge(std::uint64_t codes, std::uint64_t candidates, std::uint64_t bound, const std::string& reason)
    : std::runtime_error(reason), codes(codes), candidates(candidates), bound(bound)
{
}

TooLong::TooLong(std::uint64_t characters, std::uint64_t codes, std::uint64_t candidates)
    : TooLarge(codes, candidates, MaxCharacters, TooLongReason(characters)), characters(characters)
{
}

TooMuchToKeep::TooMuchToKeep(std::uint64_t characters, std::uint64_t codes, std::uint64_t candidates,
                             std::uint64_t repeats, std::uint64_t bytes, std::uint64_t bound)
    : TooLarge(codes, candidates, bound, TooMuchToKeepReason(characters, codes, repeats, bytes, bound)),
      characters(characters), repeats(repeats), bytes(bytes)
{
}

std::uint64_t KeptBytes(std::uint64_t characters, std::uint64_t codes, std::uint64_t repeats)
{
    // Per character: the prepared copy 2, the masking work string 2 and its
    // star counts 8, the suffix index 12 and about 16 more while it is built.
    constexpr std::uint64_t perCharacter = 40;
    // Per code: its id, grid entries, suffix order and index, the range
    // minima (4 bytes per level), search tree and bounds.
    constexpr std::uint64_t perCode = 200;
    // Per repeating pattern: its entry in RpPatterns, the lengths that order
    // it and the ordering's own arrays, then its entry in Use.
    constexpr std::uint64_t perRepeat = 64;
    const std::uint64_t terms[][2] = {
        {characters, perCharacter}, {codes, perCode}, {repeats, perRepeat}};
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t total = 0;
    for (const auto& [count, each] : terms) {
        if (count > (most - total) / each)
            return most;
        total += count * each;
    }
    return total;
}

void Analyze(const Controls& c)
{
    const std::u16string dataText = c.Data.Text();
    const std::u16string keyText = c.KWL.Text();
    if (dataText.empty()) {
        c.Excep.SetText(u"");
        c.RKeys.SetText(u"");
        return;
    }
    const double K = ReadKeyLength(keyText);

    // Refuse from the lengths alone before anything of the data's size exists.
    const std::uint64_t characters = PreparedLength(dataText);
    const Extent extent = CountCandidates(characters, K);
    // Away from the bound the count is decided by the formula; near it by
    // the grid's exact count below.
    if (extent.candidates > MaxCandidates && (std::floor(K) == K || extent.codes > CodesWithinBound() + 2))
        throw TooLarge(extent.codes, extent.candidates, MaxCandidates);
    if (characters > MaxCharacters)
        throw TooLong(characters, extent.codes, extent.candidates);

    const auto prepared = std::make_shared<const std::u16string>(PrepareData(dataText));
    const CandidateGrid grid = MakeCandidateGrid(prepared->size(), K);
    if (grid.total > MaxCandidates)
        throw TooLarge(grid.codes, grid.total, MaxCandidates);
    // Starts at uneven distances are compared by characters; masking needs
    // the same index later, so it is built once.
    std::unique_ptr<SuffixIndex> index;
    if (!grid.whole && grid.total > 0)
        index = std::make_unique<SuffixIndex>(*prepared);
    const RepeatBounds bounds = FindRepeatBounds(*prepared, grid, K, index.get());
    const RepeatingCandidates repeating(grid, bounds);
    const std::uint64_t repeats = repeating.Count();
    if (const std::uint64_t bytes = KeptBytes(characters, grid.codes, repeats); bytes > MaxKeptBytes)
        throw TooMuchToKeep(characters, grid.codes, grid.total, repeats, bytes, MaxKeptBytes);

    c.Data.Refresh();
    ListCandidates(c, prepared, grid);
    ListRepeats(c, grid, repeating);
    OrderByLength(c.RpPatterns);

    Masking masking(*prepared, std::move(index));
    const auto returnKeys = std::make_shared<const std::u16string>(MaskAll(c, masking));
    ListKeywords(c, returnKeys, K, masking);

    c.Excep.SetText(masking.Work());
    c.RKeys.SetText(*returnKeys);
}

}  // namespace Engine
