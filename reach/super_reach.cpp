/*
 * Runs the reach presentations with flashing and moving sprites. Each chain slows the middle reel,
 * waits one timer, then checks the reel's caption on every tick until the wanted symbol shows.
 * Hit3 stops on the left symbol and settles; Hit4 stops on a near miss, spins again and settles;
 * Out2 stops on a near miss and books the miss. The tally, and Ind(4) for a near miss, must be set
 * beforehand.
 */
#include <cstdlib>

#include "board/odds.h"
#include "reach/chain_steps.h"
#include "reach/steps.h"
#include "reels/steps.h"

namespace forest {

namespace {
void openChain(GameForm& f, TimerId self, TimerId next) {
    slowMiddleReel(f);
    f.Enable(TimerId::Sp);
    f.Enable(TimerId::ActT1);
    for (int i = 0; i < 4; ++i) f.setVisible(Act(i), true);
    handOver(f, self, next);
}

// The flashing and the sprites end with the middle reel's first stop.
void endSuperEffects(GameForm& f) {
    // Sp stops before the colours are restored, so no later tick flashes them again.
    f.Disable(TimerId::Sp);
    f.Disable(TimerId::ActT1);
    RestoreReelColours(f);
    for (int i = 0; i < 4; ++i) f.setVisible(Act(i), false);
}

// Compares captions, so an equal symbol elsewhere on the strip would match too.
bool middleShowsNearMiss(const GameForm& f) {
    return f.caption(Youso(NearMissIndex(f))) == f.caption(Waku(1));
}
}  // namespace

// The modulo wraps the upper end: the last strip index with offset 1 gives 0.
int NearMissIndex(const GameForm& f) {
    const std::int64_t l = f.number(Ind(0));
    const std::int64_t d = f.number(Ind(4));
    // Absolute value before the modulo: left index 0 with offset -1 gives 1, not 13.
    return static_cast<int>(std::llabs(l + d) % odds::StripLength);
}

void Hit3(GameForm& f) {
    openChain(f, TimerId::Hit3, TimerId::Hit32);
}
void Hit32(GameForm& f) {
    handOver(f, TimerId::Hit32, TimerId::Hit33);
}

void Hit33(GameForm& f) {
    if (f.caption(Waku(0)) != f.caption(Waku(1))) return;
    stopMiddleReel(f);
    alignMiddleWithLeft(f);
    f.Disable(TimerId::Hit33);
    endSuperEffects(f);
    SettleJackpot(f, f.hitTally());
}

void Hit4(GameForm& f) {
    openChain(f, TimerId::Hit4, TimerId::Hit42);
}
void Hit42(GameForm& f) {
    handOver(f, TimerId::Hit42, TimerId::Hit43);
}

void Hit43(GameForm& f) {
    if (!middleShowsNearMiss(f)) return;
    stopMiddleReel(f);
    endSuperEffects(f);
    f.Enable(TimerId::Hit44);
    f.Disable(TimerId::Hit43);
}

void Hit44(GameForm& f) {
    // stopMiddleReel set the interval back to 30 ms, so the reel runs fast until Hit45.
    f.Enable(TimerId::Timer2);
    f.Enable(TimerId::Hit45);
    f.Disable(TimerId::Hit44);
}

void Hit45(GameForm& f) {
    standMiddleOnLeftSymbol(f);
    f.Disable(TimerId::Hit45);
    SettleJackpot(f, f.hitTally());
}

void Out2(GameForm& f) {
    openChain(f, TimerId::Out2, TimerId::Out22);
}
void Out22(GameForm& f) {
    handOver(f, TimerId::Out22, TimerId::Out23);
}

void Out23(GameForm& f) {
    if (!middleShowsNearMiss(f)) return;
    stopMiddleReel(f);
    endSuperEffects(f);
    f.Disable(TimerId::Out23);
    f.Bump(Date1(f.missTally()));
    f.Enable(TimerId::Timer8);
    f.Enable(TimerId::Selepic);
}

void Sp(GameForm& f) {
    FlashReelColours(f);
}

void ActT1(GameForm& f) {
    // Fish swim right below the reels, birds fly left above them; each re-enters at the
    // far side of the reel band once it has crossed it.
    for (int i = 0; i < 2; ++i) {
        // With reels from 100 to 700 and a sprite 80 wide, 640 moves to 820, and the next tick
        // sets 20.
        const int r = f.left(Waku(2)) + f.width(Waku(2));
        if (f.left(Act(i)) < r) {
            f.setLeft(Act(i), f.left(Act(i)) + 180);
        } else {
            f.setLeft(Act(i), f.left(Waku(0)) - f.width(Act(i)));
        }
    }
    for (int i = 2; i < 4; ++i) {
        // In the same band a bird at 150 moves to -30, which is not above 20, so it re-enters at
        // 700.
        const int e = f.left(Waku(0)) - f.width(Act(i));
        if (f.left(Act(i)) > e) {
            f.setLeft(Act(i), f.left(Act(i)) - 180);
        } else {
            f.setLeft(Act(i), f.left(Waku(2)) + f.width(Waku(2)));
        }
    }
}

}  // namespace forest
