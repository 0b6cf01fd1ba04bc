/*
 * Checks sessions from the single meter up to the figures over thousands of them. The meter and
 * the percentiles are tested on small hand-made inputs; the remaining tests play real sessions
 * through runSessions with one fixed seed, so their results repeat. Those compare job counts, the
 * two engines, and the mean against the exact expectation.
 */
#include "app/sim/sessions.h"

#include <gtest/gtest.h>

#include "app/sim/exact_odds.h"

namespace forest::sim {
namespace {

TEST(SessionMeter, SlumpFromTheRunningHighAndDryRunsBetweenJackpots) {
    struct Case {
        const char* name;
        // Points are the running total after the spin, not the change it made.
        std::vector<std::pair<std::int64_t, bool>> spins;  // points at the end, jackpot
        // Filled by position: end points, deepest slump, longest dry run, jackpots. Reordering the
        // members of SessionResult would change what the rows below mean.
        SessionResult expected;
    };
    // The high starts at 0, so falling straight to -33 is a slump of 33. In the second case the
    // high is 359 and the low after it 200, a slump of 159, and three spins without a jackpot lie
    // between the two wins.
    const std::vector<Case> cases = {
        {"falling from the start", {{-11, false}, {-22, false}, {-33, false}}, {-33, 33, 3, 0}},
        {"a high then a deeper fall",
         {{-11, false}, {359, true}, {348, false}, {337, false}, {200, false}, {570, true}},
         {570, 159, 3, 2}},
        {"the trailing dry run counts", {{359, true}, {348, false}, {337, false}}, {337, 22, 2, 1}},
        {"jackpot on every spin", {{370, true}, {740, true}}, {740, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        SessionMeter meter;
        for (const auto& [points, jackpot] : c.spins) meter.spinEnded(points, jackpot);
        const SessionResult& r = meter.result();
        EXPECT_EQ(r.endPoints, c.expected.endPoints) << c.name;
        EXPECT_EQ(r.deepestSlump, c.expected.deepestSlump) << c.name;
        EXPECT_EQ(r.longestDryRun, c.expected.longestDryRun) << c.name;
        EXPECT_EQ(r.jackpots, c.expected.jackpots) << c.name;
    }
}

// The result is an element of the ascending input, never a value between two. For three values, 50
// % is rank 1.5, rounded up to 2, giving 0; 75 % is rank 2.25, rounded up to 3, giving 7.
TEST(SessionFigures, PercentilesByNearestRank) {
    const std::vector<std::int64_t> hundred = [] {
        std::vector<std::int64_t> v;
        for (int i = 1; i <= 100; ++i) v.push_back(i);
        return v;
    }();
    EXPECT_EQ(percentile(hundred, 1), 1);
    EXPECT_EQ(percentile(hundred, 50), 50);
    EXPECT_EQ(percentile(hundred, 99), 99);
    const std::vector<std::int64_t> three = {-5, 0, 7};
    EXPECT_EQ(percentile(three, 1), -5);
    EXPECT_EQ(percentile(three, 50), 0);
    EXPECT_EQ(percentile(three, 75), 7);
}

SessionsOptions sessions(std::uint64_t count, std::uint64_t spins, unsigned jobs) {
    SessionsOptions o;
    o.seed = 2024;
    o.sessions = count;
    o.spins = spins;
    o.jobs = jobs;
    return o;
}

TEST(Sessions, TheReportIsTheSameForAnyNumberOfJobs) {
    const auto report = [](unsigned jobs) {
        const std::vector<SessionResult> r = runSessions(sessions(300, 800, jobs));
        const SessionFigures f = sessionFigures(r, 800);
        // The job count is kept out of the info and no timing is passed, so the texts can differ
        // only if the results do.
        const SessionsInfo info{2024, 1, Engine::Outcome};
        return sessionsText(f, info, nullptr) + sessionsJson(f, info, nullptr) +
               sessionsSvg(r, f, "test");
    };
    const std::string one = report(1);
    EXPECT_EQ(one, report(2));
    EXPECT_EQ(one, report(3));
}

TEST(Sessions, BothEnginesPlayTheSameSessions) {
    SessionsOptions o = sessions(12, 400, 2);
    const std::vector<SessionResult> outcome = runSessions(o);
    // Only the engine changes; seed, sessions and spins stay, so session k can be compared with
    // session k.
    o.engine = Engine::Machine;
    const std::vector<SessionResult> machine = runSessions(o);
    ASSERT_EQ(outcome.size(), machine.size());
    for (std::size_t k = 0; k < outcome.size(); ++k) {
        EXPECT_EQ(outcome[k].endPoints, machine[k].endPoints) << "session " << k;
        EXPECT_EQ(outcome[k].deepestSlump, machine[k].deepestSlump) << "session " << k;
        EXPECT_EQ(outcome[k].longestDryRun, machine[k].longestDryRun) << "session " << k;
        EXPECT_EQ(outcome[k].jackpots, machine[k].jackpots) << "session " << k;
    }
}

// A fixed seed keeps this stable; a fault in the engine, the streams or the exact
// expectation moves the mean by far more than its interval.
TEST(Sessions, MeanEndPointsLieWithinTheirIntervalOfTheExactExpectation) {
    constexpr std::uint64_t Spins = 3000;
    // Spins goes to both calls, since the exact expectation has to be for the length actually
    // played.
    const SessionFigures f = sessionFigures(runSessions(sessions(4000, Spins, 2)), Spins);
    ASSERT_TRUE(f.meanInterval.has_value());
    EXPECT_LE(f.meanInterval->low, f.exact);
    EXPECT_GE(f.meanInterval->high, f.exact);
    // The interval is narrow enough to mean something: a few per cent of a day's spread.
    EXPECT_LT(f.meanInterval->high - f.meanInterval->low, f.endPoints.sd / 10);
    EXPECT_NEAR(f.exact, ModeChain::ofMachine().expectedPoints(Spins), 1e-9);
    // Adding up the jackpot distribution must give back the number of sessions, so none is dropped
    // or counted twice.
    std::uint64_t counted = 0;
    for (const std::uint64_t n : f.jackpots) counted += n;
    EXPECT_EQ(counted, f.sessions);
}

}  // namespace
}  // namespace forest::sim
