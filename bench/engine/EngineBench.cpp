// Engine::Analyze against the step-by-step reference, on the same inputs in
// the same process, so that their ratio comes from one run.

#include "BenchData.h"

#include "BoundCases.h"

#include "RecordingControls.h"
#include "Reference.h"
#include "engine/repeats/CandidateGrid.h"
#include "engine/repeats/Repeats.h"
#include "engine/selection/ExchangeOrder.h"
#include "engine/suffixes/SuffixIndex.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// The time per candidate pattern, from the benchmark's own clock: the counter
// is the candidate count as a rate, inverted.
benchmark::Counter PerCandidate(std::size_t candidates)
{
    return benchmark::Counter(static_cast<double>(candidates),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Describe(benchmark::State& state, const Testing::RecordingControls& run, std::size_t codes)
{
    state.counters["codes"] = static_cast<double>(codes);
    state.counters["candidates"] = static_cast<double>(run.Patterns.ListCount());
    state.counters["repeats"] = static_cast<double>(run.RpPatterns.ListCount());
    state.counters["per_candidate"] = PerCandidate(run.Patterns.ListCount());
}

// Counts the exchanges the ordering by length makes in RpPatterns.
class ExchangeCounter : public Engine::ResultListObserver {
public:
    void Reordered(std::uint64_t exchanges) override { count += exchanges; }
    std::uint64_t count = 0;
};

// A bare run: no log, nothing observing the lists. The controls are reused,
// as a window's are when Enter is pressed again. One more run, off the clock,
// counts the exchanges, which dominate the cost when much repeats.
void Analyze(benchmark::State& state, const std::u16string& data, std::size_t codes)
{
    Testing::RecordingControls run(Testing::Logging::Off);
    for (auto _ : state) {
        run.Analyze(data, Bench::StartingKeyLength);
        benchmark::DoNotOptimize(run.KWDS.ListCount());
    }
    ExchangeCounter exchanges;
    {
        const Engine::Subscription counting = run.RpPatterns.Subscribe(exchanges);
        run.Analyze(data, Bench::StartingKeyLength);
    }
    Describe(state, run, codes);
    state.counters["exchanges"] = static_cast<double>(exchanges.count);
}

void BM_Analyze_Starting(benchmark::State& state)
{
    Analyze(state, std::u16string(Bench::StartingData), 9);
}

void BM_Analyze_Random(benchmark::State& state)
{
    const auto codes = static_cast<std::size_t>(state.range(0));
    Analyze(state, Bench::RandomCodes(codes), codes);
}

void BM_Analyze_Doubled(benchmark::State& state)
{
    const auto codes = static_cast<std::size_t>(state.range(0));
    Analyze(state, Bench::DoubledCodes(codes / 2), codes);
}

std::vector<std::u16string> Entries(const Testing::ReferenceList& list)
{
    return list.entries;
}

// The reference on the same data, then one engine run outside the clock to
// check that both give the same lists and boxes: a speed ratio between
// different results would mean nothing.
void Reference(benchmark::State& state, const std::u16string& data, std::size_t codes)
{
    const std::u16string keyLength(Bench::StartingKeyLength);
    Testing::ReferenceControls reference;
    for (auto _ : state) {
        reference.Data = data;
        reference.KWL = keyLength;
        Testing::ReferenceAnalyze(reference);
        benchmark::DoNotOptimize(reference.KWDS.entries.size());
    }
    Testing::RecordingControls run(Testing::Logging::Off);
    run.Analyze(data, Bench::StartingKeyLength);
    using Testing::RecordingControls;
    if (Entries(reference.Patterns) != RecordingControls::Entries(run.Patterns) ||
        Entries(reference.RpPatterns) != RecordingControls::Entries(run.RpPatterns) ||
        Entries(reference.Use) != RecordingControls::Entries(run.Use) ||
        Entries(reference.KWDS) != RecordingControls::Entries(run.KWDS) || reference.Excep != run.Excep.text ||
        reference.RKeys != run.RKeys.text)
        state.SkipWithError("the reference and Analyze disagree");
    Describe(state, run, codes);
}

void BM_Reference_Starting(benchmark::State& state)
{
    Reference(state, std::u16string(Bench::StartingData), 9);
}

void BM_Reference_Random(benchmark::State& state)
{
    const auto codes = static_cast<std::size_t>(state.range(0));
    Reference(state, Bench::RandomCodes(codes), codes);
}

// The outcome of the exchange ordering on state.range(0) random keys drawn
// from state.range(1) values, computed without making the exchanges.
void BM_OrderByExchanges(benchmark::State& state)
{
    const auto entries = static_cast<std::size_t>(state.range(0));
    const auto values = static_cast<std::uint32_t>(state.range(1));
    std::mt19937 rng(7);
    std::vector<std::uint64_t> keys(entries);
    for (auto& key : keys)
        key = Bench::Below(rng, values);
    std::uint64_t exchanges = 0;
    for (auto _ : state) {
        const Engine::Ordering ordering = Engine::OrderByExchanges(keys);
        exchanges = ordering.exchanges;
        benchmark::DoNotOptimize(ordering.from.data());
    }
    state.counters["exchanges"] = static_cast<double>(exchanges);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entries));
}

