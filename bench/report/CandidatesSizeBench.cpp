// The size of the candidate patterns in the save dialog: counted over the
// candidate grid, against the walk over the entries that it replaced (which
// stopped after 20,000,000 entries and gave a lower bound). At the bound of
// the lists: 65,535 codes of one character, 2,147,450,880 candidates.

#include "report/CandidatesSize.h"

#include "engine/ResultList.h"
#include "engine/repeats/CandidateGrid.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// n codes of key length 1, letters or two-byte characters.
std::shared_ptr<const std::u16string> Prepared(std::size_t codes, char16_t character)
{
    return std::make_shared<const std::u16string>(std::u16string(codes, character) + u"!");
}

void BM_ClosedForm(benchmark::State& state)
{
    const auto prepared = Prepared(static_cast<std::size_t>(state.range(0)), state.range(1) ? u'\u00e9' : u'a');
    const Engine::CandidateGrid grid = Engine::MakeCandidateGrid(prepared->size(), 1.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(Report::CandidatesSectionSize(*prepared, grid, Report::Format::Json).bytes);
    state.counters["candidates"] = static_cast<double>(grid.total);
}

// The walk the dialog made before, one byte a character, as it was.
void BM_EntryWalk(benchmark::State& state)
{
    const auto prepared = Prepared(static_cast<std::size_t>(state.range(0)), u'a');
    Engine::ResultList patterns;
    patterns.SetCandidates(prepared, std::make_shared<const Engine::CandidateGrid>(
                                         Engine::MakeCandidateGrid(prepared->size(), 1.0)));
    const std::uint64_t counted = std::min<std::uint64_t>(patterns.ListCount(), 20'000'000);
    for (auto _ : state) {
        std::uint64_t bytes = 0;
        for (std::uint64_t k = 0; k < counted; ++k)
            bytes += patterns.At(static_cast<std::size_t>(k)).length + 8;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["candidates"] = static_cast<double>(patterns.ListCount());
}

}  // namespace

BENCHMARK(BM_ClosedForm)->ArgsProduct({{1'000, 65'535}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntryWalk)->Arg(1'000)->Arg(65'535)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
