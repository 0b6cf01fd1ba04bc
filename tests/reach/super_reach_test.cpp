/*
 * Runs the chains that start from the Hit3, Hit4 and Out2 timers in virtual time and checks what
 * the form shows, counts and fires at given milliseconds. arrangeReach sets the board,
 * playToFirstStop takes one SuperCase row up to the middle reel's first stop, and the chain tests
 * go on from there to their own endings. Tallies are judged against a snapshot, which has to be
 * taken before the play begins. Two sprite tests call ActT1 directly instead, so they count ticks
 * rather than time.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "board/numeric_text.h"
#include "reach/steps.h"
#include "reels/steps.h"
#include "tests/reach/reach_fixture.h"
#include "tests/support/scenario.h"

namespace forest {
namespace {

using test::expectMiddleStandsOnLeftSymbol;
using test::Scenario;

constexpr std::array<int, 4> ActStartLefts = {4980, 1980, 4980, 7920};

// Equals none of the indices 16 to 19 that expectTallyBumped walks, so passing it demands that all
// four tallies are unchanged.
constexpr int NoTally = 0;

bool pale(Colour c) {
    return c == colour::LightBlue || c == colour::LightGreen;
}

// Left and right reels stopped on the same symbol, the middle reel still spinning fast.
void arrangeReach(Scenario& s, int left) {
    for (int k : {0, 2}) {
        s.form.setText(Ind(k), writeNumber(left));
        ShowSymbol(s.form, k, left);
        s.form.setReelPos(k, left);
    }
    s.form.Enable(TimerId::Timer2);
}

std::array<std::int64_t, 4> superTallies(const Scenario& s) {
    return {s.form.number(Date1(16)), s.form.number(Date1(17)), s.form.number(Date1(18)),
            s.form.number(Date1(19))};
}

void expectTallyBumped(const Scenario& s, const std::array<std::int64_t, 4>& before, int tally) {
    const auto after = superTallies(s);
    for (int t = 16; t <= 19; ++t) {
        EXPECT_EQ(
            after[static_cast<std::size_t>(t - 16)] - before[static_cast<std::size_t>(t - 16)],
            t == tally ? 1 : 0)
            << "Date1(" << t << ")";
    }
}

void expectEffectsOff(const Scenario& s) {
    EXPECT_FALSE(s.form.IsEnabled(TimerId::Sp));
    EXPECT_FALSE(s.form.IsEnabled(TimerId::ActT1));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(s.form.visible(Act(i))) << "Act(" << i << ")";
    // Holds whether Timer2 is stopped or running: the slow 500 ms must not outlive the reach.
    EXPECT_EQ(s.form.Interval(TimerId::Timer2), 30);
}

// The end is exclusive: every(30, 30, 2000) gives 30 to 1980, 66 times. The step must be above
// zero or the loop never ends.
std::vector<Millis> every(Millis from, Millis step, Millis before) {
    std::vector<Millis> out;
    for (Millis t = from; t < before; t += step) out.push_back(t);
    return out;
}

// One row of a chain test. The times and indices depend on each other: stopAt is 5001 when the
// wanted symbol already stands there as the watching starts at 5000, and otherwise the time of the
// slow step that brings it.
struct SuperCase {
    const char* name;
    TimerId first;
    int left;            // the left (and right) reel's index
    const char* offset;  // the near-miss offset in Ind(4)
    int tally;
    int firstSlow;  // index the middle reel shows at its first slow step, 2.5 s
    Millis stopAt;
    int stopIndex;
    bool paleAtStop;  // the flashing windows were pale when the reel stopped
};

// Plays a super chain from its first timer (enabled at t = 0) to the middle reel's first stop,
// checking the common timeline: fast until 2 s, then slow, flashing and sprites; watching
// from 5 s; the stop on the wanted symbol with the colours restored and the sprites gone.
void playToFirstStop(Scenario& s, const SuperCase& c, TimerId poll) {
    arrangeReach(s, c.left);
    s.form.setText(Ind(4), c.offset);
    if (c.first == TimerId::Out2) {
        s.form.setMissTally(static_cast<std::int16_t>(c.tally));
    } else {
        s.form.setHitTally(static_cast<std::int16_t>(c.tally));
    }
    s.form.Enable(c.first);

    s.runTo(1999);
    EXPECT_EQ(s.form.Interval(TimerId::Timer2), 30);
    EXPECT_FALSE(s.form.IsEnabled(TimerId::Sp));
    EXPECT_FALSE(s.form.IsEnabled(TimerId::ActT1));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(s.form.visible(Act(i)));

    s.runTo(2000);
    EXPECT_EQ(s.form.Interval(TimerId::Timer2), 500);
    EXPECT_TRUE(s.form.IsEnabled(TimerId::Timer2));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(s.form.visible(Act(i)));
        EXPECT_EQ(s.form.left(Act(i)), ActStartLefts[static_cast<std::size_t>(i)]);
    }
    // The position is the symbol the next step shows, so this waits until the fast steps are over.
    // The step at 2500 shows firstSlow and each later one, 500 ms apart, the next index modulo 14.
    // From 12 the step at 5000 shows 17 % 14 = 3; from 6 the match returns after 14 steps, at
    // 9500.
    s.form.setReelPos(1, c.firstSlow);

    s.runTo(4999);
    EXPECT_FALSE(s.form.IsEnabled(poll));
    s.runTo(5000);
    EXPECT_TRUE(s.form.IsEnabled(poll));

    s.runTo(c.stopAt - 1);
    // A reel that stopped too early makes the rest meaningless. The ASSERT leaves only this
    // helper, though; the calling test still runs its own checks.
    ASSERT_TRUE(s.form.IsEnabled(TimerId::Timer2));
    // Two flashes cancel out, so the number of Sp firings since 2070 decides: 42 before 5001 leave
    // the full colour, while 49 before 5500 and 107 before 9500 leave the pale one.
    EXPECT_EQ(pale(s.form.foreColor(Waku(0))), c.paleAtStop);
    // The start Lefts are off the sprites' 180-twip grid: a moved sprite never comes back there.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(s.form.left(Act(i)), ActStartLefts[static_cast<std::size_t>(i)]);
    }

    s.runTo(c.stopAt);
    EXPECT_FALSE(s.form.IsEnabled(TimerId::Timer2));
    EXPECT_FALSE(s.form.IsEnabled(poll));
    EXPECT_EQ(s.form.caption(Waku(1)), s.form.caption(Youso(c.stopIndex)));
    EXPECT_EQ(s.form.foreColor(Waku(1)), s.form.foreColor(Youso(c.stopIndex)));
    for (int k : {0, 2}) EXPECT_EQ(s.form.foreColor(Waku(k)), s.form.foreColor(Youso(c.left)));
    expectEffectsOff(s);

    const auto& r = s.recorder;
    // Nothing may fire at stopAt itself, even when due: at 9500 a tick of ActT1 would fall exactly
    // there (2030 + 249 * 30). For Timer2 the end is stopAt + 1, because the step at 5500 or 9500
    // is the one that brings the stop symbol.
    EXPECT_EQ(r.firings("Sp"), every(2070, 70, c.stopAt));
    EXPECT_EQ(r.firings("ActT1"), every(2030, 30, c.stopAt));
    auto steps = every(30, 30, 2000);
    for (Millis t : every(2500, 500, c.stopAt + 1)) steps.push_back(t);
    EXPECT_EQ(r.firings("Timer2"), steps);
}

TEST(SuperReach, NearMissSymbolIsAStripNeighbourOfTheLeftSymbol) {
    // Index 13 wraps forward to 0, but 0 does not wrap back to 13: both offsets give 1 there.
    const struct {
        int left;
        const char* offset;
        int expected;
    } cases[] = {{0, "-1", 1}, {0, "1", 1},    {1, "-1", 0},  {1, "1", 2},  {7, "-1", 6},
                 {7, "1", 8},  {12, "-1", 11}, {12, "1", 13}, {13, "1", 0}, {13, "-1", 12}};
    Scenario s;
    for (const auto& c : cases) {
        s.form.setText(Ind(0), writeNumber(c.left));
        s.form.setText(Ind(4), c.offset);
        EXPECT_EQ(NearMissIndex(s.form), c.expected) << c.left << " " << c.offset;
    }
}

TEST(SuperReach, JackpotStopsOnTheMatchAndSettlesByItsTally) {
    const SuperCase cases[] = {
        {"passes the match before watching", TimerId::Hit3, 6, "0", 18, 6, 9500, 6, true},
        {"match as the watching starts", TimerId::Hit3, 3, "0", 16, 12, 5001, 3, false},
    };
    for (const SuperCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        if (s.form.foreColor(Youso(c.left)) == colour::Blue) s.draw(0, 5);  // no re-lottery
        const auto before = superTallies(s);
        playToFirstStop(s, c, TimerId::Hit33);
        expectMiddleStandsOnLeftSymbol(s);
        expectTallyBumped(s, before, c.tally);
        EXPECT_TRUE(s.recorder.sounds().empty());
    }
}

TEST(SuperReach, NearMissJackpotRevivesAfterOneSecondAndSettlesAfterTwo) {
    const SuperCase cases[] = {
        {"left 13, offset 1", TimerId::Hit4, 13, "1", 16, 8, 5500, 0, true},
        {"left 0, offset -1", TimerId::Hit4, 0, "-1", 18, 1, 9500, 1, true},
    };
    for (const SuperCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        if (s.form.foreColor(Youso(c.left)) == colour::Blue) s.draw(0, 5);  // no re-lottery
        const auto before = superTallies(s);
        playToFirstStop(s, c, TimerId::Hit43);
        const Millis stop = c.stopAt;
        EXPECT_EQ(s.form.text(Ind(1)), writeNumber(c.stopIndex));
        EXPECT_EQ(s.form.reelPos(1), (c.stopIndex + 1) % 14);
        EXPECT_TRUE(s.form.IsEnabled(TimerId::Hit44));
        expectTallyBumped(s, before, NoTally);

        s.runTo(stop + 999);
        EXPECT_FALSE(s.form.IsEnabled(TimerId::Timer2));
        s.runTo(stop + 1030);
        EXPECT_EQ(s.form.caption(Waku(1)), s.form.caption(Youso((c.stopIndex + 1) % 14)));
        EXPECT_EQ(s.form.Interval(TimerId::Timer2), 30);
        expectEffectsOff(s);
        s.runTo(stop + 1999);
        EXPECT_TRUE(s.form.IsEnabled(TimerId::Timer2));
        expectTallyBumped(s, before, NoTally);

        // The match cannot come from the steps alone. From stop + 1030 to stop + 1990 there are 33
        // of them, which carry the reel from index 0 to 5 or from 1 to 6, while the left symbols
        // are 13 and 0. The settling has to put the symbol there.
        s.runTo(stop + 2000);
        expectMiddleStandsOnLeftSymbol(s);
        expectEffectsOff(s);
        expectTallyBumped(s, before, c.tally);
        EXPECT_EQ(s.recorder.firings("Hit44"), std::vector<Millis>{stop + 1000});
        EXPECT_TRUE(s.recorder.sounds().empty());
    }
}

TEST(SuperReach, MissStopsBesideTheMatchCountsItAndHandsOver) {
    // The first row has its stop symbol in place at 5000 (7 + 5 = 12) and stops at the first look.
    // The second shows the match itself at 5000 (14 % 14 = 0) and must run one step past it.
    const SuperCase cases[] = {
        {"left 13, offset -1", TimerId::Out2, 13, "-1", 17, 7, 5001, 12, false},
        {"left 0, offset 1", TimerId::Out2, 0, "1", 19, 9, 5500, 1, true},
    };
    for (const SuperCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.draw(4, 10);  // the next background
        const auto before = superTallies(s);
        playToFirstStop(s, c, TimerId::Out23);
        // The reel stays where its last step left it: one past the stop symbol.
        EXPECT_EQ(s.form.text(Ind(1)), writeNumber(c.stopIndex));
        EXPECT_EQ(s.form.reelPos(1), (c.stopIndex + 1) % 14);
        expectTallyBumped(s, before, c.tally);

        s.runTo(c.stopAt + 1500);
        EXPECT_EQ(s.recorder.firings("Timer8"), std::vector<Millis>{c.stopAt + 1500});
        EXPECT_EQ(s.recorder.firings("Selepic"), std::vector<Millis>{c.stopAt + 1500});
        EXPECT_EQ(s.form.background(), 4);
        EXPECT_TRUE(s.recorder.sounds().empty());
    }
}

TEST(SuperReach, SpritesCrossTheReelBandAndReEnterAtTheFarSide) {
    Scenario s;
    // Act(0) reaches 4980 + 17 * 180 = 8040 on tick 17, past the edge at 7935, and tick 18 puts it
    // back at 1965. From there 34 steps lead to 8085 and the 35th tick re-enters, hence the period
    // of 35. The birds mirror this between 7935 and 1965.
    const struct {
        int sprite;
        int step;          // +180 for the fish, -180 for the birds
        int firstReEntry;  // tick
        int reEntryLeft;
    } sprites[] = {
        {0, 180, 18, 1965}, {1, 180, 35, 1965}, {2, -180, 18, 7935}, {3, -180, 35, 7935}};
    std::array<int, 4> prev = ActStartLefts;
    for (int tick = 1; tick <= 18 + 35 * 3; ++tick) {
        ActT1(s.form);
        for (const auto& sp : sprites) {
            const int left = s.form.left(Act(sp.sprite));
            const bool reEntry = tick >= sp.firstReEntry && (tick - sp.firstReEntry) % 35 == 0;
            EXPECT_EQ(left, reEntry ? sp.reEntryLeft
                                    : prev[static_cast<std::size_t>(sp.sprite)] + sp.step)
                << "Act(" << sp.sprite << ") tick " << tick;
            prev[static_cast<std::size_t>(sp.sprite)] = left;
        }
    }
}

TEST(SuperReach, SpriteReEntersOnlyOnceItReachesTheEdge) {
    // The edge itself counts as reached, one twip short of it does not, and the overshoot is
    // dropped: 8100 goes to 1965 just as 7935 does.
    const struct {
        int fish, fishAfter, bird, birdAfter;
    } cases[] = {{7935, 1965, 1965, 7935}, {7934, 8114, 1966, 1786}, {8100, 1965, 1800, 7935}};
    Scenario s;
    for (const auto& c : cases) {
        s.form.setLeft(Act(0), c.fish);
        s.form.setLeft(Act(3), c.bird);
        ActT1(s.form);
        EXPECT_EQ(s.form.left(Act(0)), c.fishAfter) << c.fish;
        EXPECT_EQ(s.form.left(Act(3)), c.birdAfter) << c.bird;
    }
}

TEST(SuperReach, NextSuperReachShowsTheSpritesWhereTheLastOneLeftThem) {
    Scenario s;
    const SuperCase first{"miss", TimerId::Out2, 13, "-1", 17, 7, 5001, 12, false};
    playToFirstStop(s, first, TimerId::Out23);
    std::array<int, 4> left{};
    for (int i = 0; i < 4; ++i) left[static_cast<std::size_t>(i)] = s.form.left(Act(i));
    EXPECT_NE(left, ActStartLefts);
    // Stay on this reach's board instead of spinning on.
    s.form.Disable(TimerId::Timer8);
    s.form.Disable(TimerId::Selepic);

    // The stop switched Timer2 off, so it is started again along with the new chain. The sprites
    // appear 2000 ms later and first move 30 ms after that, which leaves a moment to see them
    // unmoved.
    s.form.Enable(TimerId::Timer2);
    s.form.Enable(TimerId::Hit3);
    s.runFor(2000);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(s.form.visible(Act(i)));
        EXPECT_EQ(s.form.left(Act(i)), left[static_cast<std::size_t>(i)]) << i;
    }
    s.runFor(30);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(s.form.left(Act(i)), left[static_cast<std::size_t>(i)]) << i;
    }
}

}  // namespace
}  // namespace forest
