/*
 * Translates single timer firings into game events by reading the form as the handler has just
 * left it. Most firings map straight to one event, while a jackpot spans several: Hit sets
 * settling_, and the first later state with Hitiv1 or Resel1 enabled reports the settlement. The
 * notice is read once at the verdict and kept for the presentation event that follows.
 */
#include "machine/game_events.h"

#include "board/panel.h"
#include "reels/steps.h"

namespace forest {

namespace {
// The notice the lottery has just started with its verdict.
odds::Notice noticeOf(const GameForm& f) {
    // Gungo is tested first, so Group wins if both timers are enabled.
    if (f.IsEnabled(TimerId::Gungo)) return odds::Notice::Group;
    if (f.IsEnabled(TimerId::IonT1)) return odds::Notice::Ion;
    return odds::Notice::None;
}
}  // namespace

void GameEventDecoder::decode(const GameForm& f, Millis at, TimerId id) {
    using odds::JackpotShow;
    using odds::MissShow;
    // One tally value tells the group presentation from the plain one for both Hit3 and Hit4.
    const bool group = f.hitTally() == panel::GroupSuperJackpots;
    switch (id) {
        case TimerId::Timer8:
            spinOpen_ = true;
            events_.spinStarted(at, ModeOf(f));
            break;
        case TimerId::Timer7:
            events_.reach(at, ModeOf(f));
            break;
        case TimerId::Hit:
            settling_ = true;
            // Stored because the notice timers switch themselves off, perhaps before the
            // presentation's first step fires.
            notice_ = noticeOf(f);
            events_.jackpotDrawn(at, notice_);
            break;
        case TimerId::Out:
            notice_ = noticeOf(f);
            events_.missDrawn(at, notice_);
            break;
        case TimerId::Hit1:
            events_.jackpotShown(at, JackpotShow::Normal, notice_);
            break;
        case TimerId::Hit2:
            events_.jackpotShown(at, JackpotShow::StopAndRevive, notice_);
            break;
        case TimerId::Hit3:
            events_.jackpotShown(at, group ? JackpotShow::GroupSuper : JackpotShow::Super, notice_);
            break;
        case TimerId::Hit4:
            events_.jackpotShown(
                at, group ? JackpotShow::GroupNearMiss : JackpotShow::NearMissRevive, notice_);
            break;
        case TimerId::Out1:
            events_.missShown(at, MissShow::Normal, notice_);
            break;
        case TimerId::Out2:
            events_.missShown(
                at, f.missTally() == panel::GroupSuperMisses ? MissShow::Group : MissShow::Super,
                notice_);
            break;
        case TimerId::Resel1:
            events_.reLottery(at);
            break;
        case TimerId::Hitiv1:
            events_.roundStarted(at);
            break;
        case TimerId::Hitiv3:
            events_.roundPaid(at);
            break;
        default:
            break;
    }
    // A settlement starts the round or the re-lottery; only a jackpot to kakuhen mode
    // enables Tkaku2 (the one before has long fired by then).
    if (settling_ && (f.IsEnabled(TimerId::Hitiv1) || f.IsEnabled(TimerId::Resel1))) {
        // Cleared at once, since Hitiv1 or Resel1 may still be enabled at the next firing and the
        // jackpot would be reported as settled again.
        settling_ = false;
        events_.jackpotSettled(at, f.IsEnabled(TimerId::Tkaku2), f.IsEnabled(TimerId::Resel1));
    }
}

}  // namespace forest
