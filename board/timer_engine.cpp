/*
 * Runs timers on a clock of its own that moves only when told to. advanceTo calls fireNext until
 * nothing is due by the target time; each round takes the earliest due timer, the lowest id on a
 * tie, moves the clock to its due time and runs its step, which may itself enable, disable or
 * retime timers. One-millisecond timers whose step changed nothing can be put to sleep, until a
 * firing that does change something wakes them.
 */
#include "board/timer_engine.h"

#include <bit>

namespace forest {

TimerEngine::TimerEngine(const std::array<int, TimerCount>& intervals, FireFn fire, void* context)
    : interval_(intervals), fire_(fire), context_(context) {}

void TimerEngine::enable(TimerId id) {
    const unsigned i = index(id);
    // A running timer keeps its due time; enabling it again does not restart the wait.
    if (isEnabled(id)) return;
    enabled_ |= std::uint64_t{1} << i;
    sleeping_ &= ~(std::uint64_t{1} << i);
    due_[i] = now_ + interval_[i];
    if (static_cast<int>(i) == firing_) firingRescheduled_ = true;
}

void TimerEngine::disable(TimerId id) {
    const unsigned i = index(id);
    enabled_ &= ~(std::uint64_t{1} << i);
    sleeping_ &= ~(std::uint64_t{1} << i);
}

void TimerEngine::setInterval(TimerId id, int ms) {
    const unsigned i = index(id);
    // At 0 ms a timer would stay due at the same instant and advanceTo would never finish.
    interval_[i] = ms > 0 ? ms : 1;
    if (isEnabled(id)) {
        sleeping_ &= ~(std::uint64_t{1} << i);
        due_[i] = now_ + interval_[i];
        if (static_cast<int>(i) == firing_) firingRescheduled_ = true;
    }
}

std::optional<Millis> TimerEngine::nextDue() const {
    std::uint64_t active = enabled_ & ~sleeping_;
    if (active == 0) return std::nullopt;
    Millis best = due_[std::countr_zero(active)];
    active &= active - 1;
    while (active != 0) {
        const int i = std::countr_zero(active);
        if (due_[i] < best) best = due_[i];
        active &= active - 1;
    }
    return best;
}

int TimerEngine::earliest(Millis t) const {
    std::uint64_t active = enabled_ & ~sleeping_;
    int best = -1;
    // Starting from t lets a timer due exactly at t be chosen.
    Millis bestDue = t;
    while (active != 0) {
        const int i = std::countr_zero(active);
        const Millis d = due_[static_cast<std::size_t>(i)];
        // Ascending index order with a strict comparison keeps table order for ties.
        if (d < bestDue || (best < 0 && d == bestDue)) {
            bestDue = d;
            best = i;
        }
        active &= active - 1;
    }
    return best;
}

void TimerEngine::wakeSleepers(unsigned firedIndex, Millis at) {
    std::uint64_t s = sleeping_;
    while (s != 0) {
        const unsigned i = static_cast<unsigned>(std::countr_zero(s));
        s &= s - 1;
        if (i == firedIndex) continue;
        // A sleeper later in table order would have run in the same millisecond, after the
        // timer that just fired; an earlier one only on the next tick.
        const Millis wake = i > firedIndex ? at : at + 1;
        // Sleeper 5 is due at 250 when timer 3 wakes it at 250, but at 251 when timer 7 does.
        due_[i] = wake > due_[i] ? wake : due_[i];
        sleeping_ &= ~(std::uint64_t{1} << i);
    }
}

bool TimerEngine::fireNext(Millis t, Catchup mode) {
    const int i = earliest(t);
    if (i < 0) return false;
    const Millis at = due_[i];
    if (at > now_) now_ = at;
    firing_ = i;
    firingRescheduled_ = false;
    const bool changed = fire_(context_, static_cast<TimerId>(i));
    firing_ = -1;
    const std::uint64_t bit = std::uint64_t{1} << i;
    // The step may have disabled its own timer or set a new due time, and neither may be
    // overwritten.
    if ((enabled_ & bit) != 0 && !firingRescheduled_) {
        due_[i] = at + interval_[i];
        // With interval 100, a firing due at 100 and t = 450, the next would be due at 200;
        // skipping the missed ones makes it 550.
        if (mode == Catchup::SkipMissed && due_[i] < t) due_[i] = t + interval_[i];
        if (sleepIdlePolls_ && !changed && interval_[i] == 1) sleeping_ |= bit;
    }
    // A firing that changed nothing cannot have changed what a sleeper reads.
    if (sleeping_ != 0 && changed) wakeSleepers(static_cast<unsigned>(i), at);
    return true;
}

std::uint64_t TimerEngine::advanceTo(Millis t, Catchup mode) {
    std::uint64_t count = 0;
    while (fireNext(t, mode)) ++count;
    if (t > now_) now_ = t;
    return count;
}

}  // namespace forest