// The repeat search alone on state.range(0) random codes: the grid, the
// bounds from suffix order and the count of repeating patterns, which is what
// a run does before it decides to go on.
void BM_RepeatSearch_Random(benchmark::State& state)
{
    const auto codes = static_cast<std::size_t>(state.range(0));
    const std::u16string prepared = Engine::PrepareData(Bench::RandomCodes(codes));
    const double K = static_cast<double>(Bench::CodeWidth);
    std::uint64_t repeats = 0;
    for (auto _ : state) {
        const Engine::CandidateGrid grid = Engine::MakeCandidateGrid(prepared.size(), K);
        const Engine::RepeatBounds bounds = Engine::FindRepeatBounds(prepared, grid, K, nullptr);
        repeats = Engine::RepeatingCandidates(grid, bounds).Count();
    }
    state.counters["codes"] = static_cast<double>(codes);
    state.counters["repeats"] = static_cast<double>(repeats);
}

// 40,000 random codes: 800 million candidates, which only the repeat search
// in suffix order and ranged marks make affordable.
void BM_Analyze_RandomLarge(benchmark::State& state)
{
    const auto codes = static_cast<std::size_t>(state.range(0));
    Analyze(state, Bench::RandomCodes(codes), codes);
}

// Random letters a-h, the same each time.
std::u16string RandomLetters(std::size_t characters)
{
    std::mt19937 rng(3);
    std::u16string data(characters, u'a');
    for (auto& letter : data)
        letter = static_cast<char16_t>(u'a' + Bench::Below(rng, 8));
    return data;
}

// Once the slowest data found within the bounds: almost 4 million random
// letters cut in codes of 1000.5, which needed a suffix index of every
// character. Its 3,988 starts are now ordered by comparing their text, and
// nothing repeats, so masking needs no index either.
void BM_Analyze_SlowestWithinBounds(benchmark::State& state)
{
    const auto characters = static_cast<std::size_t>(state.range(0));
    const std::u16string data = RandomLetters(characters);
    Testing::RecordingControls run(Testing::Logging::Off);
    for (auto _ : state) {
        run.Analyze(data, u"1000.5");
        benchmark::DoNotOptimize(run.KWDS.ListCount());
    }
    Describe(state, run, static_cast<std::size_t>(static_cast<double>(characters) / 1000.5));
}

// The same data again in the same window: the workspace outlives the
// repetitions (one iteration each), so every run after the first draws its
// large arrays from the run before, as Enter pressed again does.
void BM_Analyze_SlowestAgain(benchmark::State& state)
{
    static Engine::Workspace kept;
    const auto characters = static_cast<std::size_t>(state.range(0));
    const std::u16string data = RandomLetters(characters);
    Testing::RecordingControls run(Testing::Logging::Off);
    run.Data.text = data;
    run.KWL.text = u"1000.5";
    Engine::AnalyzeReusing(run.controls(), kept);  // off the clock: fills the workspace
    for (auto _ : state) {
        Engine::AnalyzeReusing(run.controls(), kept);
        benchmark::DoNotOptimize(run.KWDS.ListCount());
    }
    Describe(state, run, static_cast<std::size_t>(static_cast<double>(characters) / 1000.5));
}

// The suffix index alone over state.range(0) random letters a-h, as the
// slowest data within the bounds needs it: sorting, ranks and common prefixes.
void BM_SuffixIndex_Letters(benchmark::State& state)
{
    const auto characters = static_cast<std::size_t>(state.range(0));
    const std::u16string data = RandomLetters(characters);
    for (auto _ : state) {
        const Engine::SuffixIndex index(data);
        benchmark::DoNotOptimize(index.RankOf(0));
    }
    state.counters["characters"] = static_cast<double>(characters);
}

// Data far beyond what one run keeps: 50 million characters of long codes
// (few candidates), refused from their count alone. The controls hand out a
// copy of the text each time, as a window's do.
void BM_Analyze_Refused(benchmark::State& state)
{
    const auto characters = static_cast<std::size_t>(state.range(0));
    Testing::RecordingControls run(Testing::Logging::Off);
    run.Data.text = std::u16string(characters, u'a');
    run.KWL.text = u"1000";
    for (auto _ : state) {
        try {
            Engine::Analyze(run.controls());
            state.SkipWithError("the data was analysed");
        } catch (const Engine::TooLong& refused) {
            benchmark::DoNotOptimize(refused.characters);
        }
    }
    state.counters["characters"] = static_cast<double>(characters);
}

