/*
 * Checks the exact distribution of a day's points, jackpots and dry runs against three sources: a
 * brute-force listing of short days, sums and ranges that must hold for a 3000-spin day, and
 * simulated days from runSessions. The listing and exactDay take the same ModeChain, so a small
 * chain can be compared outcome by outcome. The last tests cover the thresholds picked from a
 * spread and the report's JSON keys, which are looked up in docs/simulator.md at run time.
 */
#include "app/sim/exact_day.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/sim/exact_report.h"
#include "app/sim/sessions.h"

namespace forest::sim {
namespace {

// A small chain whose few short days can all be listed: steps that collide (a normal jackpot
// pays 7 - 3 = 4, a kakuhen miss moves nothing) and odds far from 0 and 1.
ModeChain smallChain() {
    return {{0.3, 0.6}, 0.4, 3, 7};
}

// Each map goes from a value to its probability, summed over the days that end there. With
// smallChain and one spin, endPoints holds -3 at 0.7 and 4 at 0.3, the latter from two branches,
// 0.18 to normal and 0.12 to kakuhen.
struct Listed {
    std::map<std::int64_t, double> endPoints, jackpots;
    std::map<std::uint64_t, double> longestDryRun;
    double kakuhenAtEnd = 0;
};

// Every day of `spins` spins, outcome by outcome: a miss, or a jackpot to normal or kakuhen.
Listed listEveryDay(const ModeChain& c, int spins) {
    Listed l;
    // The lambda receives itself as self because it cannot name itself. Three branches a spin make
    // 3^spins days, 19683 for 9 spins, so the listing suits only short days.
    const auto walk = [&](auto&& self, int left, int mode, std::int64_t points, int jackpots,
                          std::uint64_t dry, std::uint64_t longest, double p) -> void {
        if (left == 0) {
            l.endPoints[points] += p;
            l.jackpots[jackpots] += p;
            l.longestDryRun[longest] += p;
            if (mode == Kakuhen) l.kakuhenAtEnd += p;
            return;
        }
        const double hit = c.pJackpot[mode];
        // The cost depends on the mode the spin starts in, so a jackpot hit in kakuhen nets the
        // full 7.
        const std::int64_t cost = mode == Normal ? static_cast<std::int64_t>(c.spinCost) : 0;
        const std::int64_t pays = static_cast<std::int64_t>(c.jackpotPoints);
        // A miss keeps the mode. The longest run grows with the miss itself, so a run still open
        // when the day ends counts too.
        self(self, left - 1, mode, points - cost, jackpots, dry + 1, std::max(longest, dry + 1),
             p * (1 - hit));
        for (const int next : {Normal, Kakuhen}) {
            const double to = next == Kakuhen ? c.pKakuhenAfterJackpot : 1 - c.pKakuhenAfterJackpot;
            self(self, left - 1, next, points - cost + pays, jackpots + 1, 0, longest,
                 p * hit * to);
        }
    };
    walk(walk, spins, Normal, 0, 0, 0, 0, 1);
    return l;
}

TEST(ExactDay, EqualsEveryShortDayListed) {
    const ModeChain c = smallChain();
    for (const int spins : {1, 2, 5, 9}) {
        SCOPED_TRACE("spins " + std::to_string(spins));
        const Listed l = listEveryDay(c, spins);
        const ExactDay d = exactDay(c, spins);
        std::map<std::int64_t, double> worked;
        for (std::size_t i = 0; i < d.endPoints.size(); ++i) {
            // endPoints is a dense array offset by lowest. Totals no day can reach hold zero, such
            // as those between -3 and 4 after one spin, and are left out to match the listing's
            // keys.
            if (d.endPoints[i] != 0)
                worked[d.lowest + static_cast<std::int64_t>(i)] = d.endPoints[i];
        }
        // The loop below visits only listed totals, so the size check is what catches an extra
        // one.
        ASSERT_EQ(worked.size(), l.endPoints.size());
        for (const auto& [points, p] : l.endPoints) EXPECT_NEAR(worked[points], p, 1e-12) << points;
        for (const auto& [j, p] : l.jackpots) {
            ASSERT_LT(static_cast<std::size_t>(j), d.jackpots.size());
            EXPECT_NEAR(d.jackpots[static_cast<std::size_t>(j)], p, 1e-12) << j << " jackpots";
        }
        double atMost = 0, mean = 0;
        for (std::uint64_t longest = 0; longest <= static_cast<std::uint64_t>(spins); ++longest) {
            const double p = l.longestDryRun.count(longest) ? l.longestDryRun.at(longest) : 0;
            // longestDryRunAtMost is cumulative, hence the running sum: for one spin it is 0.3 at
            // length 0 and 1 at length 1.
            atMost += p;
            mean += p * static_cast<double>(longest);
            EXPECT_NEAR(longestDryRunAtMost(c, spins, longest), atMost, 1e-12) << longest;
        }
        EXPECT_NEAR(d.longestDryRunMean, mean, 1e-12);
        EXPECT_NEAR(d.kakuhenAtEnd, l.kakuhenAtEnd, 1e-12);
        EXPECT_NEAR(d.mean, c.expectedPoints(spins), 1e-9);
        EXPECT_NEAR(d.ahead + d.level + d.behind, 1, 1e-12);
        // Days this short must lose nothing to trimming, so the comparison is exact.
        EXPECT_EQ(d.dropped, 0);
    }
}

TEST(ExactDay, ADayOfTheMachineKeepsItsRangeAndItsSums) {
    constexpr std::uint64_t Spins = 3000;
    const ModeChain c = ModeChain::ofMachine();
    const ExactDay d = exactDay(c, Spins);
    EXPECT_NEAR(d.mean, c.expectedPoints(Spins), 0.01);
    EXPECT_GT(d.ahead, 0);
    EXPECT_LT(d.ahead, 1);
    EXPECT_TRUE(std::is_sorted(d.percentiles.begin(), d.percentiles.end()));
    EXPECT_TRUE(std::is_sorted(d.longestDryRun.begin(), d.longestDryRun.end()));
    EXPECT_LT(d.percentiles.front(), 0);
    EXPECT_GT(d.percentiles.back(), 0);
    // What the tails lose is counted, and stays tiny; the rest adds up to one.
    double kept = 0;
    for (const double p : d.endPoints) kept += p;
    EXPECT_NEAR(kept + d.dropped, 1, 1e-12);
    EXPECT_LE(d.dropped, 2 * DroppedTail * Spins);
    double jackpots = 0;
    for (const double p : d.jackpots) jackpots += p;
    EXPECT_NEAR(jackpots + d.droppedJackpots, 1, 1e-12);
    // The kept range is some twenty standard deviations, not the 381 points a spin could add.
    EXPECT_LT(static_cast<double>(d.endPoints.size()), 20 * d.sd);
    // Unlike in the short days, the trimmed probability belongs to none of the three shares and
    // must be added to reach one.
    EXPECT_NEAR(d.ahead + d.level + d.behind + d.dropped, 1, 1e-12);
}

// Sampled days held to the exact ones: the share ahead and the median. The same check, fed
// an exact day whose normal jackpot odd is a little off, must fail.
TEST(ExactDay, SampledDaysLieWithinTheirErrorOfTheExactDay) {
#ifdef SIM_TEST_EXACT_DAYS
    constexpr std::uint64_t Days = SIM_TEST_EXACT_DAYS;
#else
    constexpr std::uint64_t Days = 100000;
#endif
    constexpr std::uint64_t Spins = 3000;
    SessionsOptions o;
    o.seed = 5;
    o.sessions = Days;
    o.spins = Spins;
    o.jobs = 2;
    const SessionFigures sampled = sessionFigures(runSessions(o), Spins);

    const ModeChain right = ModeChain::ofMachine();
    ModeChain wrong = right;
    // About 2.4% fewer normal jackpots than the machine gives; the sample must be large enough to
    // tell them apart.
    wrong.pJackpot[Normal] = 1.0 / 62;  // the machine's is 25/1512, 1 in 60.48
    struct Case {
        const char* name;
        ModeChain chain;
        bool held;
    };
    for (const Case& c : {Case{"the machine's odds", right, true},
                          Case{"a wrong normal jackpot odd", wrong, false}}) {
        const ExactDay exact = exactDay(c.chain, Spins);
        const SampledAgainstExact z = compareSampled(exact, sampled);
        // Both figures must stay within four standard errors to hold, so the wrong chain is caught
        // as soon as one of them strays.
        const bool held = std::abs(z.aheadZ) <= 4 && std::abs(z.medianZ) <= 4;
        EXPECT_EQ(held, c.held) << c.name << ": ahead z " << z.aheadZ << ", median z " << z.medianZ;
    }
}

TEST(ExactDay, RoundThresholdsFollowTheSpread) {
    EXPECT_EQ(roundThresholds(5600), (std::vector<std::int64_t>{2000, 5000, 10000}));
    // A small spread yields no threshold at all, so the list may be empty.
    EXPECT_EQ(roundThresholds(300), (std::vector<std::int64_t>{}));
    EXPECT_EQ(roundThresholds(32000), (std::vector<std::int64_t>{10000, 20000, 50000}));
}

// The manual's table of JSON keys names every key the exact report writes.
TEST(ExactDay, EveryJsonKeyIsInTheManual) {
    std::ifstream in(FOREST_DOCS_DIR "/simulator.md");
    ASSERT_TRUE(in) << "docs/simulator.md";
    std::stringstream manual;
    manual << in.rdbuf();
    const std::string text = manual.str();
    // The section runs from its heading to the end of the manual. Without the heading, find
    // returns npos and substr throws.
    const std::string section = text.substr(text.find("## The exact day"));

    const ExactDay day = exactDay(ModeChain::ofMachine(), 300);
    SessionsOptions o;
    o.seed = 1;
    o.sessions = 4;
    o.spins = 300;
    const std::vector<SessionResult> results = runSessions(o);
    const SessionFigures figures = sessionFigures(results, 300);
    const SampledDays sampled{results, figures, {1, 1, Engine::Outcome}};
    const auto json = nlohmann::json::parse(exactJson(day, &sampled, nullptr));
    std::vector<std::string> keys = {"exact", "sampled_against_exact"};
    for (const char* object : {"exact", "sampled_against_exact"}) {
        for (const auto& [key, value] : json.at(object).items()) keys.push_back(key);
    }
    // Entries of beyond are read from the first one, so the 300-spin day must spread enough to
    // give at least one threshold; at(0) throws on an empty array.
    for (const auto& [key, value] : json.at("exact").at("beyond").at(0).items()) {
        keys.push_back(key);
    }
    for (const std::string& key : keys) {
        // The backticks make the whole key match, so a short key is not found inside a longer one
        // or in plain prose.
        EXPECT_NE(section.find("`" + key + "`"), std::string::npos) << key;
    }
}

}  // namespace
}  // namespace forest::sim
