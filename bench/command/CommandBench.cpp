// The command against the engine alone: the same data analysed on fresh
// plain controls, once bare and once through Command::Run with its results
// written to /dev/null, so that their ratio is what the command adds.

#include "BenchData.h"

#include "command/Command.h"
#include "engine/PlainControls.h"

#include "engine/Engine.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// /dev/null, open for as long as a benchmark runs.
class Discard {
public:
    Discard() : fd_(::open("/dev/null", O_WRONLY))
    {
        if (fd_ < 0)
            throw std::runtime_error("cannot open /dev/null");
    }
    Discard(const Discard&) = delete;
    Discard& operator=(const Discard&) = delete;
    ~Discard() { ::close(fd_); }
    int fd() const { return fd_; }

private:
    int fd_;
};

void BM_Engine_Random(benchmark::State& state)
{
    const std::u16string data = Bench::RandomCodes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // Fresh controls, as the command has for its one run.
        Engine::PlainControls controls{data, std::u16string(Bench::StartingKeyLength)};
        Engine::Analyze(controls.controls());
        benchmark::DoNotOptimize(controls.KWDS.ListCount());
    }
    state.counters["codes"] = static_cast<double>(state.range(0));
}

void RunCommand(benchmark::State& state, Command::Format format, Command::Candidates candidates)
{
    const std::u16string data = Bench::RandomCodes(static_cast<std::size_t>(state.range(0)));
    Discard discard;
    for (auto _ : state) {
        Command::Output out(discard.fd());
        Command::Run(data, Bench::StartingKeyLength, format, candidates, out);
        out.Flush();
    }
    state.counters["codes"] = static_cast<double>(state.range(0));
}

void BM_Command_Random(benchmark::State& state)
{
    RunCommand(state, Command::Format::Text, Command::Candidates::Leave);
}

void BM_Command_Json_Random(benchmark::State& state)
{
    RunCommand(state, Command::Format::Json, Command::Candidates::Leave);
}

// With every candidate written: what the encoding and writing cost, shown
// where the output is still megabytes (32,640 entries).
void BM_Command_Patterns_Random(benchmark::State& state)
{
    RunCommand(state, Command::Format::Text, Command::Candidates::Write);
}

}  // namespace

BENCHMARK(BM_Engine_Random)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Command_Random)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Command_Json_Random)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_Random)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Command_Patterns_Random)->Arg(255)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
