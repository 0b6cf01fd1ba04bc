// The game with a forced opening, started at launch: for screenshots and cost measurements.
//   forest-spring-demo --scenario super-group|super-ion|spinning [--seed N] [--quit-after MS]
//                      [--report-first-frame] [--phases] [--frames] [--zoom N] [--fullscreen]
//                      [--legible] [--calm] [--records] [--data-counter]
// --records keeps the records as the game does (under XDG_STATE_HOME), for the tests.
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/arguments.h"
#include "app/common/draws.h"
#include "app/demo/scenario_random.h"
#include "machine/game_events.h"
#include "machine/machine.h"
#include "platform/game.h"

namespace {

using namespace forest;

// What parse() hands to play(). After parse() the scenario is one of the three known names.
struct Options {
    std::string scenario;
    // A fixed default, so that runs without --seed all start from the same seed.
    std::uint64_t seed = 1;
    // 0 means no limit: play() then sets no quit timer.
    long quitAfterMs = 0;
    bool reportFirstFrame = false;
    bool phases = false;
    bool frames = false;
    WindowOptions window;
    bool legible = false;
    bool calm = false;
    bool records = false;
    bool dataCounter = false;
};

// Prints when each stage of a round begins, so that a measurement can follow the round; and,
// if asked, how many frames the loop has painted so far, every quarter second of play.
class PhasePrinter final : public Observer, GameEvents {
  public:
    bool phases = false;
    // Needed before the first changed timer when phases is on, because onTimer dereferences it
    // unchecked. play() sets it as soon as the game exists.
    const GameForm* form = nullptr;
    // Null unless --frames was given; onTimer takes null as "print no counts".
    const GameLoop* framesOf = nullptr;

    void onTimer(std::int64_t ms, TimerId id, bool changed) override {
        // Counts are printed only when a timer fires, at the first one at or past the mark. With
        // the mark at 250, a timer at 260 prints and moves the mark to 510, not 500, so lines are
        // at least 250 ms apart.
        if (framesOf != nullptr && ms >= nextFrames_) {
            std::fprintf(stderr, "frames-so-far %llu at %lld\n",
                         static_cast<unsigned long long>(framesOf->stats().frames),
                         static_cast<long long>(ms));
            std::fflush(stderr);
            nextFrames_ = ms + 250;
        }
        // Timers that changed nothing are not decoded. The decoder answers by calling the
        // GameEvents overrides below, which do the printing.
        if (phases && changed) decoder_.fired(*form, ms, id);
    }

  private:
    static void print(const char* name, std::int64_t ms) {
        std::fprintf(stderr, "phase %s %lld\n", name, static_cast<long long>(ms));
        std::fflush(stderr);
    }
    void spinStarted(Millis at, int) override { print("spin", at); }
    void jackpotDrawn(Millis at, odds::Notice notice) override { noticePhase(at, notice); }
    void missDrawn(Millis at, odds::Notice notice) override { noticePhase(at, notice); }
    // Shared by hits and misses, so a notice line does not tell how the spin ends. Notices other
    // than these two print nothing.
    void noticePhase(Millis at, odds::Notice notice) {
        if (notice == odds::Notice::Group) print("group-notice", at);
        if (notice == odds::Notice::Ion) print("ion-notice", at);
    }
    void jackpotShown(Millis at, odds::JackpotShow show, odds::Notice) override {
        // A jackpot has two shows that are not reported as a super reach, Normal and
        // StopAndRevive; a miss has only Normal.
        if (show != odds::JackpotShow::Normal && show != odds::JackpotShow::StopAndRevive)
            print("super-reach", at);
    }
    void missShown(Millis at, odds::MissShow show, odds::Notice) override {
        if (show != odds::MissShow::Normal) print("super-reach", at);
    }
    void roundStarted(Millis at) override { print("jackpot-round", at); }
    void roundPaid(Millis at) override { print("jackpot-end", at); }

