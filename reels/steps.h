#pragma once
#include "board/game_form.h"
#include "board/odds.h"

namespace forest {

// The machine is in kakuhen mode while Tkaku runs; the odds table's rows go by mode.
inline bool InKakuhen(const GameForm& f) {
    return f.IsEnabled(TimerId::Tkaku);
}
inline int ModeOf(const GameForm& f) {
    return InKakuhen(f) ? odds::KakuhenMode : odds::NormalMode;
}

// Reel k (0 left, 1 middle, 2 right) takes the caption, then the fore colour, of Youso(a).
void ShowSymbol(GameForm& f, int k, int a);
// A reel window shows a kakuhen symbol when its colour differs from the strip's normal blue.
bool ShowsKakuhenSymbol(const GameForm& f, int k);
void FlashReelColours(GameForm& f);
void RestoreReelColours(GameForm& f);

// Reel stepping.
void Timer1(GameForm& f);
void Timer2(GameForm& f);
void Timer3(GameForm& f);
// Raised by every caption change of a reel window: the backgrounds follow the mode.
void ReelWindowChanged(GameForm& f);

// The spin cycle.
void Timer8(GameForm& f);
void Timer4(GameForm& f);
void Timer5(GameForm& f);
void Timer6(GameForm& f);
void rimu(GameForm& f);

}  // namespace forest
