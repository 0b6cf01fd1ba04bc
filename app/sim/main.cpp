// forest-spring-sim: the machine in virtual time, its statistics against the exact odds.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "app/sim/options.h"
#include "app/sim/report.h"
#include "app/sim/simulator.h"
#include "app/sim/slump_svg.h"
#include "board/random.h"

namespace {

using namespace forest;
using namespace forest::sim;

constexpr int ExitUsage = 2;
constexpr int ExitDrawsRanOut = 3;
constexpr int ExitInvariantBroken = 4;

void drawProgress(std::uint64_t done, std::uint64_t total, double seconds) {
    constexpr int Bar = 32;
    const double f = total ? static_cast<double>(done) / static_cast<double>(total) : 1;
    const int filled = static_cast<int>(f * Bar);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(Bar - filled), '.');
    std::fprintf(stderr, "\r[%s] %5.1f %%  %" PRIu64 "/%" PRIu64 " spins  %.1f s", bar.c_str(),
                 100 * f, done, total, seconds);
    std::fflush(stderr);
}

std::uint64_t entropySeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

int run(const Options& o) {
    RunInfo info;
    info.spins = o.spins;
    info.jobs = o.jobs;
    info.sleepIdlePolls = o.sleepIdlePolls;
    info.drawsFile = o.drawsFile;

    std::unique_ptr<ScriptedRandom> scripted;
    if (!o.drawsFile.empty()) {
        std::ifstream in(o.drawsFile);
        if (!in) {
            std::cerr << "forest-spring-sim: cannot read " << o.drawsFile << "\n";
            return ExitUsage;
        }
        try {
            scripted = std::make_unique<ScriptedRandom>(readDraws(in, o.drawsFile));
        } catch (const DrawsFileError& e) {
            std::cerr << "forest-spring-sim: " << e.what() << "\n";
            return ExitUsage;
        }
    } else {
        info.seed = o.seed ? *o.seed : entropySeed();
        if (!o.seed) {
            std::cerr << "forest-spring-sim: seed " << *info.seed << " (repeat with --seed "
                      << *info.seed << ")\n";
        }
    }

    std::ofstream trace;
    if (!o.traceFile.empty()) {
        trace.open(o.traceFile, std::ios::binary);
        if (!trace) {
            std::cerr << "forest-spring-sim: cannot write " << o.traceFile << "\n";
            return ExitUsage;
        }
    }

    std::vector<Progress> progress(o.jobs);
    std::vector<SpinPoint> spinLog;
    Tally all;
    std::atomic<bool> finished{false};
    const auto started = std::chrono::steady_clock::now();
    std::thread worker([&] {
        if (scripted) {
            RunOptions ro;
            ro.spins = o.spins;
            ro.sleepIdlePolls = o.sleepIdlePolls;
            ro.progress = &progress[0].spins;
            if (trace.is_open()) ro.trace = &trace;
            if (!o.graphFile.empty()) ro.spinLog = &spinLog;
            all = runMachine(*scripted, ro);
        } else {
            JobsOptions jo;
            jo.seed = *info.seed;
            jo.spins = o.spins;
            jo.jobs = o.jobs;
            jo.sleepIdlePolls = o.sleepIdlePolls;
            jo.progress = progress.data();
            if (trace.is_open()) jo.trace = &trace;
            if (!o.graphFile.empty()) jo.spinLog = &spinLog;
            all = runJobs(jo);
        }
        finished.store(true);
    });
    const bool terminal = isatty(STDERR_FILENO) != 0;
    while (terminal && !finished.load()) {
        std::uint64_t done = 0;
        for (const Progress& p : progress) done += p.spins.load(std::memory_order_relaxed);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        drawProgress(std::min(done, o.spins), o.spins, seconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    worker.join();
    if (terminal) std::fprintf(stderr, "\r\033[K");
    const Timing timing{
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()};

    const std::string report = o.json ? jsonReport(all, info, o.timing ? &timing : nullptr)
                                      : textReport(all, info, o.timing ? &timing : nullptr);
    std::fwrite(report.data(), 1, report.size(), stdout);
    std::fflush(stdout);

    if (trace.is_open()) {
        trace.flush();
        if (!trace) std::cerr << "forest-spring-sim: writing " << o.traceFile << " failed\n";
    }
    if (!o.graphFile.empty()) {
        std::string subtitle = std::to_string(spinLog.size()) + " spins";
        if (info.seed) {
            subtitle += ", seed " + std::to_string(*info.seed);
            if (o.jobs > 1) subtitle += ", first of " + std::to_string(o.jobs) + " jobs";
        } else {
            subtitle += ", draws from " + o.drawsFile;
        }
        std::ofstream svg(o.graphFile, std::ios::binary);
        svg << slumpSvg(spinLog, subtitle);
        if (!svg) {
            std::cerr << "forest-spring-sim: cannot write " << o.graphFile << "\n";
            return 1;
        }
    }

    if (all.invariantChecks > 0) {
        std::cerr << "forest-spring-sim: " << all.invariantChecks << " invariant checks, "
                  << all.violations.size() << " violations\n";
        for (const std::string& v : all.violations) std::cerr << "  " << v << "\n";
        if (!all.violations.empty()) return ExitInvariantBroken;
    }
    if (!all.stopped.empty()) {
        std::cerr << "forest-spring-sim: the draws in " << o.drawsFile << " ran out after "
                  << all.draws << " draws, during spin " << all.spins << " of " << o.spins
                  << "; the report covers the run so far\n";
        return ExitDrawsRanOut;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    Options options;
    try {
        options = parseOptions(args);
    } catch (const UsageError& e) {
        std::cerr << "forest-spring-sim: " << e.what() << "\n\n" << Usage;
        return ExitUsage;
    }
    if (options.help) {
        std::cout << Usage;
        return 0;
    }
    return run(options);
}
