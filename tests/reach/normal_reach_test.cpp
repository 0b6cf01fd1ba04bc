/*
 * Plays whole first spins into a reach and checks the three chains in which the middle reel slows
 * down, is watched for a wanted symbol and stops. A test queues the reel stops with reachOn, then
 * the lottery draws, then any settlement draw, because the queue is read in that order.
 * playToChain then runs to t0, the start of the chain, and runUntilMiddleStops steps on to the
 * stop. Expected stop times count from t0 and follow from the symbol shown at 5 s plus 500 ms for
 * each further step.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/reach/reach_fixture.h"

namespace forest {
namespace {

using test::playToChain;
using test::reachOn;
using test::Recorder;
using test::runUntilMiddleStops;
using test::Scenario;
using test::soundsAt;

// The order here is the order in which enabledChainTimers reports. Hit3, Hit4 and Out2 are not
// listed, so an empty result says nothing about them.
constexpr TimerId ChainTimers[] = {
    TimerId::Hit1,  TimerId::Hit11, TimerId::Hit12, TimerId::Hit2,  TimerId::Hit20, TimerId::Hit21,
    TimerId::Hit22, TimerId::Hit23, TimerId::Out1,  TimerId::Out11, TimerId::Out12,
};

// Returning the whole list lets one comparison show both that the expected timer is on and that
// the others are off.
std::vector<std::string> enabledChainTimers(const Scenario& s) {
    std::vector<std::string> out;
    for (TimerId id : ChainTimers) {
        if (s.form.IsEnabled(id)) out.emplace_back(s.form.timerName(id));
    }
    return out;
}

using Names = std::vector<std::string>;

// The settlement draws one Draw(5) for a blue symbol: a plain jackpot.
void settleDraw(Scenario& s, int left) {
    // A left symbol that is not blue takes no such draw, and queueing one anyway would leave it
    // over and fail the check on remaining().
    if (s.form.foreColor(Youso(left)) == colour::Blue) s.draw(0, 5);
}

bool playedSince(const Scenario& s, Millis from, const std::string& what) {
    for (const auto& e : s.recorder.sounds()) {
        if (e.at >= from && e.what == what) return true;
    }
    return false;
}

// Each chain passes from its first timer to the slow one at 2000 and to the watching one at 5000,
// with one of them enabled at a time. Left 0 and target 13 lie 13 and 12 steps after the index 1
// shown at 5 s, so no chain stops before the last check.
TEST(NormalReach, EveryChainSlowsAtTwoSecondsAndWatchesFromFive) {
    const struct {
        const char* first;
        const char* slow;
        const char* watch;
        void (*lottery)(Scenario&);
    } chains[] = {
        {"Hit1", "Hit11", "Hit12", [](Scenario& s) { test::normalJackpot(s); }},
        {"Hit2", "Hit20", "Hit21", [](Scenario& s) { test::stopAndRevive(s, 13); }},
        {"Out1", "Out11", "Out12", [](Scenario& s) { test::normalMiss(s, 13); }},
    };
    for (const auto& c : chains) {
        SCOPED_TRACE(c.first);
        Scenario s;
        reachOn(s, 0);
        c.lottery(s);
        const Millis t0 = playToChain(s);
        EXPECT_EQ(enabledChainTimers(s), Names{c.first});

        s.runTo(t0 + 1999);
        EXPECT_EQ(enabledChainTimers(s), Names{c.first});
        EXPECT_EQ(s.form.Interval(TimerId::Timer2), 30);
        s.runTo(t0 + 2000);
        EXPECT_EQ(enabledChainTimers(s), Names{c.slow});
        EXPECT_EQ(s.form.Interval(TimerId::Timer2), 500);
        s.runTo(t0 + 5000);
        EXPECT_EQ(enabledChainTimers(s), Names{c.watch});
        EXPECT_TRUE(s.form.IsEnabled(TimerId::Timer2));

        std::vector<Millis> fast, slow;
        for (Millis at : s.recorder.firings("Timer2")) {
            // The window opens one 30 ms period before t0, so it also holds the last step before
            // the chain. The even spacing then shows that starting the chain does not disturb the
            // reel.
            if (at > t0 - 30 && at <= t0 + 2000) fast.push_back(at);
            if (at > t0 + 2000) slow.push_back(at - t0);
        }
        for (std::size_t i = 1; i < fast.size(); ++i) EXPECT_EQ(fast[i] - fast[i - 1], 30);
        // front() and back() need at least one element, so an empty list ends the test here.
        ASSERT_FALSE(fast.empty());
        EXPECT_LE(fast.front(), t0);
        EXPECT_GT(fast.back(), t0 + 2000 - 30);
        // The first slow step comes at 2500, a full 500 ms after the interval changed at 2000, not
        // 500 ms after the last fast step.
        EXPECT_EQ(slow, (std::vector<Millis>{2500, 3000, 3500, 4000, 4500, 5000}));
    }
}

// The chain stops at the first match it sees once it is watching. Left 1 is already on show at 5 s
// and stops at 5001; left 11 is ten steps on, at 5000 + 10 * 500 = 10000; left 0 is thirteen steps
// on, at 11500.
TEST(NormalReach, JackpotStopsOnTheMatchWithTheStopSoundAndSettles) {
    const struct {
        const char* name;
        int left;
        Millis stopAt;                 // from t0
        std::optional<Millis> passAt;  // the middle shows the match in the slow spin, unwatched
    } cases[] = {
        {"already shown when the watching starts", 1, 5001, std::nullopt},
        {"passed in the slow spin, stopped a lap later", 11, 10000, 3000},
        {"thirteen slow steps after the watching starts", 0, 11500, 4500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        reachOn(s, c.left);
        test::normalJackpot(s);
        settleDraw(s, c.left);
        const Millis t0 = playToChain(s);
        const std::string match = s.form.caption(Waku(0));
        if (c.passAt) {
            // From index 9 at 2 s, index 11 comes up two steps later, at 3000. The chain is not
            // watching yet, so it must let the match go by, and one step later the symbol is gone.
            s.runTo(t0 + *c.passAt);
            EXPECT_EQ(s.form.caption(Waku(1)), match);
            s.runTo(t0 + *c.passAt + 500);
            EXPECT_NE(s.form.caption(Waku(1)), match);
        }

        const Millis stop = runUntilMiddleStops(s);
        EXPECT_EQ(stop - t0, c.stopAt);
        EXPECT_EQ(s.form.caption(Waku(1)), match);
        EXPECT_EQ(soundsAt(s, stop), Names{"play sto.mp3"});
        expectMiddleStandsOnLeftSymbol(s);
        EXPECT_EQ(s.form.caption(Date1(14)), "1");
        EXPECT_EQ(enabledChainTimers(s), Names{});
        EXPECT_EQ(s.random.remaining(), 0U);
    }
}

// The reel stops on the target, starts again after 1 s and is settled 2 s after the stop. Target 3
// is two steps past the index 1 shown at 5 s, hence 6000; target 13 is twelve steps past it, hence
// 11000.
TEST(NormalReach, StopAndReviveStopsSilentlyOnTheTargetThenJumpsToTheMatch) {
    const struct {
        int left, target;
        Millis stopAt;
    } cases[] = {
        {12, 3, 6000},   // "清", stops on "４"
        {2, 13, 11000},  // "３"; "涼" is passed unwatched at 4 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        Scenario s;
        reachOn(s, c.left);
        test::stopAndRevive(s, c.target);
        settleDraw(s, c.left);
        const Millis t0 = playToChain(s);
        EXPECT_EQ(s.form.text(Ind(4)), std::to_string(c.target));

        const Millis stop = runUntilMiddleStops(s);
        EXPECT_EQ(stop - t0, c.stopAt);
        EXPECT_EQ(s.form.caption(Waku(1)), s.form.caption(Youso(c.target)));
        EXPECT_EQ(s.form.text(Ind(1)), std::to_string(c.target));
        // The position is one past the stopped symbol. The modulus accepts the wrap after target
        // 13 whether it is held as 0 or as 14: (0 - 13 + 14) % 14 and (14 - 13 + 14) % 14 are both
        // 1.
        EXPECT_EQ((s.form.reelPos(1) - c.target + 14) % 14, 1);
        EXPECT_EQ(s.form.Interval(TimerId::Timer2), 30);

        s.runTo(stop + 999);
        EXPECT_FALSE(s.form.IsEnabled(TimerId::Timer2));
        s.runTo(stop + 1030);  // revived at full speed from the symbol after the target
        EXPECT_TRUE(s.form.IsEnabled(TimerId::Timer2));
        EXPECT_EQ(s.form.caption(Waku(1)), s.form.caption(Youso((c.target + 1) % 14)));
        EXPECT_EQ(enabledChainTimers(s), Names{"Hit23"});

        s.runTo(stop + 2000);
        expectMiddleStandsOnLeftSymbol(s);
        EXPECT_EQ(s.form.caption(Date1(14)), "1");
        EXPECT_EQ(enabledChainTimers(s), Names{});
        EXPECT_FALSE(playedSince(s, t0, "play sto.mp3"));
        EXPECT_EQ(s.random.remaining(), 0U);
    }
}

// With target and left symbol both 5, the middle shows the match from the stop on, yet the
// settlement still waits until stop + 2000 and counts the jackpot once. The stop is four steps
// after 5 s: 5000 + 4 * 500 = 7000.
TEST(NormalReach, StopAndReviveOnTheLeftSymbolItselfStillSettlesAndPlayGoesOn) {
    Scenario s;
    reachOn(s, 5);  // "６"
    test::stopAndRevive(s, 5);
    s.draw(0, 5).draw(0, 10);  // a plain jackpot; the next background
    const Millis t0 = playToChain(s);
    const Millis stop = runUntilMiddleStops(s);
    EXPECT_EQ(stop - t0, 7000);
    EXPECT_EQ(s.form.caption(Waku(1)), "６");

    s.runTo(stop + 1999);
    EXPECT_EQ(enabledChainTimers(s), Names{"Hit23"});
    s.runTo(stop + 2000);
    EXPECT_EQ(enabledChainTimers(s), Names{});
    EXPECT_EQ(s.form.caption(Date1(14)), "1");
    EXPECT_EQ(s.form.caption(Date1(13)), "1");
    // The reel never revives: nothing steps it between the stop and the settlement.
    for (Millis at : s.recorder.firings("Timer2")) EXPECT_LE(at, stop);

    // The 8600 ms after the settlement are 1500 before the round, 5600 of flashing and 1500 up to
    // the next spin.
    EXPECT_EQ(s.runUntilFired(TimerId::Timer8), stop + 2000 + 8600);
    s.runTo(s.form.now());  // the background change due with it
    EXPECT_EQ(s.random.remaining(), 0U);
}

// A miss is counted in Date1(15) at the stop itself, and the next spin starts 1500 ms later.
// Target 4 is three steps past the index shown at 5 s, hence 6500.
TEST(NormalReach, MissStopsSilentlyOnTheTargetCountsItAndStartsTheNextSpin) {
    const struct {
        int left, target;
        Millis stopAt;
    } cases[] = {
        {5, 4, 6500},    // "６", stops on "５"
        {3, 11, 10000},  // "４"; "樹" is passed unwatched at 3 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        Scenario s;
        reachOn(s, c.left);
        test::normalMiss(s, c.target);
        const Millis t0 = playToChain(s);
        const Millis stop = runUntilMiddleStops(s);
        EXPECT_EQ(stop - t0, c.stopAt);
        EXPECT_EQ(s.form.caption(Waku(1)), s.form.caption(Youso(c.target)));
        EXPECT_TRUE(soundsAt(s, stop).empty());
        EXPECT_EQ(s.form.Interval(TimerId::Timer2), 30);
        EXPECT_EQ(s.form.caption(Date1(15)), "1");
        for (int i : {12, 13, 14, 16, 17, 18, 19, 23})
            EXPECT_EQ(s.form.caption(Date1(i)), "0") << i;
        // A spin outside kakuhen mode costs 11 points. This has to be read before the next spin
        // starts and is charged too.
        EXPECT_EQ(s.form.caption(Date1(21)), "-11");
        EXPECT_EQ(s.form.text(Ind(1)), std::to_string(c.target));
        EXPECT_EQ(s.form.reelPos(1), (c.target + 1) % 14);
        EXPECT_EQ(enabledChainTimers(s), Names{});

        s.draw(2, 10);  // the next background
        // 30 ms into the next spin the middle reel has made one fast step and no reel has stopped
        // yet, so the background is the only draw taken.
        s.runTo(stop + 1530);
        EXPECT_EQ(s.recorder.firings("Timer8"), (std::vector<Millis>{1500, stop + 1500}));
        EXPECT_EQ(s.recorder.firings("Selepic"), std::vector<Millis>{stop + 1500});
        EXPECT_EQ(s.form.background(), 2);
        EXPECT_TRUE(s.form.IsEnabled(TimerId::Ttai));
        EXPECT_FALSE(s.form.IsEnabled(TimerId::Ttai2));
        // The next spin's middle reel starts on the symbol after the stop symbol.
        EXPECT_EQ(s.form.caption(Waku(1)), s.form.caption(Youso((c.target + 1) % 14)));
        EXPECT_EQ(s.random.remaining(), 0U);
    }
}

// The music timer ticks once a second from the reach. While Timer2 runs a tick plays the sound
// again; the first tick that finds the reel stopped closes it and ends the timer. After a
// stop-and-revive that tick falls within the 1 s pause, so the revived reel turns without music.
TEST(NormalReach, ReachMusicRepeatsEverySecondWhileTheMiddleReelMovesAndStopsAfter) {
    const struct {
        const char* name;
        int left;
        void (*lottery)(Scenario&);
    } cases[] = {
        {"jackpot stopping 11.5 s in", 0,
         [](Scenario& s) {
             test::normalJackpot(s);
             s.draw(0, 5);
         }},
        {"stop-and-revive: the pause ends it", 12, [](Scenario& s) { test::stopAndRevive(s, 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        reachOn(s, c.left);
        c.lottery(s);
        const Millis t0 = playToChain(s);
        const Millis reach = s.recorder.firings("Timer5").back();
        const Millis stop = runUntilMiddleStops(s);
        // By now the closing tick is past and, in the second case, so are the revival and the
        // settlement, so music that started again would show up in the list.
        s.runTo(stop + 3000);

        std::vector<Recorder::Event> expected;
        Millis tick = reach + 1000;
        // A stop about 11.5 s after the reach gives plays at 1000 to 11000 after it and the close
        // at 12000.
        for (; tick <= stop; tick += 1000) expected.push_back({tick, "play ri2.mp3"});
        expected.push_back({tick, "close ri2.mp3"});
        std::vector<Recorder::Event> music;
        for (const auto& e : s.recorder.sounds()) {
            if (e.what.ends_with("ri2.mp3")) music.push_back(e);
        }
        // The loop indexes both lists with one counter, so differing sizes must end the test
        // first.
        ASSERT_EQ(music.size(), expected.size()) << "stopped " << stop - t0 << " ms in";
        for (std::size_t i = 0; i < music.size(); ++i) {
            EXPECT_EQ(music[i].at, expected[i].at) << i;
            EXPECT_EQ(music[i].what, expected[i].what) << i;
        }
        EXPECT_FALSE(s.form.IsEnabled(TimerId::rimu));
    }
}

}  // namespace
}  // namespace forest
