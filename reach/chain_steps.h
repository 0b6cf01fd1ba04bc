#pragma once
#include "board/game_form.h"

namespace forest {

// A chain step hands over to the next step's timer and stops its own.
inline void handOver(GameForm& f, TimerId self, TimerId next) {
    f.Enable(next);
    f.Disable(self);
}

// Every presentation opens by slowing the middle reel to one symbol per 500 ms.
inline void slowMiddleReel(GameForm& f) {
    f.Enable(TimerId::Timer2);
    f.SetInterval(TimerId::Timer2, 500);
}

// The middle reel stops where it stands and is set back to the fast 30 ms step for the next
// spin.
inline void stopMiddleReel(GameForm& f) {
    f.Disable(TimerId::Timer2);
    f.SetInterval(TimerId::Timer2, 30);
}

// The middle reel's index and position follow the left reel's, as the settlement expects.
inline void alignMiddleWithLeft(GameForm& f) {
    f.setText(Ind(1), f.text(Ind(0)));
    f.setReelPos(1, f.reelPos(0));
}

// The revived middle reel jumps to the left reel's symbol and stands there.
inline void standMiddleOnLeftSymbol(GameForm& f) {
    f.setCaption(Waku(1), f.caption(Waku(0)));
    f.setForeColor(Waku(1), f.foreColor(Waku(0)));
    f.Disable(TimerId::Timer2);
    alignMiddleWithLeft(f);
}

}  // namespace forest
