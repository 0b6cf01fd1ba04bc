// Timer firings per second in virtual time: the three reels stepping every 30 ms beside a
// 1 ms polling step that never finds its condition, with and without sleeping idle polls.
#include <benchmark/benchmark.h>

#include "board/random.h"
#include "machine/machine.h"

namespace forest {
namespace {

void ReelsWithPoll(benchmark::State& state) {
    SeededRandom random(1);
    GameForm form(Machine(), Services{&random, nullptr, nullptr, nullptr});
    form.engine().setSleepIdlePolls(state.range(0) != 0);
    form.Enable(TimerId::Timer1);
    form.Enable(TimerId::Timer2);
    form.Enable(TimerId::Timer3);
    // Out12 polls for a target the middle reel never shows while Ind(4) holds "99".
    form.setText(Ind(4), "99");
    form.Enable(TimerId::Out12);
    std::uint64_t firings = 0;
    Millis t = 0;
    for (auto _ : state) {
        t += 1000;
        firings += form.engine().advanceTo(t);
    }
    state.counters["firings/s"] =
        benchmark::Counter(static_cast<double>(firings), benchmark::Counter::kIsRate);
    state.counters["virtual_s/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ReelsWithPoll)->Arg(0)->Arg(1)->ArgName("sleep_idle_polls");

}  // namespace
}  // namespace forest

BENCHMARK_MAIN();
