#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "board/timer_ids.h"

namespace forest {

using Millis = std::int64_t;

// The enabled and sleeping timers are bits of one 64-bit word each.
static_assert(TimerCount <= 64, "more timers than bits in the engine's masks");

// Fires the handler of a timer; returns whether the firing changed anything at all.
using FireFn = bool (*)(void* context, TimerId id);

// Named interval timers on an injected clock. Nothing ticks: the engine always knows
// the earliest due time, and advanceTo() fires exactly the firings that fall due.
class TimerEngine {
  public:
    // How advanceTo treats a clock that jumped ahead of the schedule.
    enum class Catchup : std::uint8_t {
        Exact,      // virtual time: every firing up to t happens, at its own due time
        SkipMissed  // real time: a timer that fell behind by more than one interval fires once
                    // and is rescheduled from t, so a stalled window sees no burst
    };

    TimerEngine(const std::array<int, TimerCount>& intervals, FireFn fire, void* context);

    Millis now() const { return now_; }

    void enable(TimerId id);
    void disable(TimerId id);
    void setInterval(TimerId id, int ms);
    bool isEnabled(TimerId id) const { return (enabled_ >> index(id)) & 1U; }
    int interval(TimerId id) const { return interval_[index(id)]; }
    Millis due(TimerId id) const { return due_[index(id)]; }

    // A 1 ms timer whose firing changed nothing reads the same state next time, so it may
    // sleep until some other timer has fired: the result is the same, with far fewer firings.
    void setSleepIdlePolls(bool on) { sleepIdlePolls_ = on; }

    // The earliest due time of any enabled timer, if any timer is enabled.
    std::optional<Millis> nextDue() const;

    // Fires, one at a time, every firing due at or before t; then now() is t.
    // Returns the number of firings.
    std::uint64_t advanceTo(Millis t, Catchup mode = Catchup::Exact);

    // Fires the single earliest firing (if any is due at or before t). Returns false if none.
    bool fireNext(Millis t, Catchup mode = Catchup::Exact);

  private:
    static unsigned index(TimerId id) { return static_cast<unsigned>(id); }
    int earliest(Millis t) const;
    void wakeSleepers(unsigned firedIndex, Millis at);

    std::array<int, TimerCount> interval_{};
    std::array<Millis, TimerCount> due_{};
    std::uint64_t enabled_ = 0;
    std::uint64_t sleeping_ = 0;
    Millis now_ = 0;
    FireFn fire_;
    void* context_;
    int firing_ = -1;  // index of the timer whose handler runs, or -1
    bool firingRescheduled_ = false;
    bool sleepIdlePolls_ = false;
};

}  // namespace forest
