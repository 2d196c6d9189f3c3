// How far the analysis reaches: the largest and most repetitive data a user
// may type, each timed from Enter in Data until the results are painted, and
// the refusal of data far beyond the limit. Run each case in its own process
// (scripts/plot-bench does) so that peak_rss is that case's own.
//
// This file uses only what every version of the program since 5adfc82 has
// (the window found by object names, Engine::Analyze, Engine::Controls,
// Engine::ResultList, Engine::TooLarge), so that scripts/plot-bench can build
// it against an older commit and take ratios from the same run.

#include "BenchData.h"
#include "WindowRun.h"

#include "engine/Engine.h"
#include "engine/ResultList.h"
#include "engine/WindowControls.h"
#include "window/Window.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

// Codes of width 6 in the generated data; the key length decides how many
// codes the analysis sees in it.
constexpr double GeneratedWidth = static_cast<double>(Bench::CodeWidth);

// The window's run on `data` at key length `keyLength`; `codes` is only
// reported.
void Enter(benchmark::State& state, const std::u16string& data, const std::u16string& keyLength, std::size_t codes)
{
    Window window;
    Bench::PressEnter(window, data, keyLength, codes, state);
}

void BM_Range_Starting(benchmark::State& state)
{
    Enter(state, std::u16string(Bench::StartingData), std::u16string(Bench::StartingKeyLength), 9);
}

// Random codes of width 6 from 8 distinct ones, key length 6.
void BM_Range_Random(benchmark::State& state)
{
    const auto codes = static_cast<std::size_t>(state.range(0));
    Enter(state, Bench::RandomCodes(codes), std::u16string(Bench::StartingKeyLength), codes);
}

// One block of random codes written twice; arguments: codes of width 6 in
// the block, key length.
void BM_Range_Doubled(benchmark::State& state)
{
    const auto block = static_cast<std::size_t>(state.range(0));
    const auto keyLength = static_cast<double>(state.range(1));
    const auto codes = static_cast<std::size_t>(2.0 * static_cast<double>(block) * GeneratedWidth / keyLength);
    Enter(state, Bench::DoubledCodes(block), std::u16string(1, static_cast<char16_t>(u'0' + state.range(1))), codes);
}

// Random letters a and b at key length 0.51: every letter starts about two
// candidates, and long stretches repeat. `codes` counts the letters.
void BM_Range_AB(benchmark::State& state)
{
    const auto letters = static_cast<std::size_t>(state.range(0));
    Enter(state, Bench::RandomAB(letters), u"0.51", letters);
}

// "abcdefg" again and again at key length 1: everything repeats, but few
// distinct stretches do.
void BM_Range_Abcdefg(benchmark::State& state)
{
    const auto letters = static_cast<std::size_t>(state.range(0));
    Enter(state, Bench::Repeated(u"abcdefg", letters), u"1", letters);
}

// One code written `codes` times, key length 6: every stretch repeats, and
// there is one distinct stretch of each length.
void BM_Range_Same(benchmark::State& state)
{
    const auto codes = static_cast<std::size_t>(state.range(0));
    Enter(state, Bench::Repeated(u"Bold__ ", codes * (Bench::CodeWidth + 1) - 1),
          std::u16string(Bench::StartingKeyLength), codes);
}

// Random letters from a to h cut in codes of 1000.5 characters: close to ten
// million characters, about as many as one run keeps, and nearly all the
// time goes into indexing them.
void BM_Range_Letters(benchmark::State& state)
{
    const auto letters = static_cast<std::size_t>(state.range(0));
    Enter(state, Bench::RandomLetters(letters, 8, 3), u"1000.5",
          static_cast<std::size_t>(static_cast<double>(letters) / 1000.5));
}

// A one-line box as the analysis sees it, without a window.
class PlainBox final : public Engine::TextBox {
public:
    std::u16string Text() const override { return text; }
    void SetText(std::u16string_view value) override { text = value; }
    void Refresh() override {}

    std::u16string text;
};

// Engine::Analyze on `characters` characters of typed data (random codes of
// width 6 with their spaces) at key length 6, far more than one run may
// list: the time until it refuses.
void BM_Refuse(benchmark::State& state)
{
    const auto characters = static_cast<std::size_t>(state.range(0));
    PlainBox data, keyLength, exceptions, returnKeys;
    data.text = Bench::RandomCodes(characters / (Bench::CodeWidth + 1) + 1);
    data.text.resize(characters);
    keyLength.text = std::u16string(Bench::StartingKeyLength);
    Engine::ResultList patterns, repeats, useful, keywords;
    const Engine::Controls controls{data, keyLength, patterns, repeats, useful, keywords, exceptions, returnKeys};

    double codes = 0;
    double candidates = 0;
    for (auto _ : state) {
        try {
            Engine::Analyze(controls);
            state.SkipWithError("the data was analysed, not refused");
            return;
        } catch (const Engine::TooLarge& e) {
            codes = static_cast<double>(e.codes);
            candidates = static_cast<double>(e.candidates);
        }
    }
    state.counters["codes"] = codes;
    state.counters["candidates"] = candidates;
    state.counters["refused"] = 1;
    state.counters["peak_rss"] =
        benchmark::Counter(Bench::PeakResidentBytes(), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

}  // namespace

// The smoke test's case: the window's starting texts.
BENCHMARK(BM_Range_Starting)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One Enter per repetition, on a fresh window, as a user would press it.
BENCHMARK(BM_Range_Random)->Arg(9990)->Arg(40000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Range_Doubled)
    ->Args({2500, 6})
    ->Args({1000, 6})
    ->Args({1000, 3})
    ->Args({1000, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Range_AB)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Range_Abcdefg)->Arg(9000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Near the limits of what one run accepts (the repeating patterns it keeps,
// the candidates it lists, the characters it indexes): the slowest data we
// could build.
BENCHMARK(BM_Range_Doubled)->Args({3500, 6})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Range_AB)->Arg(3500)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Range_Same)->Arg(65535)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Range_Letters)->Arg(3'990'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_Refuse)->Arg(50'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char* argv[])
{
    return Bench::RunWindowBenchmarks(argc, argv);
}
