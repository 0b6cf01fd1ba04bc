// The painter on an offscreen board surface: a whole frame, the repaint after one reel
// step, and one 10 ms tick of the group sweep with its repaint; and the data counter's repaint
// after a spin of a long day, at zoom 1 and 2.
#include <benchmark/benchmark.h>

#include "board/random.h"
#include "embedded_pictures.h"
#include "machine/machine.h"
#include "platform/fonts.h"
#include "platform/painter.h"
#include "platform/pictures.h"
#include "records/day_summary.h"

namespace forest {
namespace {

struct Board {
    Board()
        : pictures(embedded_pictures()),
          fonts(FOREST_FONTS_CONF_SOURCE),
          random(1),
          form(Machine(), Services{&random, nullptr, nullptr, nullptr}),
          painter(pictures, fonts),
          surface(makeBoardSurface(ClientWidthPixels, ClientHeightPixels)) {
        painter.paint(form, buttons, surface.get());
    }
    std::size_t paint() { return painter.paint(form, buttons, surface.get()).size(); }

    Pictures pictures;
    FontBook fonts;
    SeededRandom random;
    GameForm form;
    ButtonPanel buttons;
    Painter painter;
    SurfacePtr surface;
};

Board& board() {
    static Board b;
    return b;
}

void FullFrame(benchmark::State& state) {
    Board& b = board();
    for (auto _ : state) {
        b.painter.invalidateAll();
        benchmark::DoNotOptimize(b.paint());
    }
}
BENCHMARK(FullFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void ReelStep(benchmark::State& state) {
    Board& b = board();
    b.paint();
    const Step step = TimerTable[static_cast<std::size_t>(TimerId::Timer2)].handler;
    for (auto _ : state) {
        step(b.form);
        benchmark::DoNotOptimize(b.paint());
    }
}
BENCHMARK(ReelStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void GroupSweepTick(benchmark::State& state) {
    Board& b = board();
    b.paint();
    for (auto _ : state) {
        // A sweep lasts 110 ticks; start the next as soon as one ends.
        if (!b.form.IsEnabled(TimerId::Gungo)) b.form.Enable(TimerId::Gungo);
        b.form.engine().advanceTo(b.form.now() + 10);
        benchmark::DoNotOptimize(b.paint());
    }
}
BENCHMARK(GroupSweepTick)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A day of 3,000 spins with a jackpot every 100, every third in kakuhen, as the counter
// would be given it after each spin.
records::Session longDay(std::int64_t spins) {
    records::Session s;
    s.day = "2026-12-15";
    s.spins = spins;
    for (std::int64_t at = 100; at <= spins; at += 100) {
        records::Jackpot j;
        j.spin = at;
        j.spinsSincePrevious = 100;
        j.kakuhenAfter = at % 300 == 0;
        s.jackpots.push_back(j);
        s.points += 370 - 11 * 100;
    }
    return s;
}

void CounterAfterASpin(benchmark::State& state) {
    const int zoom = static_cast<int>(state.range(0));
    Board& b = board();
    View v = zoomedView(zoom);
    v.panel = paint::DataCounter::Width;
    SurfacePtr wide =
        makeBoardSurface((ClientWidthPixels + v.panel) * zoom, ClientHeightPixels * zoom);
    b.painter.setView(v);
    b.painter.paint(b.form, b.buttons, wide.get());
    std::int64_t spins = 3000;
    for (auto _ : state) {
        // What the desktop does on a spin: the day summed up again, then the panel repainted.
        const records::Session day = longDay(++spins);
        paint::CounterDay shown;
        shown.summary = records::summarize(day.day, std::span(&day, 1));
        b.painter.counter().show(std::move(shown));
        benchmark::DoNotOptimize(b.painter.paint(b.form, b.buttons, wide.get()).size());
    }
    b.painter.setView(zoomedView(1));
}
BENCHMARK(CounterAfterASpin)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace forest

int main(int argc, char** argv) {
    if (TTF_Init() != 0) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TTF_Quit();
    return 0;
}
