/*
 * Timer handlers that run one spin as a chain in which each handler disables itself and enables
 * the next. Timer8 starts the reels, then Timer4, Timer5 and Timer6 stop the left, right and
 * middle one, and Timer6 enables Timer8 again. When the left and right captions match, Timer5
 * enables Timer7 and rimu instead of Timer6, while the middle reel keeps turning.
 */
#include "board/numeric_text.h"
#include "board/odds.h"
#include "board/panel.h"
#include "reels/steps.h"

namespace forest {

namespace {
void stopReel(GameForm& f, int k, int a) {
    f.setText(Ind(k), writeNumber(a));
    ShowSymbol(f, k, a);
    f.setReelPos(k, a);
}
}  // namespace

void Timer8(GameForm& f) {
    f.Bump(Date1(panel::Spins));
    f.Bump(Date1(panel::DrySpins));
    if (!InKakuhen(f)) {
        const Ref points = Date1(panel::Points);
        f.setNumber(points, addSaturating(f.number(points), -odds::NormalSpinCost));
        f.SetInterval(TimerId::Timer4, 1700);
        f.SetInterval(TimerId::Timer5, 800);
        f.SetInterval(TimerId::Timer6, 800);
    } else {
        f.SetInterval(TimerId::Timer4, 1000);
        f.SetInterval(TimerId::Timer5, 600);
        f.SetInterval(TimerId::Timer6, 600);
    }
    f.Enable(TimerId::Timer1);
    f.Enable(TimerId::Timer2);
    f.Enable(TimerId::Timer3);
    f.Enable(TimerId::Timer4);
    f.Disable(TimerId::Timer8);
    f.Enable(TimerId::Ttai);
    f.Disable(TimerId::Ttai2);
}

void Timer4(GameForm& f) {
    f.Disable(TimerId::Timer1);
    const int a = f.Draw(odds::StripLength);
    f.play("sto.mp3");
    stopReel(f, 0, a);
    f.Disable(TimerId::Timer4);
    f.Enable(TimerId::Timer5);
}

void Timer5(GameForm& f) {
    f.Disable(TimerId::Timer3);
    f.play("sto.mp3");
    // The right reel copies the left one with a bias by mode; otherwise any index.
    const int copyDraw = odds::CopyDraw[ModeOf(f)];
    // The first draw decides whether to copy, and only a failed copy takes a second one, so the
    // number of draws per spin varies.
    const int a = f.Draw(copyDraw) == odds::CopyValue ? f.reelPos(0) : f.Draw(odds::StripLength);
    stopReel(f, 2, a);
    // Captions are compared, not positions, so a match by an independent draw counts like a copied
    // one.
    if (f.caption(Waku(2)) != f.caption(Waku(0))) {
        f.Enable(TimerId::Timer6);
        f.Disable(TimerId::Timer5);
        return;
    }
    f.Enable(TimerId::Timer7);
    f.play("ri1.mp3");
    f.Enable(TimerId::rimu);
    f.Disable(TimerId::Timer5);
    f.Enable(TimerId::Ttai2);
    f.Disable(TimerId::Ttai);
}

void Timer6(GameForm& f) {
    f.Disable(TimerId::Timer2);
    f.play("sto.mp3");
    stopReel(f, 1, f.Draw(odds::StripLength));
    f.Disable(TimerId::Timer6);
    f.Enable(TimerId::Timer8);
}

void rimu(GameForm& f) {
    // Timer2 still running means the middle reel turns, so each firing plays the cue again.
    if (f.IsEnabled(TimerId::Timer2)) {
        f.play("ri2.mp3");
        return;
    }
    f.close("ri2.mp3");
    f.Disable(TimerId::rimu);
}

}  // namespace forest
