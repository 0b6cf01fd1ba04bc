#pragma once
#include <cstdint>

#include "board/game_form.h"
#include "board/odds.h"

namespace forest {

// What happens in the game, as a player would tell it. Every method has an empty default.
class GameEvents {
  public:
    virtual ~GameEvents() = default;
    // Timer8 fired: a spin starts, in the mode of that moment (odds::NormalMode or
    // odds::KakuhenMode). A spin's time runs from the enabling of its Timer8.
    virtual void spinStarted(Millis /*at*/, int /*mode*/) {}
    // Timer8 is enabled again: the spin and whatever it brought are over.
    virtual void spinEnded(Millis /*at*/) {}
    // Timer7 fired: left and right reels match; the lottery draws.
    virtual void reach(Millis /*at*/, int /*mode*/) {}
    // The lottery's verdict (Hit or Out fired), with the notice it started.
    virtual void jackpotDrawn(Millis /*at*/, odds::Notice /*notice*/) {}
    virtual void missDrawn(Millis /*at*/, odds::Notice /*notice*/) {}
    // The first step of the presentation chain fired.
    virtual void jackpotShown(Millis /*at*/, odds::JackpotShow /*show*/, odds::Notice) {}
    virtual void missShown(Millis /*at*/, odds::MissShow /*show*/, odds::Notice) {}
    // The presentation ended and settled the jackpot: the panel counts it now, and the mode
    // the round leads to is known. reLottery: a blue jackpot promoted by the re-lottery,
    // which is still to be shown.
    virtual void jackpotSettled(Millis /*at*/, bool /*kakuhenAfter*/, bool /*reLottery*/) {}
    // Resel1 fired: a blue jackpot promoted by the re-lottery.
    virtual void reLottery(Millis /*at*/) {}
    // Hitiv1 fired: the fanfare starts; Hitiv3 fired: the round paid its points.
    virtual void roundStarted(Millis /*at*/) {}
    virtual void roundPaid(Millis /*at*/) {}
};

// Turns timer firings into game events. Feed it every firing, after the firing's handler
// has run (Observer::onTimer is that moment).
class GameEventDecoder {
  public:
    explicit GameEventDecoder(GameEvents& events) : events_(events) {}

    void fired(const GameForm& form, Millis at, TimerId id) {
        // Reel steps and polls that changed nothing are most firings: one test, then out.
        if (id != TimerId::Timer1 && id != TimerId::Timer2 && id != TimerId::Timer3) {
            decode(form, at, id);
        }
        if (spinOpen_ && form.IsEnabled(TimerId::Timer8)) [[unlikely]] {
            spinOpen_ = false;
            events_.spinEnded(at);
        }
    }

    // Between a spin's start and its end.
    bool spinOpen() const { return spinOpen_; }

  private:
    void decode(const GameForm& form, Millis at, TimerId id);

    GameEvents& events_;
    odds::Notice notice_ = odds::Notice::None;
    bool spinOpen_ = false;
    bool settling_ = false;  // a jackpot drawn and not yet settled
};

}  // namespace forest
