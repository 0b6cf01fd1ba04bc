/*
 * Settles a decided jackpot and plays its round. SettleJackpot books the win and either enables
 * Hitiv1 at once or goes through Resel1 and Resel2, which spin all three reels again and then
 * enable it. Hitiv1 starts the flashing of Hitiv2; Hitiv3 ends it, adds the points and enables
 * Timer8 and Selepic. Tkaku2 and Tkaku blink Kaku independently of that chain, and a normal
 * jackpot stops the blinking.
 */
#include "board/numeric_text.h"
#include "board/odds.h"
#include "board/panel.h"
#include "reach/steps.h"
#include "reels/steps.h"

namespace forest {

namespace {
constexpr TimerId ReelTimers[3] = {TimerId::Timer1, TimerId::Timer2, TimerId::Timer3};
}  // namespace

void SettleJackpot(GameForm& f, int tally) {
    if (ShowsKakuhenSymbol(f, 0)) {
        f.Enable(TimerId::Hitiv1);
        f.Bump(Date1(panel::KakuhenJackpots));
        f.Bump(Date1(tally));
        f.Enable(TimerId::Tkaku2);
        return;
    }
    if (f.Draw(odds::ReLotteryDraw) != odds::ReLotteryValue) {
        f.Enable(TimerId::Hitiv1);
        f.Bump(Date1(panel::NormalJackpots));
        f.Bump(Date1(tally));
        // The blinking can stop in either state, so Kaku is also hidden explicitly.
        f.Disable(TimerId::Tkaku);
        f.setVisible(Kaku, false);
        return;
    }
    // One normal jackpot in five is promoted by a re-lottery.
    f.Enable(TimerId::Resel1);
    // Counted as kakuhen although the left reel shows a normal symbol until the reels spin again.
    f.Bump(Date1(panel::KakuhenJackpots));
    f.Bump(Date1(tally));
    f.Enable(TimerId::Tkaku2);
    f.Bump(Date1(panel::ReLotteries));
}

void Resel1(GameForm& f) {
    for (TimerId reel : ReelTimers) {
        f.Enable(reel);
        f.SetInterval(reel, 100);
    }
    f.play("sai.mp3");
    f.Enable(TimerId::Resel2);
    f.Disable(TimerId::Resel1);
}

void Resel2(GameForm& f) {
    for (TimerId reel : ReelTimers) {
        f.Disable(reel);
        f.SetInterval(reel, 30);
    }
    f.Disable(TimerId::Resel2);
    // The indexes and positions keep what the fast spin left; only the windows change.
    const int s = odds::ReLotterySymbols[static_cast<std::size_t>(
        f.Draw(static_cast<int>(odds::ReLotterySymbols.size())))];
    for (int i = 0; i < 3; ++i) ShowSymbol(f, i, s);
    f.Enable(TimerId::Hitiv1);
}

void Hitiv1(GameForm& f) {
    f.Enable(TimerId::Hitiv2);
    f.Enable(TimerId::Hitiv3);
    f.play("atari.mp3");
    f.Disable(TimerId::Hitiv1);
}

void Hitiv2(GameForm& f) {
    FlashReelColours(f);
}

void Hitiv3(GameForm& f) {
    // Hitiv2 never disables itself, so it must stop before the colours are restored, or its next
    // tick would flash them again.
    f.Disable(TimerId::Hitiv2);
    f.close("atari.mp3");
    f.setText(Date1(panel::DrySpins), "0");
    const Ref points = Date1(panel::Points);
    f.setNumber(points, addSaturating(f.number(points), odds::JackpotPoints));
    RestoreReelColours(f);
    f.Enable(TimerId::Selepic);
    f.Disable(TimerId::Pre2);
    f.setFillColor(P1, colour::DarkGreen);
    f.setForeColor(P2, colour::Silver);
    f.Enable(TimerId::Timer8);
    f.Disable(TimerId::Hitiv3);
}

void Tkaku2(GameForm& f) {
    f.Enable(TimerId::Tkaku);
    f.Disable(TimerId::Tkaku2);
}

void Tkaku(GameForm& f) {
    f.setVisible(Kaku, !f.visible(Kaku));
}

}  // namespace forest