    // GameEvents is a private base, so *this can be passed as one only from inside the class.
    GameEventDecoder decoder_{*this};
    std::int64_t nextFrames_ = 0;
};

constexpr const char* DemoUsage =
    "usage: forest-spring-demo --scenario super-group|super-ion|spinning [--seed N] "
    "[--quit-after MS] [--report-first-frame] [--phases] [--frames] [--zoom N] "
    "[--fullscreen] [--legible] [--calm] [--records] [--data-counter]\n";

// reportUsageError writes to an ostream while this program prints through stdio, so the text is
// built in a string first. std::exit does not unwind the stack: the locals of the calling parse()
// are not destroyed.
[[noreturn]] void usageError(std::string_view why) {
    std::ostringstream err;
    reportUsageError(err, "forest-spring-demo", why);
    std::fputs(err.str().c_str(), stderr);
    std::exit(2);
}

// Returns only for a command line that can be played. --help ends the process here with status 0,
// a mistake with status 2.
Options parse(int argc, char** argv) {
    Options o;
    // The reader keeps only a span over this vector, so the vector has to outlive it.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    ArgumentReader arg(args);
    try {
        while (arg.next()) {
            const std::string_view name = arg.name();
            if (name == "--scenario") {
                o.scenario = arg.value();
            } else if (name == "--seed") {
                o.seed = arg.number(0, std::numeric_limits<std::uint64_t>::max());
            } else if (name == "--quit-after") {
                // The upper bound is the largest long, so the cast cannot change the value.
                o.quitAfterMs = static_cast<long>(arg.number(0, std::numeric_limits<long>::max()));
            } else if (name == "--zoom") {
                o.window.zoom = static_cast<int>(arg.number(1, 4));
            } else {
                // Every name not matched above is treated as an option without a value, before it
                // is looked up: --calm=1 is refused here, and so is an unknown --foo=1.
                arg.flag();
                if (name == "--phases") {
                    o.phases = true;
                } else if (name == "--frames") {
                    o.frames = true;
                } else if (name == "--fullscreen") {
                    o.window.fullscreen = true;
                } else if (name == "--legible") {
                    o.legible = true;
                } else if (name == "--calm") {
                    o.calm = true;
                } else if (name == "--records") {
                    o.records = true;
                } else if (name == "--data-counter") {
                    o.dataCounter = true;
                } else if (name == "--report-first-frame") {
                    o.reportFirstFrame = true;
                } else if (name == "--help" || name == "-h") {
                    std::fputs(DemoUsage, stdout);
                    std::exit(0);
                } else {
                    throw UsageError("unknown option '" + quoteSafely(arg.raw()) + "'");
                }
            }
        }
    } catch (const UsageError& e) {
        usageError(e.what());
    }
    // Checked after the loop, since the option may stand anywhere. An empty value, as in
    // --scenario=, counts as missing.
    if (o.scenario != "super-group" && o.scenario != "super-ion" && o.scenario != "spinning")
        usageError(o.scenario.empty() ? "--scenario is required"
                                      : "--scenario is super-group, super-ion or spinning, not '" +
                                            quoteSafely(o.scenario) + "'");
    return o;
}

// ms since the kernel started this process (10 ms steps: procfs counts clock ticks).
double msSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    std::getline(in, line);
    // The command name may hold blanks: the fields after it start behind the last ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long startTicks = 0;
    // The text now starts at field 3, the process state, so n starts at 3 too. Field 22 is the
    // start time in clock ticks since boot.
    for (int n = 3; n <= 22 && rest >> field; ++n)
        if (n == 22) startTicks = std::stoull(field);
    timespec boot{};
    // The start time counts from boot with suspended time included, so the clock must do the same;
    // CLOCK_MONOTONIC would fall behind after a suspend.
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double nowMs = static_cast<double>(boot.tv_sec) * 1000.0 + boot.tv_nsec / 1e6;
    // Ticks to milliseconds: at 100 ticks a second, a start at tick 12345 is 123450 ms after boot.
    return nowMs -
           static_cast<double>(startTicks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// An SDL timer callback, which may run on another thread, so it touches nothing of the game and
// only queues an event. Returning 0 stops the timer from repeating.
Uint32 pushQuit(Uint32, void*) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    return 0;
}

int play(const Options& o, std::chrono::steady_clock::time_point mainEntered) {
    // The setup gets plain pointers to this and to phases, so both are declared before the game
    // and destroyed after it.
    std::unique_ptr<RandomSource> random;
    if (o.scenario == "super-group")
        random = std::make_unique<OpeningRandom>(superGroupOpening(), o.seed);
    else if (o.scenario == "super-ion")
        random = std::make_unique<OpeningRandom>(superIonOpening(), o.seed);
    else
        random = std::make_unique<NoReachRandom>(o.seed);
    PhasePrinter phases;
    phases.phases = o.phases;
    GameSetup setup;
    setup.random = random.get();
    // With neither option there is no observer, and PhasePrinter is never called.
    setup.observer = o.phases || o.frames ? &phases : nullptr;
    setup.shell = false;
    if (o.window.zoom) setup.settings.set("zoom", *o.window.zoom);
    setup.settings.set("fullscreen", o.window.fullscreen);
    setup.settings.set("legible", o.legible);
    setup.settings.set("calm", o.calm);
    setup.settings.set("data_counter", o.dataCounter);
    if (o.records) setup.records = recordsPath();
    Game game(setup);
    GameForm& form = game.form();
    GameLoop& loop = game.loop();
    // The form and the loop exist only once the game is built, though the observer was handed over
    // before. These pointers must be set before loop.run() begins firing timers.
    phases.form = &form;
    if (o.frames) phases.framesOf = &loop;
    if (o.reportFirstFrame) {
        loop.onFirstFrame([mainEntered](double) {
            // Taken before msSinceProcessStart() is called, so the time spent reading procfs is
            // not counted in it.
            const double sinceMain = std::chrono::duration<double, std::milli>(
                                         std::chrono::steady_clock::now() - mainEntered)
                                         .count();
            std::fprintf(stderr, "first-frame-ms %.1f (from main %.1f)\n", msSinceProcessStart(),
                         sinceMain);
        });
    }
    // The player's click, at once: timer time 0 is the loop's start.
    StartClick(form);
    if (o.quitAfterMs > 0) SDL_AddTimer(static_cast<Uint32>(o.quitAfterMs), pushQuit, nullptr);
    loop.run();
    const auto& s = loop.stats();
    std::fprintf(stderr, "frames %llu wakeups %llu firings %llu draw-ms %.1f longest-ms %.2f\n",
                 static_cast<unsigned long long>(s.frames),
                 static_cast<unsigned long long>(s.wakeups),
                 static_cast<unsigned long long>(s.firings), s.drawMs, s.longestFrameMs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The first statement, so that parsing and building the game count in the time from main.
    const auto entered = std::chrono::steady_clock::now();
    // Outside the try block because parse() reports usage errors and exits by itself; what play()
    // throws ends with status 1.
    const Options o = parse(argc, argv);
    try {
        return play(o, entered);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "forest-spring-demo: %s\n", e.what());
        return 1;
    }
}
