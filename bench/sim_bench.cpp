// The whole machine in virtual time on one core: spins per second, how much faster than
// real time, and the cost of one timer firing, with idle polls asleep and awake.
#include <benchmark/benchmark.h>

#include "app/sim/simulator.h"
#include "board/random.h"

namespace forest::sim {
namespace {

constexpr std::uint64_t SpinsPerIteration = 2000;

void SimulatedSpins(benchmark::State& state) {
    std::uint64_t seed = 1;
    std::uint64_t spins = 0, firings = 0;
    double virtualSeconds = 0;
    for (auto _ : state) {
        SeededRandom random(seed++);
        RunOptions options;
        options.spins = SpinsPerIteration;
        options.sleepIdlePolls = state.range(0) != 0;
        const Tally t = runMachine(random, options);
        benchmark::DoNotOptimize(t.panelNumber[21]);
        spins += t.spinsEnded;
        firings += t.firings;
        virtualSeconds += static_cast<double>(t.virtualMillis) / 1000;
    }
    using benchmark::Counter;
    state.counters["spins/s"] = Counter(static_cast<double>(spins), Counter::kIsRate);
    state.counters["speedup"] = Counter(virtualSeconds, Counter::kIsRate);
    state.counters["s/firing"] =
        Counter(static_cast<double>(firings), Counter::kIsRate | Counter::kInvert);
    state.counters["firings/spin"] = static_cast<double>(firings) / static_cast<double>(spins);
}
BENCHMARK(SimulatedSpins)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("sleep_idle_polls")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace forest::sim

BENCHMARK_MAIN();
