/*
 * Plays short runs, writes each with jsonReport, parses the text back and compares it with the
 * Tally and with figures computed afresh from that Tally. The run itself comes either from seeded
 * jobs or from five scripted draws. RunInfo is filled by hand beside the run, so its spins, seed
 * and jobs have to repeat what the run was given. Between them the tests cover a complete run, a
 * run too short for some figures, and one that stops early.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/sim/exact_odds.h"
#include "app/sim/figures.h"
#include "app/sim/report.h"
#include "app/sim/simulator.h"
#include "board/panel.h"
#include "board/random.h"

namespace forest::sim {
namespace {

using Json = nlohmann::ordered_json;

// Relies on ordered_json, which keeps members as written; plain nlohmann::json would sort them by
// name and the order checks would fail.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// Draws that force the first spin into a group super jackpot on "７"; a second spin runs out.
Tally groupSuperJackpot(std::uint64_t spins) {
    // In order: left stop, right stop (0.1 copies the left reel and makes the reach), lottery,
    // premonition, presentation. The settlement on this symbol draws nothing, so five draws finish
    // one spin.
    ScriptedRandom random({0.47, 0.1, 0.05, 0.01, 0.47});
    RunOptions options;
    options.spins = spins;
    return runMachine(random, options);
}

TEST(SimJson, KeysInOrderAndValuesFromTheTally) {
    JobsOptions run;
    run.seed = 3;
    // Must be enough spins to give every proportion at least one trial: a share without trials is
    // written as null, and reading that as a double below would throw.
    run.spins = 400;
    run.jobs = 2;
    const Tally t = runJobs(run);
    RunInfo info;
    info.spins = 400;
    info.seed = 3;
    info.jobs = 2;
    const Json j = Json::parse(jsonReport(t, info, nullptr));

    // The whole list is compared, so a key that is added, dropped or moved in the report fails
    // here until the list follows. Without a Timing the four timing keys are absent.
    EXPECT_EQ(keysOf(j), (std::vector<std::string>{"spins_asked",
                                                   "spins",
                                                   "spins_ended",
                                                   "complete",
                                                   "stopped",
                                                   "seed",
                                                   "draws_file",
                                                   "draws_used",
                                                   "jobs",
                                                   "sleep_idle_polls",
                                                   "panel",
                                                   "modes",
                                                   "virtual_ms",
                                                   "proportions",
                                                   "chi_squared",
                                                   "points_per_1000_spins",
                                                   "longest_dry_run",
                                                   "chains",
                                                   "firings",
                                                   "idle_polls",
                                                   "firings_per_spin"}));
    EXPECT_EQ(j["spins_ended"], 400);
    EXPECT_EQ(j["seed"], 3);
    // Values that do not apply are null, not left out, so the key list stays the same for seeded
    // and scripted runs.
    EXPECT_TRUE(j["stopped"].is_null());
    EXPECT_TRUE(j["draws_file"].is_null());

    // Asserted, not expected, because the loop indexes the parsed array and a const operator[]
    // does not check bounds.
    ASSERT_EQ(j["panel"].size(), panel::Rows.size());
    for (std::size_t i = 0; i < panel::Rows.size(); ++i) {
        const Json& row = j["panel"][i];
        const panel::Row& want = panel::Rows[i];
        EXPECT_EQ(keysOf(row), (std::vector<std::string>{"caption", "label", "value"}));
        // A row holds two separate indexes: description picks the caption from panelText, counter
        // picks the number from panelNumber.
        EXPECT_EQ(row["caption"], t.panelText[want.description]);
        EXPECT_EQ(row["label"], "Date1(" + std::to_string(want.counter) + ")");
        EXPECT_EQ(row["value"], t.panelNumber[want.counter]);
    }
    EXPECT_EQ(j["modes"]["kakuhen"]["reaches"], t.modeReaches[Kakuhen]);

    // Every proportion in report order, its figures rounded to ten significant digits.
    std::vector<std::string> keys;
    for (const ShareGroup& g : proportions(t)) {
        for (const Proportion& p : g.rows) {
            keys.push_back(p.key);
            const Json& o = j["proportions"][p.key];
            EXPECT_EQ(keysOf(o),
                      (std::vector<std::string>{"count", "trials", "measured", "low", "high", "z",
                                                "inside", "exact", "exact_fraction"}));
            EXPECT_EQ(o["count"], p.count);
            EXPECT_EQ(o["exact_fraction"], p.exactFraction);
            // Rounding to ten digits shifts a value by at most 5e-10 of itself, so 1e-9 leaves a
            // factor of two. A share of 0 gets no tolerance and must be written as 0.
            EXPECT_NEAR(o["measured"].get<double>(), p.measured(), 1e-9 * p.measured());
        }
    }
    EXPECT_EQ(keysOf(j["proportions"]), keys);
    // Ten significant digits: off the double by less than half the tenth digit.
    const double exact = exactOdds().reachPerSpin[Normal].value();
    const double written = j["proportions"]["reach_per_spin_normal"]["exact"].get<double>();
    // The written number must differ from the double, which shows that rounding took place; this
    // needs an exact value that ten digits cannot hold.
    EXPECT_NE(written, exact);
    EXPECT_NEAR(written, exact, 5e-11);
    // The mean is above 1, where the tenth digit is worth 1e-9 rather than 1e-10, hence a
    // tolerance ten times wider.
    EXPECT_NEAR(j["chains"]["exact_mean"].get<double>(), exactOdds().chainMean.value(), 5e-10);
    EXPECT_EQ(j["chains"]["lengths"].size(), chainFigure(t).lengths.size());
}

TEST(SimJson, NullsForFiguresWithoutTrialsAndTimingOnlyWhenAsked) {
    // One jackpot: no kakuhen-mode spin, no miss.
    const Tally t = groupSuperJackpot(1);
    RunInfo info;
    info.spins = 1;
    // Quotes, backslashes, control bytes and bytes that are not UTF-8 in a file name.
    info.drawsFile = "a\"b\\c\x01\xff.txt";
    const Timing timing{2.0};
    const Json j = Json::parse(jsonReport(t, info, &timing));

    EXPECT_TRUE(j["seed"].is_null());
    // The quote, backslash and control byte survive the round trip, while the lone 0xff comes back
    // as U+FFFD, three bytes in UTF-8.
    EXPECT_EQ(j["draws_file"], "a\"b\\c\x01\xef\xbf\xbd.txt");
    const Json& kakuhen = j["proportions"]["reach_per_spin_kakuhen"];
    EXPECT_EQ(kakuhen["trials"], 0);
    for (const char* key : {"measured", "low", "high", "z", "inside"}) {
        EXPECT_TRUE(kakuhen[key].is_null()) << key;
    }
    // The exact odds do not depend on the run, so they are present even with zero trials.
    EXPECT_EQ(kakuhen["exact_fraction"], exactOdds().reachPerSpin[Kakuhen].text());
    // No misses: no chi-squared figure for them.
    EXPECT_EQ(keysOf(j["chi_squared"]),
              (std::vector<std::string>{"jackpot_presentations", "jackpot_notices"}));
    EXPECT_TRUE(j["points_per_1000_spins"]["low"].is_null());
    EXPECT_EQ(j["points_per_1000_spins"]["batches"], 0);
    // The jackpot opened a chain that the end of the run leaves unfinished; it counts as open and
    // does not enter the mean.
    EXPECT_TRUE(j["chains"]["mean"].is_null());
    EXPECT_EQ(j["chains"]["open"], 1);

    const std::vector<std::string> keys = keysOf(j);
    // Timing keys are appended after all others, so asking for them does not disturb the order of
    // the rest.
    const std::vector<std::string> last(keys.end() - 4, keys.end());
    EXPECT_EQ(last, (std::vector<std::string>{"wall_seconds", "spins_per_second",
                                              "spins_per_second_per_job", "speedup"}));
    // One spin in 2.0 seconds: 1 / 2.0 = 0.5.
    EXPECT_EQ(j["spins_per_second"], 0.5);
    EXPECT_FALSE(Json::parse(jsonReport(t, info, nullptr)).contains("wall_seconds"));
}

TEST(SimJson, AStoppedRunSaysWhy) {
    const Tally t = groupSuperJackpot(2);
    RunInfo info;
    info.spins = 2;
    info.drawsFile = "d";
    const Json j = Json::parse(jsonReport(t, info, nullptr));
    EXPECT_EQ(j["complete"], false);
    // Compared with the tally's own text, so the wording of the reason can change without touching
    // this test.
    EXPECT_EQ(j["stopped"], t.stopped);
    EXPECT_EQ(j["draws_used"], 5);
    // The second spin starts and then finds no sixth draw, so it counts in spins but not in
    // spins_ended.
    EXPECT_EQ(j["spins"], 2);
    EXPECT_EQ(j["spins_ended"], 1);
}

}  // namespace
}  // namespace forest::sim
