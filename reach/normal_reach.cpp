#include "board/panel.h"
#include "reach/chain_steps.h"
#include "reach/steps.h"
#include "reels/steps.h"

namespace forest {

namespace {
// The opening step of every chain: the middle reel slows to one symbol per 500 ms.
void slowDown(GameForm& f, TimerId self, TimerId next) {
    slowMiddleReel(f);
    handOver(f, self, next);
}

bool middleShowsLeftSymbol(const GameForm& f) {
    return f.caption(Waku(0)) == f.caption(Waku(1));
}
bool middleOnTarget(const GameForm& f) {
    return f.text(Ind(4)) == f.text(Ind(1));
}
}  // namespace

void Hit1(GameForm& f) {
    slowDown(f, TimerId::Hit1, TimerId::Hit11);
}
void Hit11(GameForm& f) {
    handOver(f, TimerId::Hit11, TimerId::Hit12);
}

void Hit12(GameForm& f) {
    if (!middleShowsLeftSymbol(f)) return;
    f.setForeColor(Waku(1), f.foreColor(Waku(0)));
    stopMiddleReel(f);
    f.play("sto.mp3");
    alignMiddleWithLeft(f);
    f.Disable(TimerId::Hit12);
    SettleJackpot(f, panel::NormalReachJackpots);
}

void Hit2(GameForm& f) {
    slowDown(f, TimerId::Hit2, TimerId::Hit20);
}
void Hit20(GameForm& f) {
    handOver(f, TimerId::Hit20, TimerId::Hit21);
}

void Hit21(GameForm& f) {
    if (!middleOnTarget(f)) return;
    stopMiddleReel(f);
    f.Enable(TimerId::Hit22);
    f.Disable(TimerId::Hit21);
}

void Hit22(GameForm& f) {
    if (!middleShowsLeftSymbol(f)) {
        f.Enable(TimerId::Timer2);
    }
    // A target equal to the left index already shows the match; the decided jackpot must
    // still be settled, so Hit23 follows either way instead of the chain stopping here.
    f.Enable(TimerId::Hit23);
    f.Disable(TimerId::Hit22);
}

void Hit23(GameForm& f) {
    standMiddleOnLeftSymbol(f);
    f.Disable(TimerId::Hit23);
    SettleJackpot(f, panel::NormalReachJackpots);
}

void Out1(GameForm& f) {
    slowDown(f, TimerId::Out1, TimerId::Out11);
}
void Out11(GameForm& f) {
    handOver(f, TimerId::Out11, TimerId::Out12);
}

void Out12(GameForm& f) {
    if (!middleOnTarget(f)) return;
    stopMiddleReel(f);
    f.Disable(TimerId::Out12);
    f.Bump(Date1(panel::NormalReachMisses));
    f.Enable(TimerId::Timer8);
    f.Enable(TimerId::Selepic);
}

}  // namespace forest
