/*
 * Watches a running machine by re-reading the form after each firing that changed something. The
 * decoder runs first and calls back into this object to count spins, reaches and paid rounds;
 * checkState then compares those counts, and two running time spans, with the timers and the
 * panel. Broken rules are collected as text, and play goes on.
 */
#include "machine/invariants.h"

#include <array>

#include "board/panel.h"

namespace forest {

namespace {
using enum TimerId;

// At most one of these may be enabled at any moment; none is the normal state between chains.
constexpr std::array ChainSteps = {Hit1,  Hit11, Hit12, Hit2, Hit20, Hit21, Hit22, Hit23,
                                   Out1,  Out11, Out12, Hit3, Hit32, Hit33, Hit4,  Hit42,
                                   Hit43, Hit44, Hit45, Out2, Out22, Out23};
// The steps during which the super effects run: from the opening step to the first stop.
constexpr std::array SuperSlowSteps = {Hit32, Hit33, Hit42, Hit43, Out22, Out23};
constexpr std::array SettlementSteps = {Resel1, Resel2, Hitiv1, Hitiv3};

template <std::size_t N>
int countEnabled(const GameForm& f, const std::array<TimerId, N>& ids) {
    int n = 0;
    for (TimerId id : ids) n += f.IsEnabled(id) ? 1 : 0;
    return n;
}
}  // namespace

void InvariantChecker::fail(Millis at, std::string what) {
    // Capped at 100 entries, as one lasting fault could otherwise add a line at every firing.
    if (violations_.size() < 100) violations_.push_back(std::to_string(at) + " ms: " + what);
}

void InvariantChecker::onTimer(Millis at, TimerId id, bool changed) {
    // A firing that changed nothing leaves the state already checked, but it is still forwarded
    // below.
    if (form_ != nullptr && changed) {
        decoder_.fired(*form_, at, id);
        checkState(at, id);
    }
    if (next_ != nullptr) next_->onTimer(at, id, changed);
}

void InvariantChecker::spinStarted(Millis, int mode) {
    // Spins in the other mode are left out, so the points check expects no cost for them.
    if (mode == odds::NormalMode) ++normalSpins_;
}

void InvariantChecker::reach(Millis at, int) {
    ++reaches_;
    reachStart_ = at;
}

void InvariantChecker::roundPaid(Millis) {
    ++roundsPaid_;
}

void InvariantChecker::onSound(Millis at, bool play, std::string_view name) {
    if (next_ != nullptr) next_->onSound(at, play, name);
}

void InvariantChecker::onClick(Millis at, std::string_view button) {
    if (next_ != nullptr) next_->onClick(at, button);
}

void InvariantChecker::checkState(Millis at, TimerId fired) {
    const GameForm& f = *form_;
    ++checks_;
    const int chainSteps = countEnabled(f, ChainSteps);
    if (chainSteps > 1)
        fail(at, "more than one chain step enabled after " + std::string(f.timerName(fired)));

    const bool superSlow = countEnabled(f, SuperSlowSteps) > 0;
    if ((f.IsEnabled(Sp) || f.IsEnabled(ActT1)) && !superSlow) {
        fail(at, "super effects running outside a super chain");
    }
    const bool settling = countEnabled(f, SettlementSteps) > 0;
    // The interval may differ while a chain or settlement runs, so it is tested only once both are
    // over.
    if (chainSteps == 0 && !settling && f.Interval(Timer2) != 30) {
        fail(at, "middle reel left at " + std::to_string(f.Interval(Timer2)) + " ms after a chain");
    }

    // A reach runs from its lottery to the chain's end: a settlement or the next spin.
    if (reachStart_ >= 0 && chainSteps == 0 && !f.IsEnabled(Timer7) && !f.IsEnabled(Hit) &&
        !f.IsEnabled(Out)) {
        // ReachBound adds up to 13502, so a reach begun at 1000 passes if it ends at 14502 and
        // fails at 14503.
        if (at - reachStart_ > ReachBound) {
            fail(at, "reach took " + std::to_string(at - reachStart_) + " ms");
        }
        // Closing the reach here also makes open 0 below, in the same check in which the panel
        // must already count it.
        reachStart_ = -1;
        // Only a jackpot leads to a settlement; after a miss no round is timed.
        if (settling) roundStart_ = at;
    }
    if (roundStart_ >= 0 && !settling) {
        if (at - roundStart_ > RoundBound) {
            fail(at, "jackpot round took " + std::to_string(at - roundStart_) + " ms");
        }
        roundStart_ = -1;
    }
    if (reachStart_ >= 0 && at - reachStart_ > ReachBound) {
        fail(at, "reach still running after " + std::to_string(at - reachStart_) + " ms");
        // Forgetting the start keeps this message from repeating at every later firing.
        reachStart_ = -1;
    }

    const auto count = [&f](panel::Counter c) { return f.number(Date1(c)); };
    const std::int64_t jackpots = count(panel::KakuhenJackpots) + count(panel::NormalJackpots);
    const std::int64_t byPresentation = count(panel::NormalReachJackpots) +
                                        count(panel::SuperReachJackpots) +
                                        count(panel::GroupSuperJackpots);
    // Each jackpot is counted once by mode and once by presentation, so both counters must have
    // moved by the end of the same firing.
    if (jackpots != byPresentation) fail(at, "jackpots by mode and by presentation disagree");
    const std::int64_t misses = count(panel::NormalReachMisses) + count(panel::SuperReachMisses) +
                                count(panel::GroupSuperMisses);
    // Between the lottery and the chain's end a reach is counted by neither.
    const std::int64_t open = (reachStart_ >= 0) ? 1 : 0;
    // With three reaches, one won, one lost and one running, 1 + 1 + 1 equals 3.
    if (misses + jackpots + open != reaches_) fail(at, "misses plus jackpots differ from reaches");
    // The expected points are rebuilt from decoded events alone, so pay or cost booked at a
    // different firing shows up here.
    if (count(panel::Points) !=
        odds::JackpotPoints * roundsPaid_ - odds::NormalSpinCost * normalSpins_) {
        fail(at, "points differ from the rounds' pay less the normal spins' cost");
    }
}

}  // namespace forest
