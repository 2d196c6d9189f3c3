// The full run as a user sees it: Enter pressed in Data until the results are
// painted, in the program's window on Qt's offscreen platform.

#include "BenchData.h"
#include "WindowRun.h"

#include "window/Window.h"

#include <benchmark/benchmark.h>


namespace {

// Benchmarks run in the order below in one process, so each peak_rss figure
// covers the runs registered before it too.
void BM_Window_Starting(benchmark::State& state)
{
    Window window;
    Bench::PressEnter(window, Bench::StartingData, Bench::StartingKeyLength, 9, state);
}

void BM_Window_Random(benchmark::State& state)
{
    const auto codes = static_cast<std::size_t>(state.range(0));
    Window window;
    Bench::PressEnter(window, Bench::RandomCodes(codes), Bench::StartingKeyLength, codes, state);
}

void BM_Window_Doubled(benchmark::State& state)
{
    const auto codes = static_cast<std::size_t>(state.range(0));
    Window window;
    Bench::PressEnter(window, Bench::DoubledCodes(codes / 2), Bench::StartingKeyLength, codes, state);
}

}  // namespace

BENCHMARK(BM_Window_Starting)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Window_Random)->Arg(2000)->Arg(40'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Window_Doubled)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char* argv[])
{
    return Bench::RunWindowBenchmarks(argc, argv);
}
