#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>

#include "app/sim/exact_odds.h"
#include "app/sim/figures.h"
#include "app/sim/options.h"
#include "app/sim/report.h"
#include "app/sim/simulator.h"
#include "app/sim/stats.h"
#include "board/odds.h"
#include "board/panel.h"
#include "board/random.h"

#ifndef SIM_TEST_LONG_RUN_SPINS
#define SIM_TEST_LONG_RUN_SPINS 200000
#endif

namespace forest::sim {
namespace {

std::string traceOf(std::uint64_t seed, std::uint64_t spins, bool sleepIdlePolls,
                    Tally* tally = nullptr) {
    std::ostringstream trace;
    SeededRandom random(seed);
    RunOptions options;
    options.spins = spins;
    options.sleepIdlePolls = sleepIdlePolls;
    options.trace = &trace;
    const Tally t = runMachine(random, options);
    if (tally != nullptr) *tally = t;
    return trace.str();
}

TEST(SimTrace, SleepingIdlePollsLeaveTheTraceUnchanged) {
    Tally asleep, awake;
    const std::string withSleep = traceOf(11, 300, true, &asleep);
    const std::string withoutSleep = traceOf(11, 300, false, &awake);
    ASSERT_GT(asleep.modeReaches[0] + asleep.modeReaches[1], 20U);
    EXPECT_EQ(withSleep, withoutSleep);
    EXPECT_EQ(asleep.virtualMillis, awake.virtualMillis);
    EXPECT_LT(asleep.firings * 2, awake.firings);
}

// Between two spin starts with no reach in between, the machine spends exactly the
// wait and the three stop delays of its mode: 4.8 s in normal mode, 3.7 s in kakuhen mode.
TEST(SimTrace, SpinsWithoutReachTakeTheirModesStopDelays) {
    std::istringstream trace(traceOf(5, 600, true));
    bool kakuhen = false, reach = false;
    std::int64_t lastSpin = -1;
    std::array<int, 2> checked{};
    std::string line;
    while (std::getline(trace, line)) {
        const auto space = line.find(' ');
        const std::int64_t at = std::stoll(line.substr(0, space));
        const std::string what = line.substr(space + 1);
        if (what == "Timer7") reach = true;
        // The mode follows the latest jackpot: Tkaku2 fires only when it leads to kakuhen.
        if (what == "Hit") kakuhen = false;
        if (what == "Tkaku2") kakuhen = true;
        if (what != "Timer8") continue;
        if (lastSpin >= 0 && !reach) {
            EXPECT_EQ(at - lastSpin, kakuhen ? 3700 : 4800) << "spin starting at " << lastSpin;
            ++checked[kakuhen ? 1 : 0];
        }
        lastSpin = at;
        reach = false;
    }
    EXPECT_GT(checked[0], 200);
    EXPECT_GT(checked[1], 10);
}

// A draws file fixes the whole run, so it can force any outcome of the lottery.
struct ForcedCase {
    const char* name;
    const char* draws;
    std::uint64_t spins;
    std::vector<std::pair<int, std::int64_t>> panel;  // Date1 index, expected number
    JackpotShow jackpot;
    MissShow miss;
    bool isJackpot;
    Notice notice;
    bool ranOut;
};

void PrintTo(const ForcedCase& c, std::ostream* os) {
    *os << c.name;
}

class SimDraws : public testing::TestWithParam<ForcedCase> {};

TEST_P(SimDraws, ForceTheLotteryAndTheCountersShowIt) {
    const ForcedCase& c = GetParam();
    std::istringstream file(c.draws);
    ScriptedRandom random(readDraws(file, "draws"));
    RunOptions options;
    options.spins = c.spins;
    const Tally t = runMachine(random, options);

    EXPECT_EQ(!t.stopped.empty(), c.ranOut);
    EXPECT_EQ(t.draws, random.used());
    for (const auto& [index, value] : c.panel) {
        EXPECT_EQ(t.panelNumber[index], value) << "Date1(" << index << ")";
    }
    EXPECT_EQ(t.modeReaches[Normal], 1U);
    if (c.isJackpot) {
        EXPECT_EQ(t.jackpotShows[static_cast<int>(c.jackpot)], 1U);
        EXPECT_EQ(t.jackpotNotices[static_cast<int>(c.notice)], 1U);
        EXPECT_EQ(t.modeJackpots[Normal], 1U);
    } else {
        EXPECT_EQ(t.missShows[static_cast<int>(c.miss)], 1U);
        EXPECT_EQ(t.missNotices[static_cast<int>(c.notice)], 1U);
        EXPECT_EQ(t.modeJackpots[Normal], 0U);
    }
}

// Draws in order: left stop Draw(14), right stop Draw(12) = 1 copies the left reel (a
// reach), lottery Draw(9), then Hit: Draw(15) premonition and Draw(20) presentation, or
// Out: Draw(20) and what the presentation draws.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimDraws,
    testing::Values(
        // "７" is a kakuhen symbol: group super jackpot, no draw at settlement.
        ForcedCase{"GroupSuperOnSeven",
                   "0.47\n0.1\n0.05\n0.01\n0.47\n",
                   1,
                   {{panel::Spins, 1},
                    {panel::DrySpins, 0},
                    {panel::KakuhenJackpots, 1},
                    {panel::NormalJackpots, 0},
                    {panel::GroupSuperJackpots, 1},
                    {panel::Points, -odds::NormalSpinCost + odds::JackpotPoints}},
                   JackpotShow::GroupSuper,
                   MissShow::Normal,
                   true,
                   Notice::Group,
                   false},
        // "４": a plain miss; Out draws rc 0, no ion notice, and a target equal to the left
        // index, which is moved one down.
        ForcedCase{"NormalMiss",
                   "0.25\n0.1\n0.6\n0.01\n0.1\n0.25\n",
                   1,
                   {{panel::Spins, 1},
                    {panel::DrySpins, 1},
                    {panel::NormalReachMisses, 1},
                    {panel::Points, -odds::NormalSpinCost}},
                   JackpotShow::Normal,
                   MissShow::Normal,
                   false,
                   Notice::None,
                   false},
        // "１" (blue): stop-and-revive with ion notice and the 5 s premonition; the ion
        // notice's 15 flickers draw Draw(5) each; settlement draws the re-lottery (k = 2)
        // and the re-lottery its symbol.
        ForcedCase{"StopAndReviveWithReLottery",
                   "0.0\n0.1\n0.05\n0.9\n0.12\n0.5\n0.4\n"
                   "0.1\n0.3\n0.5\n0.7\n0.9\n0.1\n0.3\n0.5\n0.7\n0.9\n0.1\n0.3\n0.5\n0.7\n0.9\n"
                   "0.5\n0.1\n",
                   1,
                   {{panel::KakuhenJackpots, 1},
                    {panel::NormalJackpots, 0},
                    {panel::NormalReachJackpots, 1},
                    {panel::ReLotteries, 1},
                    {panel::Points, odds::JackpotPoints - odds::NormalSpinCost}},
                   JackpotShow::StopAndRevive,
                   MissShow::Normal,
                   true,
                   Notice::Ion,
                   false},
        // A super miss beside "涼" by a group notice.
        ForcedCase{"GroupSuperMiss",
                   "0.99\n0.1\n0.5\n0.95\n0.7\n",
                   1,
                   {{panel::NormalReachMisses, 0},
                    {panel::SuperReachMisses, 0},
                    {panel::GroupSuperMisses, 1},
                    {panel::Points, -odds::NormalSpinCost}},
                   JackpotShow::Normal,
                   MissShow::Group,
                   false,
                   Notice::Group,
                   false},
        // The first case asked for two spins: the second spin starts, then the background
        // change wants a draw the file does not have.
        ForcedCase{"RunsOut",
                   "0.47\n0.1\n0.05\n0.01\n0.47\n",
                   2,
                   {{panel::Spins, 2}, {panel::KakuhenJackpots, 1}, {panel::GroupSuperJackpots, 1}},
                   JackpotShow::GroupSuper,
                   MissShow::Normal,
                   true,
                   Notice::Group,
                   true}),
    [](const testing::TestParamInfo<ForcedCase>& p) { return std::string(p.param.name); });

TEST(SimDraws, AKakuhenSpinWithoutReachTakes3700Ms) {
    // The group super jackpot on "７", then a kakuhen spin: background Draw(10), left
    // Draw(14), no copy Draw(4) = 0, right Draw(14) elsewhere, middle Draw(14).
    std::istringstream file("0.47\n0.1\n0.05\n0.01\n0.47\n0.3\n0.1\n0.1\n0.5\n0.5\n");
    ScriptedRandom random(readDraws(file, "draws"));
    RunOptions options;
    options.spins = 2;
    const Tally t = runMachine(random, options);
    EXPECT_TRUE(t.stopped.empty());
    EXPECT_EQ(random.remaining(), 0U);
    EXPECT_EQ(t.modeSpins[Kakuhen], 1U);
    EXPECT_EQ(t.modeMillis[Kakuhen], 3700U);
    // Kakuhen spins are free.
    EXPECT_EQ(t.panelNumber[panel::Points], odds::JackpotPoints - odds::NormalSpinCost);
    EXPECT_EQ(t.openChains, 1U);
}

TEST(SimDraws, TakesAnyFiniteNumberInRangeAndQuotesBadLinesSafely) {
    const std::pair<std::string, std::string> cases[] = {
        {"0.5\n1.0\n", "draws:2: '1.0' is outside [0, 1)"},
        {"0.5\n0.25\n-0.1\n", "draws:3: '-0.1' is outside [0, 1)"},
        {"1e0\n", "draws:1: '1e0' is outside [0, 1)"},
        {"0.5\nhalf\n", "draws:2: 'half' is not a number"},
        {"0.5\n\n0.5\n", "draws:2: '' is not a number"},
        {"0.5 0.5\n", "draws:1: '0.5 0.5' is not a number"},
        {"nan\n", "draws:1: 'nan' is not a number"},
        {"inf\n", "draws:1: 'inf' is not a number"},
        {"0x0.8p0\n", "draws:1: '0x0.8p0' is not a number"},
        // Control and stray bytes come back escaped; a long line is cut.
        {"0.5\x1b[2J\n", "draws:1: '0.5\\x1b[2J' is not a number"},
        {std::string("0.\xff\xfe") + "\n", "draws:1: '0.\\xff\\xfe' is not a number"},
        {"\xe6\xa3\xae\n", "draws:1: '\xe6\xa3\xae' is not a number"},
        {std::string(100, '7') + "\n",
         "draws:1: '" + std::string(40, '7') + "...' is outside [0, 1)"},
    };
    for (const auto& [text, message] : cases) {
        std::istringstream file(text);
        try {
            readDraws(file, "draws");
            ADD_FAILURE() << "accepted " << text;
        } catch (const DrawsFileError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    // What other programs write: exponents (Python's repr of small values), CRLF, blanks.
    std::istringstream accepted("0.5\r\n 0.25\n0\n9.5546e-05\n1E-3\n0.99999999999999989\n");
    EXPECT_EQ(readDraws(accepted, "draws"),
              (std::vector<double>{0.5, 0.25, 0.0, 9.5546e-05, 1e-3, 0.99999999999999989}));
}

TEST(SimOptions, RejectsBadArguments) {
    const std::vector<std::vector<std::string_view>> bad = {
        {},
        {"--spins"},
        {"--spins", "0"},
        {"--spins", "ten"},
        {"--spins", "10", "--seed", "-1"},
        {"--spins", "10", "--jobs", "0"},
        {"--spins", "10", "--jobs", "11"},
        {"--spins", "10", "--seed", "1", "--draws", "f"},
        {"--spins", "10", "--draws", "f", "--jobs", "2"},
        {"--spins", "10", "--json=yes"},
        {"--spins", "10", "--colour"},
    };
    for (const auto& args : bad) {
        EXPECT_THROW(parseOptions(args), UsageError) << testing::PrintToString(args);
    }
    const std::vector<std::string_view> good = {"--spins=500", "--seed", "7",           "--jobs",
                                                "2",           "--json", "--trace",     "t",
                                                "--graph",     "g.svg",  "--board-log", "b"};
    const Options o = parseOptions(good);
    EXPECT_EQ(o.spins, 500U);
    EXPECT_EQ(o.seed, 7U);
    EXPECT_EQ(o.jobs, 2U);
    EXPECT_TRUE(o.json);
    EXPECT_EQ(o.traceFile, "t");
    EXPECT_EQ(o.graphFile, "g.svg");
    EXPECT_EQ(o.boardLogFile, "b");
}

TEST(SimStats, ChiSquaredTailAndModeChain) {
    // Known quantiles: 5 % at 5.991 (2 df) and 11.070 (5 df); 1 df is the normal tail.
    EXPECT_NEAR(chiSquaredTail(5.991, 2), 0.05, 1e-4);
    EXPECT_NEAR(chiSquaredTail(11.070, 5), 0.05, 1e-4);
    EXPECT_NEAR(chiSquaredTail(3.841, 1), 0.05, 1e-4);
    EXPECT_NEAR(tQuantile975(29), 2.045, 1e-3);
    // The chain starts in normal mode and settles to the long-run points a spin.
    const ModeChain chain = ModeChain::ofMachine();
    const ExactOdds& o = exactOdds();
    EXPECT_DOUBLE_EQ(chain.expectedPoints(1),
                     (o.jackpotPerSpin[Normal] * o.jackpotPoints - o.normalSpinCost).value());
    EXPECT_NEAR(chain.expectedPoints(200001) - chain.expectedPoints(200000),
                o.stationaryPointsPerSpin.value(), 1e-9);
}

// A long run with a fixed seed against the exact odds. 4.5 standard errors keep it stable
// for a correct machine; a wrong table entry (1/20 in a presentation share, 1/9 against
// 1/10 in the lottery) is many more standard errors away at this length.
TEST(SimOdds, LongRunMatchesTheExactValues) {
    JobsOptions options;
    options.seed = 2024;
    options.spins = SIM_TEST_LONG_RUN_SPINS;
    options.jobs = 2;
    const Tally t = runJobs(options);
    ASSERT_TRUE(t.stopped.empty());
    ASSERT_EQ(t.spinsEnded, options.spins);

    for (const ShareGroup& g : proportions(t)) {
        for (const Proportion& p : g.rows) {
            ASSERT_GT(p.trials, 0U) << p.key;
            EXPECT_LT(std::fabs(p.z()), 4.5)
                << p.key << ": " << p.count << " of " << p.trials << " against " << p.exactFraction;
        }
    }

    // What the observer saw matches what the machine counted on its panel.
    const auto& js = t.jackpotShows;
    const auto& ms = t.missShows;
    const auto& counters = t.panelNumber;
    EXPECT_EQ(counters[panel::Spins], static_cast<std::int64_t>(t.spins));
    EXPECT_EQ(counters[panel::NormalReachJackpots], static_cast<std::int64_t>(js[0] + js[1]));
    EXPECT_EQ(counters[panel::SuperReachJackpots], static_cast<std::int64_t>(js[2] + js[3]));
    EXPECT_EQ(counters[panel::GroupSuperJackpots], static_cast<std::int64_t>(js[4] + js[5]));
    EXPECT_EQ(counters[panel::NormalReachMisses], static_cast<std::int64_t>(ms[0]));
    EXPECT_EQ(counters[panel::SuperReachMisses], static_cast<std::int64_t>(ms[1]));
    EXPECT_EQ(counters[panel::GroupSuperMisses], static_cast<std::int64_t>(ms[2]));
    EXPECT_EQ(counters[panel::ReLotteries], static_cast<std::int64_t>(t.reLotteries));
    const std::uint64_t jackpots = t.modeJackpots[0] + t.modeJackpots[1];
    EXPECT_EQ(counters[panel::KakuhenJackpots] + counters[panel::NormalJackpots],
              static_cast<std::int64_t>(jackpots));
    EXPECT_EQ(counters[panel::Points],
              odds::JackpotPoints * static_cast<std::int64_t>(jackpots) -
                  odds::NormalSpinCost * static_cast<std::int64_t>(t.modeSpins[Normal]));
    // Every chain starts with the one jackpot won in normal mode.
    EXPECT_EQ(t.chains.size() + t.openChains, t.modeJackpots[Normal]);
    const std::uint64_t chained =
        std::accumulate(t.chains.begin(), t.chains.end(), std::uint64_t{0});
    EXPECT_LE(chained, jackpots);

    // Chain lengths are geometric: continuing with the kakuhen share q, mean 1 / (1 - q),
    // variance q / (1 - q)^2.
    const double q = exactOdds().kakuhenShare.value();
    const double n = static_cast<double>(t.chains.size());
    const double se = std::sqrt(q / std::pow(1 - q, 2) / n);
    EXPECT_LT(std::fabs(static_cast<double>(chained) / n - exactOdds().chainMean.value()) / se,
              4.5);

    // Points: the mode chain's expectation, against batch means of the run.
    std::vector<double> batch;
    // About 20 batches of 1000-spin blocks (fewer in a short sanitised run).
    ASSERT_GE(t.blockPoints.size(), 10U);
    const std::size_t per = std::max<std::size_t>(1, t.blockPoints.size() / 20);
    for (std::size_t b = 0; b + per <= t.blockPoints.size(); b += per) {
        batch.push_back(
            std::accumulate(t.blockPoints.begin() + static_cast<std::ptrdiff_t>(b),
                            t.blockPoints.begin() + static_cast<std::ptrdiff_t>(b + per), 0.0));
    }
    const double mean =
        std::accumulate(batch.begin(), batch.end(), 0.0) / static_cast<double>(batch.size());
    double ss = 0;
    for (const double b : batch) ss += (b - mean) * (b - mean);
    const double batchSe = std::sqrt(ss / static_cast<double>(batch.size() - 1));
    const double expected =
        exactOdds().stationaryPointsPerSpin.value() * static_cast<double>(per * BlockSpins);
    EXPECT_LT(std::fabs(mean - expected) / (batchSe / std::sqrt(static_cast<double>(batch.size()))),
              4.5);
}

TEST(SimReport, SameSeedSameBytesAndTheSeedMatters) {
    const auto report = [](std::uint64_t seed) {
        JobsOptions options;
        options.seed = seed;
        options.spins = 1000;
        options.jobs = 2;
        const Tally t = runJobs(options);
        RunInfo info;
        info.spins = 1000;
        info.seed = seed;
        info.jobs = 2;
        return textReport(t, info, nullptr) + jsonReport(t, info, nullptr);
    };
    const std::string first = report(9);
    EXPECT_EQ(first, report(9));
    EXPECT_NE(first, report(10));
}

}  // namespace
}  // namespace forest::sim
