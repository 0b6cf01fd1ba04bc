#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "board/timer_engine.h"

namespace forest {

// The machine's clock in a window: real time times the player's speed.
//
// The window calls advance() with its real clock whenever it wakes. Every firing that fell
// due since is fired in order, each at its own due time on the machine's clock, so a window
// that woke late (a busy computer, a long frame) plays exactly the run the simulator plays
// for the same draws. The painter only sees the state after the last firing: frames follow
// the display, not the firings.
//
// A stall longer than MaxCatchUpMs of real time (the window dragged, the computer suspended)
// is not caught up: the machine's clock waits through it, as if the game had been paused,
// and goes on from where it stopped. No burst, nothing skipped, the same run; the first such
// stall is said once, as a line handed to the given log.
//
// Skip plays the rest of a reach or jackpot round in one go, up to the start of the next
// spin, and then the clock goes on from there at the player's speed.
class MachineClock {
  public:
    // More than any hiccup of a busy desktop (a long frame, a page-in, an overloaded X
    // server: tens to hundreds of ms), less than a stall a player notices as one. Catching up
    // 2 s at 8x is 16 s of play: a few thousand firings, well under a millisecond.
    static constexpr double MaxCatchUpMs = 2000;
    static constexpr int Speeds[] = {1, 2, 4, 8};
    static constexpr int FastForward = 8;

    using StallLog = std::function<void(const std::string& line)>;

    // Machine time 0 is the real time `realNow`.
    explicit MachineClock(double realNow, StallLog stallLog = {});

    // The player's chosen speed (1, 2, 4 or 8; anything else is taken as the nearest below).
    int chosenSpeed() const { return chosen_; }
    // The speed the clock runs at now: the chosen one, or fast-forward while it is held.
    int speed() const { return held_ ? FastForward : chosen_; }
    static int validSpeed(int speed);
    void setSpeed(int speed, double realNow);
    // One step up or down the speeds; whether the speed changed.
    bool faster(double realNow);
    bool slower(double realNow);
    void holdFastForward(bool held, double realNow);

    // The machine time a real time stands for (never before the last advance).
    Millis machineAt(double realNow) const;
    // The real time at which the machine's clock reaches `machine`.
    double realAt(Millis machine) const;

    struct Advance {
        std::uint64_t firings = 0;
        bool stalled = false;  // the clock waited through a stall
        bool skipped = false;  // a skip ended: the board shows the next spin's start
    };
    // Fires everything due up to the real time now.
    Advance advance(TimerEngine& engine, double realNow);

    // Asks for the rest of the current presentation or round to be played at once.
    void skip() { skipping_ = true; }
    bool skipping() const { return skipping_; }
    // Stalls waited through so far.
    std::uint64_t stalls() const { return stalls_; }

  private:
    void anchor(double realNow, double machine);
    // Plays on to the next spin's start; false if that is further than this call may go.
    bool playSkip(TimerEngine& engine, Advance& out);

    double anchorReal_;
    double anchorMachine_ = 0;
    int chosen_ = 1;
    bool held_ = false;
    bool skipping_ = false;
    std::uint64_t stalls_ = 0;
    StallLog stallLog_;
};

}  // namespace forest
