/*
 * Checks the draws that follow a reach, with the random results scripted in advance. Each case
 * builds a fresh Scenario, queues its draws, arms Timer7 and moves the clock: Timer7 fires at 1 ms
 * and enables Hit or Out, which fires at 2 ms and picks the chain. The queue is read in order, so
 * a case lists its draws as the game takes them, each with the range n the game asks for.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/reach/reach_fixture.h"

namespace forest {
namespace {

using test::Scenario;

constexpr TimerId FirstTimers[] = {TimerId::Hit1, TimerId::Hit2, TimerId::Hit3,
                                   TimerId::Hit4, TimerId::Out1, TimerId::Out2};

// Arms the lottery as Timer5 does at a reach, in the given mode.
void armLottery(Scenario& s, bool kakuhen) {
    // Tkaku being enabled is what marks the kakuhen mode, so it has to be on before Timer7 fires
    // and chooses the range of its draw.
    if (kakuhen) s.form.Enable(TimerId::Tkaku);
    s.form.Enable(TimerId::Timer7);
}

// Only k = 0 wins, out of 3 in kakuhen mode and out of 9 otherwise. The clock stops at 1 ms,
// before Hit or Out fires, so the lottery draw is the only one a case has to queue.
TEST(Lottery, JackpotOddsFollowTheMode) {
    // Each draw would give the other answer if drawn with the other mode's n.
    const struct {
        bool kakuhen;
        int k, n;
        bool jackpot;
    } cases[] = {
        {false, 0, 9, true}, {false, 1, 9, false}, {false, 8, 9, false},
        {true, 0, 3, true},  {true, 1, 3, false},  {true, 2, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.kakuhen ? "kakuhen " : "normal ") << c.k);
        Scenario s;
        armLottery(s, c.kakuhen);
        s.draw(c.k, c.n);
        s.runTo(1);
        EXPECT_EQ(s.form.IsEnabled(TimerId::Hit), c.jackpot);
        EXPECT_EQ(s.form.IsEnabled(TimerId::Out), !c.jackpot);
        // The lottery timer works once per reach; left on, it would fire again and draw a second
        // result.
        EXPECT_FALSE(s.form.IsEnabled(TimerId::Timer7));
    }
}

enum class Notice { None, Ion, Group };

// After the lottery a Draw(20), the rc of the case names, selects the chain, and many rows sit on
// the edges of its ranges. For a miss, 12 still gives Out1 while 13 gives Out2, and 18 replaces
// the ion notice with the group one.
TEST(Lottery, EachRangeOfTheDrawPicksItsChainNoticeAndTally) {
    const std::string unset = "unset";
    constexpr std::int16_t keep = 5;  // a tally the branch must leave alone
    const struct {
        const char* name;
        bool jackpot;
        int left;
        std::vector<std::pair<int, int>> draws;  // after the lottery and premonition draws
        TimerId first;
        Notice notice;
        // Hit3 and Hit4 rows expect 16 with the ion notice and 18 with the group one, Out2 rows 17
        // and 19. Hit1, Hit2 and Out1 leave both tallies alone.
        std::int16_t hitTally, missTally;
        // Ind(4) receives the target index for Hit2 and Out1, or 1 or -1 from a Draw(2) for Hit4
        // and Out2. A miss must not stop on the left symbol, so a target equal to left moves to
        // its neighbour: 5 becomes 4 and 13 becomes 12, but 0 becomes 1, having no index below it.
        std::string ind4;
    } cases[] = {
        {"hit rc 0 with ion",
         true,
         4,
         {{0, 20}, {1, 3}},
         TimerId::Hit1,
         Notice::Ion,
         keep,
         keep,
         unset},
        {"hit rc 1 quiet",
         true,
         4,
         {{1, 20}, {2, 3}},
         TimerId::Hit1,
         Notice::None,
         keep,
         keep,
         unset},
        {"hit rc 2 with ion",
         true,
         4,
         {{2, 20}, {1, 3}, {13, 14}},
         TimerId::Hit2,
         Notice::Ion,
         keep,
         keep,
         "13"},
        // The stop-and-revive target may be the left index itself.
        {"hit rc 2 quiet",
         true,
         4,
         {{2, 20}, {0, 3}, {4, 14}},
         TimerId::Hit2,
         Notice::None,
         keep,
         keep,
         "4"},
        {"hit rc 3", true, 4, {{3, 20}}, TimerId::Hit3, Notice::Ion, 16, keep, unset},
        {"hit rc 6", true, 4, {{6, 20}}, TimerId::Hit3, Notice::Ion, 16, keep, unset},
        {"hit rc 7", true, 4, {{7, 20}, {0, 2}}, TimerId::Hit4, Notice::Ion, 16, keep, "-1"},
        {"hit rc 8", true, 4, {{8, 20}, {1, 2}}, TimerId::Hit4, Notice::Ion, 16, keep, "1"},
        {"hit rc 9", true, 4, {{9, 20}}, TimerId::Hit3, Notice::Group, 18, keep, unset},
        {"hit rc 16", true, 4, {{16, 20}}, TimerId::Hit3, Notice::Group, 18, keep, unset},
        {"hit rc 17", true, 4, {{17, 20}, {1, 2}}, TimerId::Hit4, Notice::Group, 18, keep, "1"},
        {"hit rc 19", true, 4, {{19, 20}, {0, 2}}, TimerId::Hit4, Notice::Group, 18, keep, "-1"},
        {"out rc 0, left 0 drawn",
         false,
         0,
         {{0, 20}, {1, 3}, {0, 14}},
         TimerId::Out1,
         Notice::Ion,
         keep,
         keep,
         "1"},
        {"out rc 12, left 5 drawn",
         false,
         5,
         {{12, 20}, {0, 3}, {5, 14}},
         TimerId::Out1,
         Notice::None,
         keep,
         keep,
         "4"},
        {"out rc 6, left 13 drawn",
         false,
         13,
         {{6, 20}, {2, 3}, {13, 14}},
         TimerId::Out1,
         Notice::None,
         keep,
         keep,
         "12"},
        {"out rc 3, another index",
         false,
         5,
         {{3, 20}, {0, 3}, {7, 14}},
         TimerId::Out1,
         Notice::None,
         keep,
         keep,
         "7"},
        {"out rc 9, index 0 beside left 1",
         false,
         1,
         {{9, 20}, {0, 3}, {0, 14}},
         TimerId::Out1,
         Notice::None,
         keep,
         keep,
         "0"},
        {"out rc 13", false, 4, {{13, 20}, {0, 2}}, TimerId::Out2, Notice::Ion, keep, 17, "-1"},
        {"out rc 17", false, 4, {{17, 20}, {1, 2}}, TimerId::Out2, Notice::Ion, keep, 17, "1"},
        {"out rc 18", false, 4, {{18, 20}, {1, 2}}, TimerId::Out2, Notice::Group, keep, 19, "1"},
        {"out rc 19", false, 4, {{19, 20}, {0, 2}}, TimerId::Out2, Notice::Group, keep, 19, "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.form.setText(Ind(0), std::to_string(c.left));
        s.form.setText(Ind(4), unset);
        s.form.setHitTally(keep);
        s.form.setMissTally(keep);
        armLottery(s, false);
        if (c.jackpot) {
            s.draw(0, 9).draw(0, 15);  // no premonition
        } else {
            // A miss takes no premonition draw; a Draw(15) queued here would stand in front of the
            // Draw(20).
            s.draw(1, 9);
        }
        for (auto [k, n] : c.draws) s.draw(k, n);
        s.runTo(2);

        for (TimerId id : FirstTimers) {
            // Comparing all six timers also catches a second chain started beside the right one.
            EXPECT_EQ(s.form.IsEnabled(id), id == c.first) << s.form.timerName(id);
        }
        EXPECT_EQ(s.form.IsEnabled(TimerId::IonT1), c.notice == Notice::Ion);
        EXPECT_EQ(s.form.IsEnabled(TimerId::IonT2), c.notice == Notice::Ion);
        EXPECT_EQ(s.form.IsEnabled(TimerId::Gungo), c.notice == Notice::Group);
        EXPECT_EQ(s.form.hitTally(), c.hitTally);
        EXPECT_EQ(s.form.missTally(), c.missTally);
        EXPECT_EQ(s.form.text(Ind(4)), c.ind4);
        EXPECT_FALSE(s.form.IsEnabled(TimerId::Pre1));
        EXPECT_FALSE(s.form.IsEnabled(TimerId::Hit));
        EXPECT_FALSE(s.form.IsEnabled(TimerId::Out));
        EXPECT_EQ(s.random.remaining(), 0U);
    }
}

// Four of the fifteen Draw(15) results start Pre1, each with its own delay counted from 2 ms, when
// Hit fires. For a = 5 the lamp is still silver at 1001 and yellow at 1002.
TEST(Lottery, SomeJackpotsLightTheLampAfterADelay) {
    for (int a = 0; a < 15; ++a) {
        SCOPED_TRACE(a);
        const Millis delay = a == 1 ? 100 : a == 5 ? 1000 : a == 9 ? 3000 : a == 13 ? 5000 : 0;
        Scenario s;
        armLottery(s, false);
        s.draw(0, 9).draw(a, 15).draw(0, 20).draw(0, 3);  // a normal reach jackpot, no notice
        s.runTo(2);
        EXPECT_EQ(s.form.IsEnabled(TimerId::Pre1), delay != 0);
        if (delay == 0) {
            // 5000 is the longest of the delays, so a lamp started with another result's delay
            // would show by now.
            s.runTo(2 + 5000);
            EXPECT_EQ(s.form.foreColor(P2), colour::Silver);
            EXPECT_TRUE(s.recorder.firings("Pre1").empty());
            continue;
        }
        s.runTo(2 + delay - 1);
        EXPECT_EQ(s.form.foreColor(P2), colour::Silver);
        s.runTo(2 + delay);
        EXPECT_EQ(s.form.foreColor(P2), colour::Yellow);
        EXPECT_EQ(s.recorder.firings("Pre1"), std::vector<Millis>{2 + delay});
    }
}

}  // namespace
}  // namespace forest
