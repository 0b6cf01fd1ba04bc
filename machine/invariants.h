#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/game_form.h"
#include "machine/game_events.h"

namespace forest {

// Checks the machine's invariants after every firing: one chain step at a time, effects only
// inside super chains, the middle reel back at 30 ms after every chain, every reach ending
// within its bound, and counters that agree with one another. Forwards every event to next.
class InvariantChecker final : public Observer, GameEvents {
  public:
    explicit InvariantChecker(Observer* next = nullptr) : next_(next) {}
    void attach(const GameForm& form) { form_ = &form; }

    void onTimer(Millis at, TimerId id, bool changed) override;
    void onSound(Millis at, bool play, std::string_view name) override;
    void onClick(Millis at, std::string_view button) override;
    bool wantsChanges() const override { return next_ != nullptr && next_->wantsChanges(); }
    void onChange(Millis at, int slot, Property property) override {
        if (next_ != nullptr) next_->onChange(at, slot, property);
    }

    const std::vector<std::string>& violations() const { return violations_; }
    std::uint64_t checks() const { return checks_; }

    // The middle reel stops at most 11.5 s after the lottery's hand-over (13 slow steps after
    // the watching starts at 5 s); a revival adds 2 s. The longest round after it takes 11.6 s.
    static constexpr Millis ReachBound = 1 + 11500 + 2000 + 1;
    static constexpr Millis RoundBound = 12000;

  private:
    void spinStarted(Millis at, int mode) override;
    void reach(Millis at, int mode) override;
    void roundPaid(Millis at) override;
    void fail(Millis at, std::string what);
    void checkState(Millis at, TimerId fired);

    Observer* next_;
    const GameForm* form_ = nullptr;
    GameEventDecoder decoder_{*this};
    std::vector<std::string> violations_;
    std::uint64_t checks_ = 0;
    std::int64_t normalSpins_ = 0;
    std::int64_t reaches_ = 0;
    std::int64_t roundsPaid_ = 0;
    Millis reachStart_ = -1;  // when the running reach's lottery fired, or -1
    Millis roundStart_ = -1;  // when the running settlement began, or -1
};

}  // namespace forest
