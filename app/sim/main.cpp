// forest-spring-sim: the machine in virtual time, its statistics against the exact odds.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "app/sim/options.h"
#include "app/sim/output_file.h"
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
constexpr int ExitOutputFailed = 5;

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
        try {
            scripted = std::make_unique<ScriptedRandom>(readDrawsFile(o.drawsFile));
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

    // Every output is opened before the run: a path that cannot be written is found now.
    std::unique_ptr<OutputFile> trace, boardLog, graph;
    try {
        if (!o.traceFile.empty()) trace = std::make_unique<OutputFile>(o.traceFile);
        if (!o.boardLogFile.empty()) boardLog = std::make_unique<OutputFile>(o.boardLogFile);
        if (!o.graphFile.empty()) graph = std::make_unique<OutputFile>(o.graphFile);
    } catch (const OutputError& e) {
        std::cerr << "forest-spring-sim: " << e.what() << "\n";
        return ExitUsage;
    }
    const std::unique_ptr<OutputFile> report = OutputFile::standardOutput();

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
            if (trace) ro.trace = &trace->stream();
            if (boardLog) ro.boardLog = &boardLog->stream();
            if (graph) ro.spinLog = &spinLog;
            all = runMachine(*scripted, ro);
        } else {
            JobsOptions jo;
            jo.seed = *info.seed;
            jo.spins = o.spins;
            jo.jobs = o.jobs;
            jo.sleepIdlePolls = o.sleepIdlePolls;
            jo.progress = progress.data();
            if (trace) jo.trace = &trace->stream();
            if (boardLog) jo.boardLog = &boardLog->stream();
            if (graph) jo.spinLog = &spinLog;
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

    const std::string text = o.json ? jsonReport(all, info, o.timing ? &timing : nullptr)
                                    : textReport(all, info, o.timing ? &timing : nullptr);
    report->stream() << text;

    if (graph) {
        std::string subtitle = std::to_string(spinLog.size()) + " spins";
        if (info.seed) {
            subtitle += ", seed " + std::to_string(*info.seed);
            if (o.jobs > 1) subtitle += ", first of " + std::to_string(o.jobs) + " jobs";
        } else {
            subtitle += ", draws from " + o.drawsFile;
        }
        graph->stream() << slumpSvg(spinLog, subtitle);
    }
    // A failed write is reported for every output, whatever else went wrong in the run.
    bool writeFailed = false;
    for (OutputFile* out : {report.get(), trace.get(), boardLog.get(), graph.get()}) {
        if (out == nullptr) continue;
        if (const std::string error = out->finish(); !error.empty()) {
            std::cerr << "forest-spring-sim: " << error << "\n";
            writeFailed = true;
        }
    }

    if (all.invariantChecks > 0) {
        std::cerr << "forest-spring-sim: " << all.invariantChecks << " invariant checks, "
                  << all.violations.size() << " violations\n";
        for (const std::string& v : all.violations) std::cerr << "  " << v << "\n";
        if (!all.violations.empty()) return writeFailed ? ExitOutputFailed : ExitInvariantBroken;
    }
    if (!all.stopped.empty()) {
        std::cerr << "forest-spring-sim: the draws in " << o.drawsFile << " ran out after "
                  << all.draws << " draws, during spin " << all.spins << " of " << o.spins
                  << "; the report covers the run so far\n";
        if (!writeFailed) return ExitDrawsRanOut;
    }
    return writeFailed ? ExitOutputFailed : 0;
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
        std::cout << Usage << std::flush;
        return std::cout ? 0 : ExitOutputFailed;
    }
    if (options.version) {
        std::cout << "forest-spring-sim " FOREST_VERSION "\n" << std::flush;
        return std::cout ? 0 : ExitOutputFailed;
    }
    // A closed pipe on an output is reported like any other failed write, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    return run(options);
}
