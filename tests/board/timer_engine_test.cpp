/*
 * Tests the timer engine on simulated time: advanceTo moves the clock and fires due timers in
 * order of time, then of table position. Rig connects the engine to test lambdas and logs each
 * firing, so most tests enable timers, advance and compare the log with times worked out by hand.
 * The last two cover a stalled clock and the sleeping of idle polls.
 */
#include "board/timer_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace forest {
namespace {

// These are the first three table positions, so A, B and C match the arguments of Rig::intervals
// and handlers 0, 1 and 2.
constexpr TimerId A = TimerId::Timer1;
constexpr TimerId B = TimerId::Timer2;
constexpr TimerId C = TimerId::Timer3;

// An engine whose handlers are test lambdas; records (time, timer) of every firing.
struct Rig {
    std::array<std::function<bool(TimerId)>, TimerCount> handlers;
    std::vector<std::pair<Millis, TimerId>> fired;
    TimerEngine engine;

    // The engine gets this object's address for its callback, so a Rig must stay where it was
    // built. The handlers and the log are declared before the engine and thus exist first.
    explicit Rig(std::array<int, TimerCount> intervals) : engine(intervals, &Rig::fire, this) {}
    static std::array<int, TimerCount> intervals(int a, int b = 1000, int c = 1000) {
        std::array<int, TimerCount> out{};
        out.fill(1000);
        out[0] = a;
        out[1] = b;
        out[2] = c;
        return out;
    }
    static bool fire(void* self, TimerId id) {
        auto& rig = *static_cast<Rig*>(self);
        // Logged before the handler runs, so a poll that returns false is in the log as well.
        rig.fired.emplace_back(rig.engine.now(), id);
        auto& h = rig.handlers[static_cast<std::size_t>(id)];
        // False reports an idle poll, one that changed nothing; a timer without a handler counts
        // as having acted.
        return h ? h(id) : true;
    }
    std::vector<Millis> times(TimerId id) const {
        std::vector<Millis> out;
        for (auto [t, i] : fired)
            if (i == id) out.push_back(t);
        return out;
    }
};

TEST(TimerEngine, FiresEveryIntervalFromEnable) {
    Rig rig(Rig::intervals(30));
    rig.engine.advanceTo(10);
    rig.engine.enable(A);
    rig.engine.advanceTo(100);
    // The countdown starts at the enable, at 10, not at 0. The end of the advance is included, so
    // the firing at 100 counts.
    EXPECT_EQ(rig.times(A), (std::vector<Millis>{40, 70, 100}));
    EXPECT_EQ(rig.engine.nextDue(), 130);
}

TEST(TimerEngine, EnablingAnEnabledTimerChangesNothing) {
    Rig rig(Rig::intervals(100));
    rig.engine.enable(A);
    rig.engine.advanceTo(50);
    // A restart here would move the firings to 150 and 250.
    rig.engine.enable(A);
    rig.engine.advanceTo(250);
    EXPECT_EQ(rig.times(A), (std::vector<Millis>{100, 200}));
}

TEST(TimerEngine, HandlerThatDisablesItselfRunsToItsEndAndStops) {
    Rig rig(Rig::intervals(100));
    int after = 0;
    rig.handlers[0] = [&](TimerId) {
        rig.engine.disable(A);
        rig.engine.enable(B);  // still runs after disabling itself
        ++after;
        return true;
    };
    rig.engine.enable(A);
    rig.engine.advanceTo(1000);
    EXPECT_EQ(rig.times(A), (std::vector<Millis>{100}));
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(rig.engine.isEnabled(B));
    // B was enabled at 100 with an interval of 1000, so it falls due after this advance ends.
    EXPECT_EQ(rig.engine.due(B), 1100);
}

TEST(TimerEngine, SetIntervalRestartsTheCountdownOfARunningTimer) {
    Rig rig(Rig::intervals(30));
    rig.engine.enable(A);
    rig.engine.advanceTo(75);  // fired at 30, 60; next due 90
    // The new interval counts from now, 75 + 500 = 575, and the old due time of 90 is dropped.
    rig.engine.setInterval(A, 500);
    rig.engine.advanceTo(1600);
    EXPECT_EQ(rig.times(A), (std::vector<Millis>{30, 60, 575, 1075, 1575}));
}

TEST(TimerEngine, SetIntervalOnADisabledTimerWaitsForEnable) {
    Rig rig(Rig::intervals(30));
    rig.engine.setInterval(A, 200);
    rig.engine.advanceTo(1000);
    EXPECT_TRUE(rig.fired.empty());
    rig.engine.enable(A);
    rig.engine.advanceTo(1400);
    EXPECT_EQ(rig.times(A), (std::vector<Millis>{1200, 1400}));
}

TEST(TimerEngine, HandlerThatReschedulesItselfKeepsItsNewDueTime) {
    Rig rig(Rig::intervals(100));
    rig.handlers[0] = [&](TimerId) {
        // Set during the firing at 100, this makes the next one due at 140. The engine must not
        // overwrite that with the old interval afterwards, which would give 200.
        rig.engine.setInterval(A, 40);
        return true;
    };
    rig.engine.enable(A);
    rig.engine.advanceTo(200);
    EXPECT_EQ(rig.times(A), (std::vector<Millis>{100, 140, 180}));
}

TEST(TimerEngine, OneMillisecondPollFiresEveryMillisecondUntilItsConditionHolds) {
    Rig rig(Rig::intervals(1, 30));
    int polls = 0;
    rig.handlers[0] = [&](TimerId) {
        ++polls;
        if (rig.engine.now() < 25) return false;
        rig.engine.disable(A);
        return true;
    };
    rig.engine.enable(A);
    rig.engine.advanceTo(1000);
    // The polls run at 1, 2 and so on up to 25, where the condition first holds and the timer
    // stops itself.
    EXPECT_EQ(polls, 25);
    EXPECT_FALSE(rig.engine.isEnabled(A));
}

TEST(TimerEngine, EqualDueTimesFireInTableOrder) {
    Rig rig(Rig::intervals(50, 50, 25));
    rig.engine.enable(C);
    rig.engine.enable(B);
    rig.engine.enable(A);
    rig.engine.advanceTo(50);
    // At 50 all three are due, and A comes first although it was enabled last.
    const std::vector<std::pair<Millis, TimerId>> want = {{25, C}, {50, A}, {50, B}, {50, C}};
    EXPECT_EQ(rig.fired, want);
}

TEST(TimerEngine, TimerEnabledForNowByAnEarlierHandlerFiresInTheSameAdvance) {
    Rig rig(Rig::intervals(10, 1));
    rig.handlers[0] = [&](TimerId) {
        // B falls due at 10 + 1 = 11, still inside the running advance, so the engine has to look
        // for due timers again after each handler.
        rig.engine.enable(B);
        rig.engine.disable(A);
        return true;
    };
    rig.handlers[1] = [&](TimerId) {
        rig.engine.disable(B);
        return true;
    };
    rig.engine.enable(A);
    rig.engine.advanceTo(11);
    const std::vector<std::pair<Millis, TimerId>> want = {{10, A}, {11, B}};
    EXPECT_EQ(rig.fired, want);
}

TEST(TimerEngine, StalledRealClockFiresOnceInsteadOfABurst) {
    Rig rig(Rig::intervals(30, 1000));
    rig.engine.enable(A);
    rig.engine.enable(B);
    rig.engine.advanceTo(60, TimerEngine::Catchup::SkipMissed);
    // The window stalls for five seconds.
    rig.engine.advanceTo(5060, TimerEngine::Catchup::SkipMissed);
    // At the stall A was due at 90 and B at 1000. Each fires once, logged at its due time rather
    // than at 5060, and the other missed firings of A are dropped.
    EXPECT_EQ(rig.times(A), (std::vector<Millis>{30, 60, 90}));
    EXPECT_EQ(rig.times(B), (std::vector<Millis>{1000}));
    // Then the timers run on from the real clock, which the loop follows closely again.
    for (Millis t = 5070; t <= 6060; t += 10)
        rig.engine.advanceTo(t, TimerEngine::Catchup::SkipMissed);
    // After the stall A counts from 5060: 5090, 5120 and so on to 6050, which is 33 firings on top
    // of the first three. Steps of 10 hit each due time exactly, so none is skipped.
    EXPECT_EQ(rig.times(A).size(), 3u + 1000u / 30u);
    EXPECT_EQ(rig.times(A)[3], 5090);
    EXPECT_EQ(rig.times(B), (std::vector<Millis>{1000, 6060}));
}

TEST(TimerEngine, SleepingIdlePollGivesTheSameFiringsThatChangeSomething) {
    // A poll that waits for the reel (30 ms) to reach a count: the firings that act are the
    // same whether idle polls sleep or not; only the idle ones disappear.
    auto run = [](bool sleep) {
        Rig rig(Rig::intervals(1, 30));
        int count = 0;
        rig.handlers[1] = [&](TimerId) {
            ++count;
            return true;
        };
        rig.handlers[0] = [&](TimerId) {
            // Until B has counted to 7 the poll reports that it did nothing, which lets the engine
            // put it to sleep when that is switched on.
            if (count < 7) return false;
            rig.engine.disable(A);
            rig.engine.disable(B);
            return true;
        };
        rig.engine.setSleepIdlePolls(sleep);
        rig.engine.enable(B);
        rig.engine.advanceTo(5);
        rig.engine.enable(A);
        rig.engine.advanceTo(1000);
        return std::make_pair(rig.fired.size(), rig.times(A).back());
    };
    const auto [plainCount, plainStop] = run(false);
    const auto [sleepCount, sleepStop] = run(true);
    // B counts 7 at 210, after A (earlier in table order) polled in that ms: A stops at 211.
    EXPECT_EQ(plainStop, 211);
    EXPECT_EQ(sleepStop, plainStop);
    // Without sleep A polls at every millisecond from 6 to 211, 206 times, and B fires 7 times:
    // 213 in all. With sleep there must be fewer than 21.
    EXPECT_LT(sleepCount, plainCount / 10);
}

}  // namespace
}  // namespace forest
