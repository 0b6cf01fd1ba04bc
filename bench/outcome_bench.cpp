// The two engines side by side on one core: spins per second of the machine engine (every
// timer in virtual time) and of the outcome engine (the same draws without timers), and of
// one 3,000-spin session as --sessions plays it. The ratio of the first two is the speed-up.
#include <benchmark/benchmark.h>

#include "app/sim/outcome.h"
#include "app/sim/simulator.h"
#include "board/random.h"

namespace forest::sim {
namespace {

void count(benchmark::State& state, std::uint64_t spins) {
    state.counters["spins/s"] =
        benchmark::Counter(static_cast<double>(spins), benchmark::Counter::kIsRate);
}

void MachineEngine(benchmark::State& state) {
    std::uint64_t seed = 1, spins = 0;
    for (auto _ : state) {
        SeededRandom random(seed++);
        RunOptions options;
        options.spins = 2000;
        const Tally t = runMachine(random, options);
        benchmark::DoNotOptimize(t.panelNumber[21]);
        spins += t.spinsEnded;
    }
    count(state, spins);
}
BENCHMARK(MachineEngine)->Unit(benchmark::kMillisecond);

void OutcomeEngine(benchmark::State& state) {
    std::uint64_t seed = 1, spins = 0;
    for (auto _ : state) {
        RunOptions options;
        options.spins = 1'000'000;
        const Tally t = runOutcomeSeeded(seed++, options);
        benchmark::DoNotOptimize(t.panelNumber[21]);
        spins += t.spinsEnded;
    }
    count(state, spins);
}
BENCHMARK(OutcomeEngine)->Unit(benchmark::kMillisecond);

void OutcomeSession(benchmark::State& state) {
    std::uint64_t seed = 1, spins = 0;
    for (auto _ : state) {
        const SessionResult r = playOutcomeSession(seed++, 3000);
        benchmark::DoNotOptimize(r.endPoints);
        spins += 3000;
    }
    count(state, spins);
}
BENCHMARK(OutcomeSession)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace forest::sim

BENCHMARK_MAIN();