// Resident memory now and at its peak since the peak was last reset, in
// bytes, from /proc/self/status (Linux).
struct Resident {
    double now = 0;
    double peak = 0;
};

Resident ReadResident()
{
    Resident resident;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        double kib = 0;
        if (std::sscanf(line.c_str(), "VmRSS: %lf kB", &kib) == 1)
            resident.now = kib * 1024;
        else if (std::sscanf(line.c_str(), "VmHWM: %lf kB", &kib) == 1)
            resident.peak = kib * 1024;
    }
    return resident;
}

// Sets the peak resident size back to the present one (Linux 4.0 and later).
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Page faults (minor: memory touched for the first time) of this process so far.
double PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt);
}

// The page faults of a run after the first in the same process, as Enter
// pressed again with the window's workspace: one run fills the workspace,
// the next is counted.
double FaultsOfNextRun(const Testing::BoundCase& c)
{
    Engine::Workspace kept;
    double faults = 0;
    for (int runs = 0; runs < 2; ++runs) {
        auto run = std::make_unique<Testing::RecordingControls>(Testing::Logging::Off);
        run->Data.text = c.data;
        run->KWL.text = c.keyLength;
        const double before = PageFaults();
        Engine::AnalyzeReusing(run->controls(), kept);
        faults = PageFaults() - before;
    }
    return faults;
}

// The largest data each bound accepts (tests/support/BoundCases), each
// iteration on fresh controls: the time of one run, and its peak resident
// growth ("grown", from just before the run) against the budget's estimate
// of the same run ("estimate", Engine::PeakBytes of the sizes it listed).
// "faults_first" counts the page faults of the timed run (the first of its
// kind in the process), "faults_next" those of a run that reuses a
// workspace, counted off the clock.
void BM_Analyze_AtBound(benchmark::State& state)
{
    const Testing::BoundCase c = Testing::JustInside().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(c.name);
    double grown = 0;
    double faults = 0;
    Engine::RunSize size;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Testing::RecordingControls>(Testing::Logging::Off);
        run->Data.text = c.data;
        run->KWL.text = c.keyLength;
        ResetPeak();
        const double before = ReadResident().now;
        const double faultsBefore = PageFaults();
        state.ResumeTiming();
        Engine::Analyze(run->controls());
        state.PauseTiming();
        faults = std::max(faults, PageFaults() - faultsBefore);
        grown = std::max(grown, ReadResident().peak - before);
        std::unordered_set<std::u16string_view> pieces;
        for (std::size_t k = 0; k < run->KWDS.ListCount(); ++k)
            pieces.insert(run->KWDS.List(k));
        size = {c.data.size(),        run->Excep.text.size(),  c.size.codes,          run->RpPatterns.ListCount(),
                run->Use.ListCount(), run->RKeys.text.size(), run->KWDS.ListCount(), pieces.size()};
        run.reset();
        state.ResumeTiming();
    }
    state.counters["grown"] = benchmark::Counter(grown, benchmark::Counter::kDefaults, benchmark::Counter::kIs1000);
    state.counters["estimate"] = benchmark::Counter(static_cast<double>(Engine::PeakBytes(size)),
                                                    benchmark::Counter::kDefaults, benchmark::Counter::kIs1000);
    state.counters["faults_first"] = faults;
    state.counters["faults_next"] = FaultsOfNextRun(c);
    state.counters["repeats"] = static_cast<double>(size.repeats);
    state.counters["return_keys"] = static_cast<double>(size.returnKeys);
}

// 10,000 stars at key length 1: refused by what they would write.
void BM_Analyze_TenThousandStars(benchmark::State& state)
{
    Testing::RecordingControls run(Testing::Logging::Off);
    run.Data.text = std::u16string(10'000, u'*');
    run.KWL.text = std::u16string(u"1");  // assigning the literal trips a false -Wrestrict in GCC 12
    for (auto _ : state) {
        try {
            Engine::Analyze(run.controls());
            state.SkipWithError("the data was analysed");
        } catch (const Engine::TooMuchToWrite& refused) {
            benchmark::DoNotOptimize(refused.returnKeys);
        }
    }
}

}  // namespace

BENCHMARK(BM_Analyze_AtBound)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Analyze_TenThousandStars)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Analyze_RandomLarge)->Arg(40'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Analyze_SlowestWithinBounds)->Arg(3'990'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Analyze_SlowestAgain)->Arg(3'990'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SuffixIndex_Letters)->Arg(3'990'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Analyze_Refused)->Arg(50'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepeatSearch_Random)->Arg(2000)->Arg(40'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OrderByExchanges)->Args({1'000'000, 1'000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Analyze_Starting)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Reference_Starting)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Analyze_Random)
    ->Arg(255)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(1500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Analyze_Doubled)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
// Seconds per run: one iteration each, repetitions give the median.
BENCHMARK(BM_Reference_Random)->Arg(255)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
