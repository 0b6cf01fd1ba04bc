/*
 * Plays scripted spins through a Scenario and checks when the reels stop, what they show and which
 * timers and sounds follow. Each test queues its random draws before the click, then runs the
 * clock to absolute times in milliseconds and reads the form and the recorder. Draws must be
 * queued in the order the machine takes them: left symbol, copy bias, right symbol if the bias did
 * not copy, then middle symbol. The spin tests end by requiring an empty queue, so a draw left
 * untaken fails them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "tests/support/scenario.h"

namespace forest {
namespace {

using test::Scenario;

struct Mode {
    const char* name;
    bool kakuhen;
    // Each delay counts from the step before it: left from the spin's start, right from the left
    // stop, middle from the right stop.
    int leftStop, rightStop, middleStop;  // stop delays, ms
    int cost;                             // points per spin
    // A Draw(n) for the copy test that neither copies nor would copy if drawn with the other
    // mode's n (a draw of 1 copies).
    int noCopy, copyN;
};
constexpr Mode Normal{"normal", false, 1700, 800, 800, 11, 3, 12};
constexpr Mode Kakuhen{"kakuhen", true, 1000, 600, 600, 0, 0, 4};

std::vector<std::string> soundsAt(const Scenario& s, Millis at) {
    std::vector<std::string> out;
    for (const auto& e : s.recorder.sounds()) {
        if (e.at == at) out.push_back(e.what);
    }
    return out;
}

// The clock idles for a minute first, so the 1500 ms delay is shown to run from the click (60000 +
// 1500 = 61500), not from time zero.
TEST(SpinCycle, NothingMovesBeforeStartAndStartIsAcceptedOnce) {
    Scenario s;
    s.runTo(60000);
    EXPECT_TRUE(s.recorder.events.empty());

    s.clickStart();
    s.clickStart();
    EXPECT_FALSE(s.form.enabled(StartButton));
    EXPECT_EQ(s.recorder.events.size(), 1U);  // one "click Start"
    s.runTo(60000 + 1499);
    EXPECT_TRUE(s.recorder.firings("Timer8").empty());
    s.runTo(60000 + 1500);
    EXPECT_EQ(s.recorder.firings("Timer8"), std::vector<Millis>{61500});
}

TEST(SpinCycle, SpinWithoutReachStopsLeftRightMiddleAndStartsTheNext) {
    for (const Mode& m : {Normal, Kakuhen}) {
        SCOPED_TRACE(m.name);
        Scenario s;
        // Enabling Tkaku is what puts the board in kakuhen mode, so no jackpot has to be played
        // first.
        if (m.kakuhen) s.form.Enable(TimerId::Tkaku);
        // Normal: 1700 + 800 + 800 + 1500 = 4800 ms from one Timer8 to the next; kakuhen: 3700 ms.
        const int period = m.leftStop + m.rightStop + m.middleStop + 1500;
        // Two spins: left "４", right "９", middle "清"; then left "１", right "涼", middle "１".
        s.draw(3, 14).draw(m.noCopy, m.copyN).draw(8, 14).draw(12, 14);
        s.draw(0, 14).draw(m.noCopy, m.copyN).draw(13, 14).draw(0, 14);
        s.clickStart();

        s.runTo(1500);
        EXPECT_EQ(s.form.number(Date1(21)), -m.cost);
        EXPECT_EQ(s.form.Interval(TimerId::Timer4), m.leftStop);

        // The last millisecond before the next spin starts, when all three reels still rest on
        // their stop symbols. Index 1 is the middle reel and index 2 the right one.
        s.runTo(1500 + period - 1);
        EXPECT_EQ(s.form.caption(Waku(0)), "４");
        EXPECT_EQ(s.form.caption(Waku(2)), "９");
        EXPECT_EQ(s.form.caption(Waku(1)), "清");
        EXPECT_EQ(s.form.foreColor(Waku(1)), colour::Green);
        EXPECT_EQ(s.form.text(Ind(0)), "3");
        EXPECT_EQ(s.form.text(Ind(1)), "12");
        EXPECT_EQ(s.form.text(Ind(2)), "8");
        EXPECT_EQ(s.form.reelPos(0), 3);
        EXPECT_EQ(s.form.reelPos(1), 12);
        EXPECT_EQ(s.form.reelPos(2), 8);

        // Stops exactly as the third spin starts: it is already counted and charged (-33 points in
        // normal mode), but its left reel has not stopped, so eight draws suffice.
        s.runTo(1500 + 2 * period);
        EXPECT_EQ(s.recorder.firings("Timer8"),
                  (std::vector<Millis>{1500, 1500 + period, 1500 + 2 * period}));
        std::vector<Millis> stops;
        for (int spin = 0; spin < 2; ++spin) {
            const Millis start = 1500 + spin * period;
            stops.push_back(start + m.leftStop);
            stops.push_back(start + m.leftStop + m.rightStop);
            stops.push_back(start + m.leftStop + m.rightStop + m.middleStop);
        }
        std::vector<Millis> soundTimes;
        for (const auto& e : s.recorder.sounds()) {
            EXPECT_EQ(e.what, "play sto.mp3") << e.at;
            soundTimes.push_back(e.at);
        }
        EXPECT_EQ(soundTimes, stops);
        EXPECT_EQ(s.form.caption(Date1(10)), "3");
        EXPECT_EQ(s.form.caption(Date1(11)), "3");
        EXPECT_EQ(s.form.caption(Date1(21)), std::to_string(-3 * m.cost));
        EXPECT_TRUE(s.recorder.firings("Timer7").empty());
        EXPECT_EQ(s.random.remaining(), 0U);
    }
}

// A reach arises either from a copying bias of 1 or from a right draw that happens to equal the
// left index 6.
TEST(SpinCycle, RightReelCopiesTheLeftWithABiasByModeOrMatchesByChance) {
    const struct {
        const char* name;
        Mode mode;
        int bias, right;  // right: the uniform Draw(14) when the bias does not copy, else -1
        bool reach;
    } cases[] = {
        {"normal copies on 1 of 12", Normal, 1, -1, true},
        {"normal draws a match by chance", Normal, 0, 6, true},
        {"normal draws another symbol", Normal, 11, 5, false},
        {"kakuhen copies on 1 of 4", Kakuhen, 1, -1, true},
        {"kakuhen draws another symbol", Kakuhen, 3, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        if (c.mode.kakuhen) s.form.Enable(TimerId::Tkaku);
        s.draw(6, 14).draw(c.bias, c.mode.copyN);  // left "７"
        // A copying bias takes no symbol draw, so queuing one here would leave it over at the
        // final check.
        if (c.right >= 0) s.draw(c.right, 14);
        s.clickStart();
        // Normal: 1500 + 1700 + 800 = 4000 ms; kakuhen: 3100 ms.
        const Millis rightStop = 1500 + c.mode.leftStop + c.mode.rightStop;
        s.runTo(rightStop);

        const int shown = c.reach ? 6 : c.right;
        EXPECT_EQ(s.form.caption(Waku(2)), s.form.caption(Youso(shown)));
        EXPECT_EQ(s.form.foreColor(Waku(2)), s.form.foreColor(Youso(shown)));
        EXPECT_EQ(s.form.number(Ind(2)), shown);
        EXPECT_EQ(s.form.reelPos(2), shown);
        // Both sounds fall in the same millisecond, and the comparison also fixes their order:
        // stop first, then reach.
        EXPECT_EQ(soundsAt(s, rightStop),
                  c.reach ? (std::vector<std::string>{"play sto.mp3", "play ri1.mp3"})
                          : std::vector<std::string>{"play sto.mp3"});
        EXPECT_EQ(s.form.IsEnabled(TimerId::Timer7), c.reach);
        EXPECT_EQ(s.form.IsEnabled(TimerId::rimu), c.reach);
        EXPECT_EQ(s.form.IsEnabled(TimerId::Ttai2), c.reach);
        EXPECT_EQ(s.form.IsEnabled(TimerId::Ttai), !c.reach);
        EXPECT_EQ(s.form.IsEnabled(TimerId::Timer6), !c.reach);
        EXPECT_FALSE(s.form.IsEnabled(TimerId::Timer5));
        // The middle reel spins on at full speed either way.
        EXPECT_TRUE(s.form.IsEnabled(TimerId::Timer2));
        EXPECT_EQ(s.form.Interval(TimerId::Timer2), 30);
        EXPECT_EQ(s.random.remaining(), 0U);
    }
}

}  // namespace
}  // namespace forest
