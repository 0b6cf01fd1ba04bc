// The machine's clock as a window drives it: woken late by a busy computer, at any speed,
// with speed changes, fast-forward and skips, its board log (times counted from the Start
// click) is the simulator's for the same draws.
#include "machine/machine_clock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "app/sim/board_log.h"
#include "app/sim/options.h"
#include "app/sim/simulator.h"
#include "board/random.h"
#include "machine/machine.h"
#include "records/game_observer.h"

namespace forest::sim {
namespace {

// What the player does at a wake-up of the window's loop (counted from 1).
using Script = std::function<void(MachineClock&, int wake, double real)>;

struct Window {
    int speed = 1;
    double lateMs = 0;    // every wake-up late by up to this much
    double hiccupMs = 0;  // and every 40th by this much more
    Script script;
};

class ShiftedLog final : public Observer {
  public:
    explicit ShiftedLog(std::ostream& out) : writer_(out) {}
    void attach(const GameForm& form) { form_ = &form; }
    bool wantsChanges() const override { return true; }
    void onChange(std::int64_t ms, int slot, Property property) override {
        writer_.change(*form_, ms - start, slot, property);
    }
    void flush() { writer_.flush(); }
    Millis start = 0;  // the machine's time of the Start click

  private:
    BoardLogWriter writer_;
    const GameForm* form_ = nullptr;
};

struct WindowRun {
    std::string boardLog;
    records::Session session;  // what the records keep of it
};

// A window's loop on a fake real clock: it sleeps until the next firing is due, wakes late as
// `w` says, and clicks Start 2.3456 s after it began. `machineMs` of play, and not a firing more.
WindowRun playWindow(RandomSource& random, const Window& w, Millis machineMs,
                     std::ostream* stalls = nullptr) {
    std::ostringstream out;
    ShiftedLog log(out);
    // The records' wall clock is the machine's, so that equal runs keep equal records.
    records::Recorder recorder(
        nullptr, [&log](Millis at) { return at - log.start; },
        [](records::UnixMillis) { return std::string("2026-12-15"); });
    records::GameObserver watcher(recorder, &log);
    NullSound sound;
    NullShell shell;
    GameForm form(Machine(), Services{&random, &sound, &shell, &watcher});
    log.attach(form);
    watcher.attach(form);
    form.engine().setSleepIdlePolls(true);
    double real = 1234.5;
    MachineClock clock(real, [stalls](const std::string& line) {
        if (stalls != nullptr) *stalls << line;
    });
    clock.setSpeed(w.speed, real);
    real += 2345.6;
    clock.advance(form.engine(), real);
    log.start = form.now();
    StartClick(form);
    std::mt19937 late(7);
    std::uniform_real_distribution<double> lateness(0, w.lateMs);
    const Millis end = log.start + machineMs;
    try {
        for (int wake = 1;; ++wake) {
            const auto due = form.engine().nextDue();
            if (!due || *due > end) break;
            real = std::max(real, clock.realAt(*due)) + lateness(late) +
                   (wake % 40 == 0 ? w.hiccupMs : 0);
            if (w.script) w.script(clock, wake, real);
            clock.advance(form.engine(), std::min(real, clock.realAt(end)));
        }
    } catch (const DrawsExhausted&) {
    }
    log.flush();
    return {out.str(), recorder.session()};
}

std::string windowLog(RandomSource& random, const Window& w, Millis machineMs,
                      std::ostream* stalls = nullptr) {
    return playWindow(random, w, machineMs, stalls).boardLog;
}

std::string simLog(RandomSource& random, std::uint64_t spins) {
    std::ostringstream out;
    RunOptions options;
    options.spins = spins;
    options.boardLog = &out;
    runMachine(random, options);
    return out.str();
}

// The lines before machine time `ms`.
std::vector<std::string> before(const std::string& log, Millis ms) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (std::stoll(line) >= ms) break;
        lines.push_back(line);
    }
    return lines;
}

// Empty if equal; else the first line that differs.
std::string firstDifference(const std::vector<std::string>& window,
                            const std::vector<std::string>& sim) {
    for (std::size_t i = 0; i < std::max(window.size(), sim.size()); ++i) {
        const std::string a = i < window.size() ? window[i] : "(none)";
        const std::string b = i < sim.size() ? sim[i] : "(none)";
        if (a != b) return "line " + std::to_string(i + 1) + ": window " + a + ", sim " + b;
    }
    return "";
}

constexpr std::uint64_t Seed = 4242;
constexpr Millis Played = 150'000;

struct Case {
    const char* name;
    Window window;
};

