// The painter on an offscreen board surface: a whole frame, the repaint after one reel
// step, and one 10 ms tick of the group sweep with its repaint.
#include <benchmark/benchmark.h>

#include "board/random.h"
#include "embedded_pictures.h"
#include "machine/machine.h"
#include "platform/fonts.h"
#include "platform/painter.h"
#include "platform/pictures.h"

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
