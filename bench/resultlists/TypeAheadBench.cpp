// Typing the start of an entry in a long list: how long one keystroke takes
// to find the next entry that begins with the typed text, on lists laid out as
// a run lays out Patterns (by start, then length) with up to 50 million rows.

#include "BenchData.h"
#include "WindowRun.h"

#include "engine/Engine.h"
#include "engine/repeats/CandidateGrid.h"
#include "resultlists/RepaintScheduler.h"
#include "resultlists/ResultListView.h"
#include "resultlists/TypeAhead.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Fills `list` with the candidates of `codes` random codes of width 6, as
// Analyze lists them (ResultList::SetCandidates): every run of whole codes, by
// start, then by length. 10,000 codes give 50,005,000 rows.
void ListCandidates(Engine::ResultList& list, std::size_t codes)
{
    const auto prepared = std::make_shared<const std::u16string>(Engine::PrepareData(Bench::RandomCodes(codes)));
    list.SetCandidates(prepared, std::make_shared<const Engine::CandidateGrid>(Engine::MakeCandidateGrid(
                                     prepared->size(), static_cast<double>(Bench::CodeWidth))));
}

// The same lists, built once per size.
const Engine::ResultList& Candidates(std::size_t codes)
{
    static std::map<std::size_t, std::unique_ptr<Engine::ResultList>> built;
    auto& list = built[codes];
    if (!list) {
        list = std::make_unique<Engine::ResultList>();
        ListCandidates(*list, codes);
    }
    return *list;
}

// The first letter of each code of the data's vocabulary.
std::vector<std::u16string> Letters()
{
    std::mt19937 rng(1);  // as RandomCodes draws its vocabulary
    std::vector<std::u16string> letters;
    for (const std::u16string& code : Bench::Vocabulary(rng))
        letters.push_back(code.substr(0, 1));
    return letters;
}

// No code begins with it: the worst case, every row looked at or skipped once.
const std::u16string Missing = u"#";

void TypeAhead(benchmark::State& state, EntryOrder order)
{
    const Engine::ResultList& list = Candidates(static_cast<std::size_t>(state.range(0)));
    const std::size_t rows = list.ListCount();
    const bool missing = state.range(1) == 0;
    const std::vector<std::u16string> letters = Letters();
    std::size_t from = 0, found = 0, k = 0;
    for (auto _ : state) {
        const std::u16string& needle = missing ? Missing : letters[k++ % letters.size()];
        const auto row = FindEntryStartingWith(list, rows, from, needle, order);
        if (row) {
            ++found;
            from = (*row + 1) % rows;
        }
        benchmark::DoNotOptimize(row);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["found"] = static_cast<double>(found);
}

void BM_TypeAhead_Grouped(benchmark::State& state)
{
    TypeAhead(state, EntryOrder::GroupedByStart);
}

// The same list looked at row by row, as a list of no known order is.
void BM_TypeAhead_Walked(benchmark::State& state)
{
    TypeAhead(state, EntryOrder::Any);
}

// One keystroke in the view, selection and repaint request included: the
// typed text is reset first, so every key starts a new search from the row
// after the current one.
void BM_TypeAhead_View(benchmark::State& state)
{
    Engine::ResultList list;
    ListCandidates(list, static_cast<std::size_t>(state.range(0)));
    RepaintScheduler pacer(std::chrono::hours(1));
    pacer.Finish();
    ResultListView view(list, pacer);
    view.setEntryOrder(EntryOrder::GroupedByStart);
    view.resize(121, 82);
    view.show();
    QApplication::processEvents();
    std::vector<std::u16string> typed = Letters();
    typed.push_back(Missing);
    std::size_t k = 0;
    for (auto _ : state) {
        view.keyboardSearch(QString());
        view.keyboardSearch(QString::fromStdU16String(typed[k++ % typed.size()]));
        QApplication::processEvents();
    }
    state.counters["rows"] = static_cast<double>(list.ListCount());
    state.counters["current"] = view.currentIndex().row();
}

}  // namespace

// range(1): 0 looks for a letter no entry begins with, 1 for each code's
// first letter in turn.
BENCHMARK(BM_TypeAhead_Grouped)
    ->ArgsProduct({{1000, 3163, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TypeAhead_Walked)->ArgsProduct({{1000, 10000}, {0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TypeAhead_View)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char* argv[])
{
    return Bench::RunWindowBenchmarks(argc, argv);
}