TEST(MachineClock, AnyWindowPlaysTheSimulatorsRunForTheSameSeed) {
    SeededRandom reference(streamSeed(Seed));
    const auto sim = before(simLog(reference, 200), Played);
    ASSERT_GT(sim.size(), 5000U);
    const Case cases[] = {
        {"1x, on time", {1, 0, 0, {}}},
        {"4x, on time", {4, 0, 0, {}}},
        {"8x, on time", {8, 0, 0, {}}},
        // A busy computer: every wake-up up to 40 ms late, every 40th 1.5 s more.
        {"1x, busy", {1, 40, 1500, {}}},
        {"8x, busy", {8, 40, 1500, {}}},
        {"speeds changed and fast-forward held",
         {1, 5, 0,
          [](MachineClock& c, int wake, double real) {
              if (wake % 97 == 0) c.faster(real);
              if (wake % 181 == 0) c.slower(real);
              c.holdFastForward(wake % 300 > 250, real);
          }}},
        {"skipped presentations and rounds",
         {2, 5, 0,
          [](MachineClock& c, int wake, double) {
              if (wake % 150 == 0) c.skip();
          }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeededRandom random(streamSeed(Seed));
        EXPECT_EQ(firstDifference(before(windowLog(random, c.window, Played), Played), sim), "");
    }
}

TEST(MachineClock, TheToursDrawsPlayTheSimulatorsRunThroughEveryJackpot) {
    std::ifstream file(FOREST_CATALOGUE_DIR "/tour.draws");
    const std::vector<double> draws = readDraws(file, "tour.draws");
    ScriptedRandom reference(draws);
    // Both stop where the draws run out.
    const auto sim = before(simLog(reference, 1000), Played * 10);
    for (const Window& w : {Window{1, 30, 1200, {}}, Window{8, 30, 1200, {}}}) {
        ScriptedRandom random(draws);
        const auto window = before(windowLog(random, w, Played * 10), Played * 10);
        EXPECT_EQ(firstDifference(window, sim), "") << "at " << w.speed << "x";
    }
}

TEST(MachineClock, TheRecordsCountTheSameAtEverySpeed) {
    const auto played = [](const Window& w) {
        SeededRandom random(streamSeed(Seed));
        return playWindow(random, w, Played * 4).session;
    };
    const records::Session atOne = played({1, 0, 0, {}});
    ASSERT_GT(atOne.spins, 50);
    ASSERT_GE(atOne.jackpots.size(), 2U);
    const Window others[] = {{8, 40, 1500, {}},
                             {4, 0, 5000, {}},  // stalls waited through
                             {1, 5, 0, [](MachineClock& c, int wake, double real) {
                                  if (wake % 97 == 0) c.faster(real);
                                  c.holdFastForward(wake % 300 > 250, real);
                              }}};
    for (const Window& w : others) EXPECT_EQ(played(w), atOne) << w.speed << "x";
}

TEST(MachineClock, AStallPastTheBoundIsWaitedThroughAndSaidOnce) {
    SeededRandom reference(streamSeed(Seed));
    const auto sim = before(simLog(reference, 200), Played);
    SeededRandom random(streamSeed(Seed));
    std::ostringstream said;
    // Every 40th wake-up 5 s late: a window dragged, a computer asleep.
    const Window stalled{4, 0, 5000, {}};
    EXPECT_EQ(firstDifference(before(windowLog(random, stalled, Played, &said), Played), sim), "");
    std::istringstream lines(said.str());
    std::string first, second;
    std::getline(lines, first);
    EXPECT_NE(first.find("the game could not keep time for 5 s"), std::string::npos) << first;
    EXPECT_FALSE(std::getline(lines, second)) << "said again: " << second;
}

TEST(MachineClock, ALatenessUpToTheBoundIsCaughtUpWithoutWaiting) {
    SeededRandom random(streamSeed(Seed));
    NullSound sound;
    NullShell shell;
    GameForm form(Machine(), Services{&random, &sound, &shell, nullptr});
    MachineClock clock(0);
    clock.setSpeed(8, 0);
    StartClick(form);
    const double late = MachineClock::MaxCatchUpMs - 1;
    const auto step = clock.advance(form.engine(), late);
    EXPECT_FALSE(step.stalled);
    EXPECT_GT(step.firings, 100U);
    EXPECT_EQ(form.now(), clock.machineAt(late));
    EXPECT_EQ(clock.machineAt(late), static_cast<Millis>(late * 8));
}

TEST(MachineClock, SpeedStepsThroughOneTwoFourEightAndKeepsTheMachinesTime) {
    MachineClock clock(100);
    EXPECT_EQ(clock.machineAt(1100), 1000);
    EXPECT_TRUE(clock.faster(1100));
    EXPECT_EQ(clock.speed(), 2);
    EXPECT_EQ(clock.machineAt(1600), 2000);
    EXPECT_TRUE(clock.faster(1600));
    EXPECT_TRUE(clock.faster(1600));
    EXPECT_FALSE(clock.faster(1600));
    EXPECT_EQ(clock.speed(), 8);
    clock.setSpeed(1, 1600);
    clock.holdFastForward(true, 1600);
    EXPECT_EQ(clock.speed(), 8);
    EXPECT_EQ(clock.machineAt(1700), 2800);
    clock.holdFastForward(false, 1700);
    EXPECT_EQ(clock.chosenSpeed(), 1);
    EXPECT_EQ(clock.machineAt(1800), 2900);
    EXPECT_FALSE(clock.slower(1800));
    for (const auto& [asked, got] : {std::pair{0, 1}, {3, 2}, {5, 4}, {8, 8}, {100, 8}})
        EXPECT_EQ(MachineClock::validSpeed(asked), got) << asked;
}

TEST(MachineClock, ASkipEndsWhereTheNextSpinStarts) {
    SeededRandom random(streamSeed(Seed));
    NullSound sound;
    NullShell shell;
    GameForm form(Machine(), Services{&random, &sound, &shell, nullptr});
    MachineClock clock(0);
    clock.skip();
    EXPECT_FALSE(clock.advance(form.engine(), 10).skipped) << "before Start nothing plays";
    EXPECT_FALSE(clock.skipping());
    StartClick(form);
    clock.advance(form.engine(), 2000);  // the first spin turns
    ASSERT_FALSE(form.IsEnabled(TimerId::Timer8));
    clock.skip();
    const auto step = clock.advance(form.engine(), 2001);
    EXPECT_TRUE(step.skipped);
    EXPECT_FALSE(form.IsEnabled(TimerId::Timer8)) << "Timer8 fired: the next spin began";
    EXPECT_TRUE(form.IsEnabled(TimerId::Timer4));
    // From there on at the player's speed again.
    EXPECT_EQ(clock.machineAt(2101), form.now() + 100);
}

}  // namespace
}  // namespace forest::sim
