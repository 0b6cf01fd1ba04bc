/*
 * Decides how a reach ends and starts the timers that act it out. Timer7 picks Hit or Out by the
 * odds of the current mode; that handler draws a presentation, starts its notice and enables the
 * first timer of its chain. Later steps read what is left on the form: Ind(4), a target index or a
 * near-miss offset, and the tally to bump. Timer7, Hit and Out each disable their own timer, or
 * the next tick would draw again.
 */
#include "board/numeric_text.h"
#include "board/odds.h"
#include "board/panel.h"
#include "reach/steps.h"
#include "reels/steps.h"

namespace forest {

namespace {
using odds::JackpotShow;
using odds::MissShow;
using odds::NoticeRule;

// Starts the notice that goes with a presentation; a plain one draws whether it has one.
void startNotice(GameForm& f, NoticeRule rule) {
    switch (rule) {
        case NoticeRule::IonByDraw:
            // Only one drawn value goes on to the Ion timers; the others leave the presentation
            // without a notice.
            if (f.Draw(odds::NoticeDraw) != odds::IonValue) return;
            [[fallthrough]];
        case NoticeRule::Ion:
            f.Enable(TimerId::IonT1);
            f.Enable(TimerId::IonT2);
            return;
        case NoticeRule::Group:
            f.Enable(TimerId::Gungo);
            return;
    }
}

// Ind(4) gets a signed step here, not a target: with left index 5, "-1" makes NearMissIndex return
// 4.
void nearMissOffset(GameForm& f) {
    f.setText(Ind(4), f.Draw(odds::NearMissDraw) == 0 ? "-1" : "1");
}

// A draw that matches no row arms nothing.
void armPremonition(GameForm& f) {
    const int value = f.Draw(odds::PremonitionDraw);
    for (const odds::Premonition& p : odds::Premonitions) {
        if (p.value != value) continue;
        f.SetInterval(TimerId::Pre1, p.delayMs);
        f.Enable(TimerId::Pre1);
    }
}
}  // namespace

void Timer7(GameForm& f) {
    const int n = odds::LotteryDraw[ModeOf(f)];
    // Only a draw of 0 is a jackpot.
    f.Enable(f.Draw(n) != 0 ? TimerId::Out : TimerId::Hit);
    f.Disable(TimerId::Timer7);
}

void Hit(GameForm& f) {
    armPremonition(f);
    const int show = odds::showOf(f.Draw(odds::ShowDraw), odds::JackpotShowLast);
    startNotice(f, odds::JackpotShowNotice[static_cast<std::size_t>(show)]);
    switch (static_cast<JackpotShow>(show)) {
        case JackpotShow::Normal:
            f.Enable(TimerId::Hit1);
            break;
        case JackpotShow::StopAndRevive:
            // This target may equal the left index; Hit22 copes with that.
            f.setText(Ind(4), writeNumber(f.Draw(odds::StripLength)));
            f.Enable(TimerId::Hit2);
            break;
        case JackpotShow::Super:
            f.Enable(TimerId::Hit3);
            // Hit33 also serves GroupSuper, so the counter is stored for it.
            f.setHitTally(panel::SuperReachJackpots);
            break;
        case JackpotShow::NearMissRevive:
            nearMissOffset(f);
            f.Enable(TimerId::Hit4);
            f.setHitTally(panel::SuperReachJackpots);
            break;
        case JackpotShow::GroupSuper:
            f.Enable(TimerId::Hit3);
            f.setHitTally(panel::GroupSuperJackpots);
            break;
        case JackpotShow::GroupNearMiss:
            nearMissOffset(f);
            f.Enable(TimerId::Hit4);
            f.setHitTally(panel::GroupSuperJackpots);
            break;
    }
    f.Disable(TimerId::Hit);
}

void Out(GameForm& f) {
    const int show = odds::showOf(f.Draw(odds::ShowDraw), odds::MissShowLast);
    startNotice(f, odds::MissShowNotice[static_cast<std::size_t>(show)]);
    switch (static_cast<MissShow>(show)) {
        case MissShow::Normal: {
            std::int64_t a = f.Draw(odds::StripLength);
            // If both are 5 the target becomes 4; if both are 0 it becomes 1, as there is no index
            // -1.
            const std::int64_t v = f.number(Ind(0));
            // The target of a plain miss must never complete the line.
            if (a == v) a = v != 0 ? v - 1 : 1;
            f.setText(Ind(4), writeNumber(a));
            f.Enable(TimerId::Out1);
            break;
        }
        case MissShow::Super:
            nearMissOffset(f);
            f.setMissTally(panel::SuperReachMisses);
            f.Enable(TimerId::Out2);
            break;
        case MissShow::Group:
            nearMissOffset(f);
            f.setMissTally(panel::GroupSuperMisses);
            f.Enable(TimerId::Out2);
            break;
    }
    f.Disable(TimerId::Out);
}

}  // namespace forest
