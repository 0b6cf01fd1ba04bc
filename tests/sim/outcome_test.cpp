#include "app/sim/outcome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/sim/options.h"
#include "app/sim/report.h"
#include "app/sim/simulator.h"
#include "board/random.h"

// Sanitised and unoptimised builds play fewer seeds; the draws files are always all played.
#ifndef SIM_TEST_EQUALITY_SEEDS
#define SIM_TEST_EQUALITY_SEEDS 200
#endif

namespace forest::sim {
namespace {

using Json = nlohmann::json;

// The whole report but what only the machine engine keeps: virtual time and timer firings.
Json comparable(const Tally& t, const RunInfo& info) {
    Json report = Json::parse(jsonReport(t, info, nullptr));
    for (const char* key : {"engine", "virtual_ms", "firings", "idle_polls", "firings_per_spin"}) {
        report.erase(key);
    }
    for (auto& [name, mode] : report["modes"].items()) mode.erase("virtual_ms");
    return report;
}

void expectSameRun(const Tally& machine, const Tally& outcome, RunInfo info,
                   const std::string& what) {
    info.engine = Engine::Machine;
    const Json m = comparable(machine, info);
    info.engine = Engine::Outcome;
    const Json o = comparable(outcome, info);
    EXPECT_EQ(m, o) << what << "\n" << Json::diff(m, o).dump(1);
    // What the report only summarises: every chain, every block of points, every re-lottery.
    EXPECT_EQ(machine.chains, outcome.chains) << what;
    EXPECT_EQ(machine.blockPoints, outcome.blockPoints) << what;
    EXPECT_EQ(machine.reLotteries, outcome.reLotteries) << what;
    EXPECT_EQ(machine.stopped, outcome.stopped) << what;
}

struct SeededPair {
    Tally machine, outcome;
    std::vector<SpinPoint> machineLog, outcomeLog;
};

SeededPair playBoth(std::uint64_t seed, std::uint64_t spins) {
    SeededPair p;
    SeededRandom random(seed);
    RunOptions options;
    options.spins = spins;
    options.spinLog = &p.machineLog;
    p.machine = runMachine(random, options);
    options.spinLog = &p.outcomeLog;
    p.outcome = runOutcomeSeeded(seed, options);
    return p;
}

TEST(OutcomeEngine, ReportsWhatTheMachineReportsForEverySeed) {
    constexpr std::uint64_t Spins = 3000;
    // The ends of the seed range first: the outcome engine seeds its own copy of the generator.
    std::vector<std::uint64_t> seeds = {0, UINT64_MAX};
    for (std::uint64_t seed = 1; seeds.size() < SIM_TEST_EQUALITY_SEEDS; ++seed) {
        seeds.push_back(seed);
    }
    // Played on two threads, compared here.
    std::vector<SeededPair> pairs(seeds.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < seeds.size();) {
            pairs[i] = playBoth(seeds[i], Spins);
        }
    };
    std::thread helper(work);
    work();
    helper.join();
    RunInfo info;
    info.spins = Spins;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const SeededPair& p = pairs[i];
        const std::uint64_t seed = seeds[i];
        info.seed = seed;
        expectSameRun(p.machine, p.outcome, info, "seed " + std::to_string(seed));
        // The slump graph is drawn from the same spins.
        ASSERT_EQ(p.machineLog.size(), p.outcomeLog.size());
        for (std::size_t k = 0; k < p.machineLog.size(); ++k) {
            ASSERT_EQ(p.machineLog[k].points, p.outcomeLog[k].points)
                << "seed " << seed << " spin " << k;
            ASSERT_EQ(p.machineLog[k].kakuhen, p.outcomeLog[k].kakuhen) << "seed " << seed;
            ASSERT_EQ(p.machineLog[k].jackpot, p.outcomeLog[k].jackpot) << "seed " << seed;
        }
        if (HasFailure()) return;
    }
}

TEST(OutcomeEngine, SharedJobsMatchTheMachineToo) {
    JobsOptions options;
    options.seed = 77;
    options.spins = 5001;
    options.jobs = 2;
    const Tally machine = runJobs(options);
    options.engine = Engine::Outcome;
    const Tally outcome = runJobs(options);
    RunInfo info;
    info.spins = options.spins;
    info.seed = options.seed;
    info.jobs = 2;
    expectSameRun(machine, outcome, info, "two jobs");
    EXPECT_EQ(machine.jobSpins, outcome.jobSpins);
}

// Every draws file of the catalogue, whole and cut after every draw: a run that stops where
// the draws run out must have counted the same things by then in both engines.
TEST(OutcomeEngine, ReportsWhatTheMachineReportsForEveryDrawsFileAndEveryCut) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FOREST_CATALOGUE_DIR)) {
        if (entry.path().extension() != ".draws") continue;
        ++files;
        std::ifstream in(entry.path());
        const std::vector<double> draws = readDraws(in, entry.path().string());
        for (std::size_t cut = 0; cut <= draws.size(); ++cut) {
            const std::vector<double> prefix(draws.begin(),
                                             draws.begin() + static_cast<std::ptrdiff_t>(cut));
            RunOptions options;
            options.spins = 20;  // more than the draws last for
            ScriptedRandom forMachine(prefix), forOutcome(prefix);
            const Tally machine = runMachine(forMachine, options);
            const Tally outcome = runOutcome(forOutcome, options);
            RunInfo info;
            info.spins = options.spins;
            info.drawsFile = entry.path().filename().string();
            expectSameRun(machine, outcome, info,
                          info.drawsFile + " cut after " + std::to_string(cut) + " draws");
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(files, 0) << "no draws file in " << FOREST_CATALOGUE_DIR;
}

}  // namespace
}  // namespace forest::sim
