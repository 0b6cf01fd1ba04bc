#include "machine/machine_clock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace forest {

namespace {
// A skip plays at most this much of the machine's time a call, so a window stays responsive
// even if no spin were ever to start again. A jackpot round with its re-lottery is under 40 s.
constexpr Millis MostSkippedAtOnce = 10 * 60 * 1000;
}  // namespace

MachineClock::MachineClock(double realNow, StallLog stallLog)
    : anchorReal_(realNow), stallLog_(std::move(stallLog)) {}

int MachineClock::validSpeed(int speed) {
    int best = Speeds[0];
    for (int s : Speeds) {
        if (s <= speed) best = s;
    }
    return best;
}

void MachineClock::anchor(double realNow, double machine) {
    anchorReal_ = realNow;
    anchorMachine_ = machine;
}

// The clock goes on from where it is: only what comes after runs at the new speed.
void MachineClock::setSpeed(int speed, double realNow) {
    const double machine = anchorMachine_ + (realNow - anchorReal_) * this->speed();
    chosen_ = validSpeed(speed);
    anchor(realNow, machine);
}

bool MachineClock::faster(double realNow) {
    const int before = chosen_;
    for (int s : Speeds) {
        if (s > chosen_) {
            setSpeed(s, realNow);
            break;
        }
    }
    return chosen_ != before;
}

bool MachineClock::slower(double realNow) {
    const int before = chosen_;
    int below = chosen_;
    for (int s : Speeds) {
        if (s < chosen_) below = s;
    }
    setSpeed(below, realNow);
    return chosen_ != before;
}

void MachineClock::holdFastForward(bool held, double realNow) {
    if (held == held_) return;
    const double machine = anchorMachine_ + (realNow - anchorReal_) * speed();
    held_ = held;
    anchor(realNow, machine);
}

Millis MachineClock::machineAt(double realNow) const {
    // A hair over, so that realAt(t) always reaches t despite rounding.
    constexpr double Rounding = 1e-6;
    return static_cast<Millis>(
        std::floor(anchorMachine_ + (realNow - anchorReal_) * speed() + Rounding));
}

double MachineClock::realAt(Millis machine) const {
    return anchorReal_ + (static_cast<double>(machine) - anchorMachine_) / speed();
}

bool MachineClock::playSkip(TimerEngine& engine, Advance& out) {
    const Millis limit = engine.now() + MostSkippedAtOnce;
    while (true) {
        // Timer8 waits for the next spin: its firing is where the board is shown again.
        if (engine.isEnabled(TimerId::Timer8)) {
            out.firings += engine.advanceTo(engine.due(TimerId::Timer8));
            skipping_ = false;
            out.skipped = true;
            return true;
        }
        const auto due = engine.nextDue();
        if (!due) {  // nothing plays (before Start): nothing to skip
            skipping_ = false;
            return true;
        }
        if (*due > limit) return false;
        if (engine.fireNext(*due)) ++out.firings;
    }
}

MachineClock::Advance MachineClock::advance(TimerEngine& engine, double realNow) {
    Advance out;
    if (skipping_) {
        if (!playSkip(engine, out)) return out;
        if (out.skipped) anchor(realNow, static_cast<double>(engine.now()));
    }
    Millis target = machineAt(realNow);
    const auto due = engine.nextDue();
    if (due && target > *due && static_cast<double>(target - *due) / speed() > MaxCatchUpMs) {
        // Waited through: the firing that fell due first fires now, and the rest follow at
        // their own distance from it.
        if (++stalls_ == 1 && stallLog_) {
            // In tenths of a second; no stream here, the page's module carries none.
            const long tenths = std::lround((realAt(target) - realAt(*due)) / 100.0);
            std::string seconds = std::to_string(tenths / 10);
            if (tenths % 10 != 0) seconds += "." + std::to_string(tenths % 10);
            stallLog_("forest-spring: the game could not keep time for " + seconds +
                      " s (the window held, or the computer asleep); the machine waited and "
                      "plays on from where it stopped, the same run\n");
        }
        out.stalled = true;
        anchor(realNow, static_cast<double>(*due));
        target = *due;
    }
    out.firings += engine.advanceTo(std::max(target, engine.now()));
    return out;
}

}  // namespace forest
