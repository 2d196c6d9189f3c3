#include "engine/Engine.h"

#include "engine/memory/BulkAllocator.h"

#include "engine/memory/Budget.h"
#include "engine/repeats/CandidateGrid.h"
#include "engine/repeats/PatternFacts.h"
#include "engine/repeats/Repeats.h"
#include "engine/selection/ExchangeOrder.h"
#include "engine/selection/Masking.h"
#include "engine/suffixes/StartOrder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine {

namespace {

// A repeating pattern before it is listed: a stretch of the prepared data,
// one record so that reading it in another order costs one fetch.
struct Stretch {
    std::uint32_t begin;
    std::uint32_t length;
};
using Stretches = std::vector<Stretch, UnsetBulkAllocator<Stretch>>;
using Offsets = std::vector<std::uint32_t, UnsetBulkAllocator<std::uint32_t>>;

// Everything a run writes, worked out before it changes the first control.
struct Outcome {
    SharedText prepared;
    std::shared_ptr<const CandidateGrid> grid;
    std::shared_ptr<const PatternFacts> facts;
    RepeatBounds bounds;       // to walk the repeating candidates again as they are listed
    std::uint64_t repeats = 0;
    Ordering byLength;         // of RpPatterns
    std::vector<bool> useful;  // by position in RpPatterns once ordered
    std::uint64_t usefulCount = 0;
    SharedText returnKeys;
    Ordering byFirstPosition;  // of KWDS
    std::u16string exceptions;
};

// The pieces the return keys are cut into: the counter runs 1, 1 + K, … up to
// their length, each piece K characters from it (the last may be shorter).
// Only a key length above 0.5 finds patterns, so non-empty return keys mean a
// piece length of at least 1.
template <typename Visit>
void ForEachPiece(std::size_t size, double K, Visit visit)
{
    for (double s = 1.0; s <= static_cast<double>(size); s += K) {
        const std::size_t begin = static_cast<std::size_t>(std::nearbyint(s)) - 1;
        visit(begin, std::min(static_cast<std::size_t>(std::nearbyint(K)), size - begin));
    }
}

// How far ahead a loop that reads in an ordering's order asks for what it
// will read, and the asking (a hint only).
constexpr std::size_t Ahead = 16;
inline void Prefetch(const void* at)
{
#if defined(__GNUC__)
    __builtin_prefetch(at);
#else
    (void)at;
#endif
}

// The repeating candidates in candidate order, as stretches; `count` of them.
Stretches RepeatingStretches(const CandidateGrid& grid, const RepeatingCandidates& repeating, std::uint64_t count)
{
    Stretches stretches(static_cast<std::size_t>(count));
    std::size_t k = 0;
    for (std::size_t i = 0; i < grid.starts.size(); ++i)
        repeating.ForEach(i, [&](std::size_t j) { stretches[k++] = {grid.starts[i], grid.lengths[j]}; });
    return stretches;
}

// Where each repeating pattern ends when ordered by length, the lengths read
// where they lie. A list of one or none is not ordered at all.
Ordering OrderByLength(const Stretches& stretches)
{
    if (stretches.size() <= 1) {
        Ordering none;
        none.from.assign(stretches.size(), 0);
        return none;
    }
    const auto* records = reinterpret_cast<const unsigned char*>(stretches.data());
    return OrderByExchanges(StridedKeys{records + offsetof(Stretch, length), stretches.size(), sizeof(Stretch)});
}

// The order of the keyword pieces by their first position in the prepared
// data; equal pieces are looked up once, and counted as they are found.
Ordering OrderKeywords(std::u16string_view returnKeys, double K, Masking& masking, Budget& budget)
{
    // A first position lies within the prepared data, which fits 32 bits.
    Offsets firsts;
    firsts.reserve(static_cast<std::size_t>(budget.Size().keywords));
    std::unordered_map<std::u16string_view, std::uint64_t> firstOf;
    ForEachPiece(returnKeys.size(), K, [&](std::size_t begin, std::size_t take) {
        const std::u16string_view piece = returnKeys.substr(begin, take);
        auto [at, added] = firstOf.try_emplace(piece, 0);
        if (added) {
            budget.CountPieces(firstOf.size());
            at->second = masking.FirstPosition(piece);
        }
        firsts.push_back(static_cast<std::uint32_t>(at->second));
    });
    firstOf = {};
    return firsts.empty() ? Ordering{} : OrderByExchanges(std::span<const std::uint32_t>(firsts.data(), firsts.size()));
}

// The run's phases up to the last one that writes nothing: the candidates,
// the repeat search, the ordering by length, masking, the return keys and the
// keyword order. The budget counts each size as it is known and refuses
// before the larger structures that follow from it exist.
Outcome WorkOut(std::u16string_view dataText, double K, Budget& budget)
{
    Outcome out;
    const auto prepared = std::make_shared<const std::u16string>(PrepareData(dataText));
    const auto grid = std::make_shared<const CandidateGrid>(MakeCandidateGrid(prepared->size(), K));
    budget.CountCandidates(grid->codes, grid->total);
    out.prepared = prepared;
    out.grid = grid;

    // The run orders its starts once, for the repeat bounds and the facts.
    // A key length that is not whole may need a suffix index of the
    // characters for it; masking then takes that index over (building one
    // only if a pattern needs it).
    StartOrder starts = OrderRunStarts(*prepared, *grid);
    out.bounds = FindRepeatBounds(starts.order, *grid);
    const RepeatingCandidates repeating(*grid, out.bounds);
    out.repeats = repeating.Count();
    budget.CountRepeats(out.repeats);
    out.facts = std::make_shared<const PatternFacts>(prepared, grid, &starts.order);
    starts.order = {};

    Stretches stretches = RepeatingStretches(*grid, repeating, out.repeats);
    out.byLength = OrderByLength(stretches);

    Masking masking(*prepared, std::move(starts.index));
    const std::size_t repeats = stretches.size();
    out.useful.assign(repeats, false);
    std::uint64_t returnKeys = 0;
    for (std::size_t k = 0; k < repeats; ++k) {
        // The patterns are read in the order of their lengths, each far from
        // the last: asked for well ahead, they arrive while masking works.
        if (k + Ahead < repeats)
            Prefetch(&stretches[out.byLength.from[k + Ahead]]);
        const Stretch& pattern = stretches[out.byLength.from[k]];
        if (masking.Mask(pattern.begin, pattern.length)) {
            out.useful[k] = true;
            ++out.usefulCount;
            returnKeys += pattern.length;
            budget.CountWritten(out.usefulCount, returnKeys);
        }
    }

    auto join = std::make_shared<std::u16string>();
    join->reserve(static_cast<std::size_t>(returnKeys));
    for (std::size_t k = 0; k < repeats; ++k)
        if (out.useful[k]) {
            const Stretch& pattern = stretches[out.byLength.from[k]];
            join->append(*prepared, pattern.begin, pattern.length);
        }
    stretches = {};
    out.returnKeys = join;
    out.byFirstPosition = OrderKeywords(*join, K, masking, budget);
    out.exceptions = masking.Work();
    return out;
}

// The repeat search marks every candidate in turn and lists a candidate when
// it is the first of two or more equal ones. The repeating candidates come
// start by start from the bounds; the marks in between go as ranges. When
// neither list is observed, nobody can tell the steps apart from where they
// end: the candidates are listed, and the marks made once, as they end.
void ListRepeats(const Controls& c, const Outcome& out)
{
    const CandidateGrid& grid = *out.grid;
    const RepeatingCandidates repeating(grid, out.bounds);
    c.RpPatterns.Clear();
    c.RpPatterns.Reserve(static_cast<std::size_t>(out.repeats));
    if (!c.Patterns.Observed() && !c.RpPatterns.Observed()) {
        for (std::size_t i = 0; i < grid.starts.size(); ++i)
            repeating.ForEach(i, [&](std::size_t j) { c.RpPatterns.AddItem(out.prepared, grid.starts[i], grid.lengths[j]); });
        if (grid.total > 0)
            c.Patterns.Selected(grid.total - 1);
        if (c.RpPatterns.ListCount() > 0)
            c.RpPatterns.Selected(c.RpPatterns.ListCount() - 1);
        return;
    }
    std::size_t marked = 0;    // candidates marked so far
    std::size_t startsAt = 0;  // position of the current start's first candidate
    for (std::size_t i = 0; i < grid.starts.size(); ++i) {
        repeating.ForEach(i, [&](std::size_t j) {
            const std::size_t position = startsAt + j;
            c.Patterns.MarkEach(marked, position);
            marked = position + 1;
            // The entry Patterns holds at `position`, taken from the grid
            // without looking it up there.
            c.RpPatterns.AddItem(out.prepared, grid.starts[i], grid.lengths[j]);
            c.RpPatterns.Refresh();
            c.RpPatterns.Selected(c.RpPatterns.ListCount() - 1);
        });
        startsAt += grid.counts[i];
    }
    if (marked < grid.total)
        c.Patterns.MarkEach(marked, grid.total - 1);
}

// Writes the worked-out result into the controls with the operations the
// step-by-step procedure makes, in its order.
void Publish(const Controls& c, Outcome& out, double K)
{
    c.Data.Refresh();
    c.Patterns.SetCandidates(out.prepared, out.grid, out.facts);
    c.Patterns.Refresh();
    ListRepeats(c, out);

    // The ordering by length: its passes mark every entry, then it moves them.
    const std::size_t repeats = c.RpPatterns.ListCount();
    if (repeats > 1) {
        c.RpPatterns.MarkEach(0, repeats - 1);
        c.RpPatterns.Reorder(std::move(out.byLength));
    }
    out.byLength = {};

    // Masking selects each pattern in turn; the ones that masked something go
    // to Use. Unobserved, only the last selection can be told.
    c.Use.Clear();
    c.Use.Reserve(static_cast<std::size_t>(out.usefulCount));
    const bool stepwise = c.RpPatterns.Observed() || c.Use.Observed();
    for (std::size_t i = 0; i < repeats; ++i) {
        if (stepwise)
            c.RpPatterns.Selected(i);
        if (out.useful[i])
            c.Use.AddItem(c.RpPatterns, i);
    }
    if (!stepwise && repeats > 0)
        c.RpPatterns.Selected(repeats - 1);

    c.KWDS.Clear();
    c.KWDS.Reserve(out.byFirstPosition.from.size());
    ForEachPiece(out.returnKeys->size(), K,
                 [&](std::size_t begin, std::size_t take) { c.KWDS.AddItem(out.returnKeys, begin, take); });
    if (c.KWDS.ListCount() > 0)
        c.KWDS.Reorder(std::move(out.byFirstPosition));

    c.Excep.SetText(out.exceptions);
    c.RKeys.SetText(*out.returnKeys);
}

// Gives the heap's free pages back to the system when a large run ends,
// refused or not. Its large arrays are mapped and unmapped on their own
// (tests/memory sees them go without this), but small blocks freed beneath
// live ones, such as the lookup of keyword pieces, may stay resident in the
// C library's heap until trimmed. A small run does not pay for the trim (a
// few microseconds).
class ReleaseAfterLargeRun {
public:
    explicit ReleaseAfterLargeRun(const Budget& budget) : budget_(budget) {}
    ReleaseAfterLargeRun(const ReleaseAfterLargeRun&) = delete;
    ReleaseAfterLargeRun& operator=(const ReleaseAfterLargeRun&) = delete;
    ~ReleaseAfterLargeRun()
    {
#if defined(__GLIBC__)
        if (budget_.Bytes() >= Large)
            malloc_trim(0);
#endif
    }

private:
    static constexpr std::uint64_t Large = 64'000'000;
    const Budget& budget_;
};

}  // namespace

void Analyze(const Controls& c)
{
    Workspace fresh;
    AnalyzeReusing(c, fresh);
}

void AnalyzeReusing(const Controls& c, Workspace& workspace)
{
    // The data is read through a view where its box gives one: a refusal
    // from the length alone then costs one pass, and an accepted run copies
    // the data only once, as it prepares it.
    std::u16string dataCopy;
    std::u16string_view dataText;
    if (const std::optional<std::u16string_view> view = c.Data.View()) {
        dataText = *view;
    } else {
        dataCopy = c.Data.Text();
        dataText = dataCopy;
    }
    const std::u16string keyText = c.KWL.Text();
    if (dataText.empty()) {
        c.Excep.SetText(u"");
        c.RKeys.SetText(u"");
        return;
    }
    const double K = ReadKeyLength(keyText);
    const WorkspaceInUse inUse(workspace);
    Budget budget(dataText, K, &workspace);
    const ReleaseAfterLargeRun release(budget);
    Outcome outcome = WorkOut(dataText, K, budget);
    Publish(c, outcome, K);
}

}  // namespace Engine
