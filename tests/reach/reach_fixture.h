#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scenario.h"

namespace forest::test {

// The first spin after Start, scripted into a reach on the left symbol `left`: the right reel
// copies it. This spin's middle reel shows "０" (9) when a chain slows it at 2 s and "２" (1)
// when the watching starts at 5 s, so each wanted symbol comes up at a known moment.
inline Scenario& reachOn(Scenario& s, int left) {
    return s.draw(left, 14).draw(1, 12);
}

// Lottery draws for the normal chains: no premonition, no notice.
inline void normalJackpot(Scenario& s) {
    s.draw(0, 9).draw(0, 15).draw(0, 20).draw(0, 3);
}
inline void stopAndRevive(Scenario& s, int target) {
    s.draw(0, 9).draw(0, 15).draw(2, 20).draw(0, 3).draw(target, 14);
}
inline void normalMiss(Scenario& s, int target) {
    s.draw(1, 9).draw(0, 20).draw(0, 3).draw(target, 14);
}

// Clicks Start and plays up to the moment the lottery enables the chain: t = 0 of a presentation.
inline Millis playToChain(Scenario& s) {
    s.clickStart();
    const Millis t0 = s.runUntilFired(TimerId::Timer7) + 1;
    s.runTo(t0);
    return t0;
}

// Fires one firing at a time until the middle reel stops; returns that moment.
inline Millis runUntilMiddleStops(Scenario& s, Millis limit = 20000) {
    const Millis end = s.form.now() + limit;
    while (s.form.IsEnabled(TimerId::Timer2)) {
        const auto next = s.form.engine().nextDue();
        if (!next || *next > end) {
            ADD_FAILURE() << "the middle reel did not stop within " << limit << " ms";
            return -1;
        }
        s.form.engine().fireNext(*next);
    }
    return s.form.now();
}

// What every jackpot chain leaves at its settlement: the middle reel stopped on the left
// reel's symbol in its colour, index and position taken over, the reel back at 30 ms, and
// the jackpot round next.
inline void expectMiddleStandsOnLeftSymbol(const Scenario& s) {
    EXPECT_FALSE(s.form.IsEnabled(TimerId::Timer2));
    EXPECT_EQ(s.form.caption(Waku(1)), s.form.caption(Waku(0)));
    EXPECT_EQ(s.form.foreColor(Waku(1)), s.form.foreColor(Waku(0)));
    EXPECT_EQ(s.form.text(Ind(1)), s.form.text(Ind(0)));
    EXPECT_EQ(s.form.reelPos(1), s.form.reelPos(0));
    EXPECT_EQ(s.form.Interval(TimerId::Timer2), 30);
    EXPECT_TRUE(s.form.IsEnabled(TimerId::Hitiv1));
}

inline std::vector<std::string> soundsAt(const Scenario& s, Millis at) {
    std::vector<std::string> out;
    for (const auto& e : s.recorder.sounds()) {
        if (e.at == at) out.push_back(e.what);
    }
    return out;
}

}  // namespace forest::test
