// How late the window's event loop fires timers, against the real clock: a 1 ms timer
// alone, then a 30 ms reel step alone, then both together, on the real window and painter.
// Prints lateness percentiles in real ms. Needs a display, like the game.
//   forest-timer-lateness [SPEED]    the machine's time at 1 (default), 2, 4 or 8x
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "machine/machine.h"
#include "platform/game.h"

namespace {

using namespace forest;

// 4 s of real time a phase, whatever the speed.
Millis phaseLength = 4000;

const GameLoop* loop = nullptr;
std::array<std::vector<double>, 3> fast;  // lateness of the 1 ms timer, by phase
std::array<std::vector<double>, 3> reel;  // lateness of the 30 ms timer, by phase
int phase = 0;

double lateness(const GameForm& f) {
    return loop->elapsed() - loop->clock().realAt(f.now());
}

void nextPhase(GameForm& f) {
    ++phase;
    f.Disable(TimerId::Timer7);
    f.Disable(TimerId::Timer1);
    if (phase == 1) f.Enable(TimerId::Timer1);
    if (phase == 2) {
        f.Enable(TimerId::Timer1);
        f.Enable(TimerId::Timer7);
    }
    if (phase == 3) f.requestClose();
}

// A 1 ms hand-over that changes something each time, so the engine never lets it sleep.
void FastStep(GameForm& f) {
    fast[static_cast<std::size_t>(phase)].push_back(lateness(f));
    f.setLightStep(f.lightStep() + 1);
    if (f.now() >= phaseLength * (phase + 1)) nextPhase(f);
}

// The real left-reel step: a caption and colour change the painter has to draw.
void ReelStep(GameForm& f) {
    reel[static_cast<std::size_t>(phase)].push_back(lateness(f));
    TimerTable[static_cast<std::size_t>(TimerId::Timer1)].handler(f);
    if (f.now() >= phaseLength * (phase + 1)) nextPhase(f);
}

void report(const char* what, std::vector<double> v) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
    };
    std::printf("%-28s n=%5zu  median %.3f  p90 %.3f  p99 %.3f  max %.3f ms\n", what, v.size(),
                at(0.5), at(0.9), at(0.99), v.back());
}

int measure(int speed) {
    std::array<TimerSpec, TimerCount> timers = TimerTable;
    timers[static_cast<std::size_t>(TimerId::Timer7)].handler = FastStep;
    timers[static_cast<std::size_t>(TimerId::Timer1)].handler = ReelStep;
    const MachineTable table{timers, Machine().reelWindowChanged};
    GameSetup setup;
    setup.machine = &table;
    setup.sound = false;
    setup.shell = false;
    Game assembled(setup);
    GameLoop& game = assembled.loop();
    loop = &game;
    game.setSpeed(speed);
    phaseLength = 4000 * game.speed();
    assembled.form().Enable(TimerId::Timer7);
    game.run();

    report("1 ms timer alone", fast[0]);
    report("30 ms reel step alone", reel[1]);
    report("1 ms timer beside reel", fast[2]);
    report("30 ms reel step beside 1 ms", reel[2]);
    const auto& s = game.stats();
    std::printf("frames: first (whole board) %.2f ms, mean %.3f ms, longest %.2f ms\n",
                s.firstFrameMs, s.frames > 0 ? s.drawMs / static_cast<double>(s.frames) : 0.0,
                s.longestFrameMs);
    std::printf("wake-ups %llu, firings %llu, frames drawn %llu in %.1f s\n",
                static_cast<unsigned long long>(s.wakeups),
                static_cast<unsigned long long>(s.firings),
                static_cast<unsigned long long>(s.frames), game.elapsed() / 1000.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return measure(argc > 1 ? std::atoi(argv[1]) : 1);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "timer-lateness: %s\n", e.what());
        return 1;
    }
}
