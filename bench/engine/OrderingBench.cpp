// The ordering by exchanges of a million entries, against how many exchanges
// the step-by-step procedure would make for it: its closed form should cost
// the same whether that is a million or ten billion.

#include "engine/ResultList.h"
#include "engine/selection/ExchangeOrder.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// `distinct` keys first once each, greatest first, then random arrivals up to
// `entries`. Each arrival is exchanged once with every distinct greater key
// already present, so the procedure makes about entries * (distinct - 1) / 2
// exchanges.
std::vector<std::uint64_t> Keys(std::size_t entries, std::size_t distinct)
{
    std::vector<std::uint64_t> keys;
    keys.reserve(entries);
    for (std::size_t k = distinct; k > 0 && keys.size() < entries; --k)
        keys.push_back(k);
    std::mt19937 rng(1);
    while (keys.size() < entries)
        keys.push_back(1 + rng() % distinct);
    return keys;
}

// Arguments: entries, distinct keys.
void BM_OrderByExchanges(benchmark::State& state)
{
    const auto entries = static_cast<std::size_t>(state.range(0));
    const auto distinct = static_cast<std::size_t>(state.range(1));
    const std::vector<std::uint64_t> keys = Keys(entries, distinct);
    Engine::Ordering ordering;
    for (auto _ : state) {
        ordering = Engine::OrderByExchanges(keys);
        benchmark::DoNotOptimize(ordering.from.data());
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["distinct"] = static_cast<double>(distinct);
    state.counters["exchanges"] = static_cast<double>(ordering.exchanges);
}

// Hears how many exchanges the list's ordering stands for.
class ExchangeCount final : public Engine::ResultListObserver {
public:
    void Reordered(std::uint64_t exchanges) override { count = exchanges; }
    std::uint64_t count = 0;
};

// The same ordering as a run makes it on a list: every entry marked in turn,
// then the entries permuted at once. The list is filled again off the clock
// before each iteration, with one-letter stretches of one shared text.
void BM_OrderByKeys(benchmark::State& state)
{
    const auto entries = static_cast<std::size_t>(state.range(0));
    const auto distinct = static_cast<std::size_t>(state.range(1));
    const std::vector<std::uint64_t> keys = Keys(entries, distinct);
    const auto text = std::make_shared<const std::u16string>(entries, u'x');
    Engine::ResultList list;
    ExchangeCount exchanges;
    const Engine::Subscription subscription = list.Subscribe(exchanges);
    for (auto _ : state) {
        state.PauseTiming();
        list.Clear();
        list.Reserve(entries);
        for (std::size_t k = 0; k < entries; ++k)
            list.AddItem(text, k, 1);
        state.ResumeTiming();
        Engine::OrderByKeys(list, keys, Engine::Marks::EachPass);
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["distinct"] = static_cast<double>(distinct);
    state.counters["exchanges"] = static_cast<double>(exchanges.count);
}

}  // namespace

// From about 10^6 to 10^10 exchanges, three points a decade.
BENCHMARK(BM_OrderByExchanges)
    ->ArgsProduct({{1'000'000}, {3, 5, 10, 21, 44, 94, 201, 432, 929, 2001, 4310, 9284, 20001}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OrderByKeys)
    ->ArgsProduct({{1'000'000}, {3, 5, 10, 21, 44, 94, 201, 432, 929, 2001, 4310, 9284, 20001}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The smoke test's cases.
BENCHMARK(BM_OrderByExchanges)->Args({1000, 10})->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_OrderByKeys)->Args({1000, 10})->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
