/*
 * Moves the three reels and colours their windows. Each timer steps one reel, copying the caption
 * and colour of the next strip symbol into its window. Flashing and restoring work on the window's
 * colour alone, so the strip keeps the original, and the next step overwrites any flash.
 */
#include "board/numeric_text.h"
#include "board/odds.h"
#include "reels/steps.h"

namespace forest {

void ShowSymbol(GameForm& f, int k, int a) {
    f.setCaption(Waku(k), f.caption(Youso(a)));
    f.setForeColor(Waku(k), f.foreColor(Youso(a)));
}

// Judged by the window's present colour against strip symbol 0, so a flash in progress can affect
// the answer.
bool ShowsKakuhenSymbol(const GameForm& f, int k) {
    return f.foreColor(Waku(k)) != f.foreColor(Youso(0));
}

namespace {
// Swaps light and dark, so a second call undoes the first; restored below goes one way and can be
// repeated.
Colour flashed(Colour c) {
    switch (c) {
        case colour::Blue:
            return colour::LightBlue;
        case colour::LightBlue:
            return colour::Blue;
        case colour::Green:
            return colour::LightGreen;
        case colour::LightGreen:
            return colour::Green;
        default:
            return c;
    }
}

Colour restored(Colour c) {
    switch (c) {
        case colour::LightBlue:
            return colour::Blue;
        case colour::LightGreen:
            return colour::Green;
        default:
            return c;
    }
}

constexpr std::string_view IndexTexts[odds::StripLength] = {"0", "1", "2", "3",  "4",  "5",  "6",
                                                            "7", "8", "9", "10", "11", "12", "13"};

void stepReel(GameForm& f, int k) {
    // The position names the symbol to show now, and is advanced afterwards: at 13 the reel shows
    // symbol 13 and goes on to 0.
    const int a = static_cast<int>(f.reelPos(k) % odds::StripLength);
    f.setText(Ind(k), IndexTexts[a]);
    ShowSymbol(f, k, a);
    // Kept reduced: only the position modulo 14 is ever read, and it never overflows.
    f.setReelPos(k, (a + 1) % odds::StripLength);
}
}  // namespace

void FlashReelColours(GameForm& f) {
    for (int i = 0; i < 3; ++i) {
        const Colour c = f.foreColor(Waku(i));
        const Colour n = flashed(c);
        if (n != c) f.setForeColor(Waku(i), n);
    }
}

void RestoreReelColours(GameForm& f) {
    for (int i = 0; i < 3; ++i) {
        const Colour c = f.foreColor(Waku(i));
        const Colour n = restored(c);
        if (n != c) f.setForeColor(Waku(i), n);
    }
}

void Timer1(GameForm& f) {
    stepReel(f, 0);
}
void Timer2(GameForm& f) {
    stepReel(f, 1);
}
void Timer3(GameForm& f) {
    stepReel(f, 2);
}

// The background follows the mode, not the symbol, and is written only where it differs.
void ReelWindowChanged(GameForm& f) {
    const Colour back = InKakuhen(f) ? colour::LightPink : colour::LightYellow;
    for (int i = 0; i < 3; ++i) {
        if (f.backColor(Waku(i)) != back) f.setBackColor(Waku(i), back);
    }
}

}  // namespace forest
