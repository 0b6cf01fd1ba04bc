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

#include "app/sim/exact_day.h"
#include "app/sim/exact_report.h"
#include "app/sim/options.h"
#include "app/sim/outcome.h"
#include "app/sim/output_file.h"
#include "app/sim/report.h"
#include "app/sim/sessions.h"
#include "app/sim/simulator.h"
#include "app/sim/slump_svg.h"
#include "board/random.h"

namespace {

using namespace forest;
using namespace forest::sim;

// Usage lists these numbers under its exit status heading, so a change here has to be made in that
// text too.
constexpr int ExitUsage = 2;
constexpr int ExitDrawsRanOut = 3;
constexpr int ExitInvariantBroken = 4;
constexpr int ExitOutputFailed = 5;

// Redraws one line in place: the carriage return goes back to its start and no newline follows.
// With 250 of 1000 done, f is 0.25 and the 32 places hold 8 marks and 24 dots. `done` must not
// exceed `total`, or Bar - filled turns negative and its cast to size_t asks for a huge string;
// withProgress() clamps it first.
void drawProgress(std::uint64_t done, std::uint64_t total, const char* unit, double seconds) {
    constexpr int Bar = 32;
    // A total of zero counts as complete, which avoids dividing by zero.
    const double f = total ? static_cast<double>(done) / static_cast<double>(total) : 1;
    const int filled = static_cast<int>(f * Bar);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(Bar - filled), '.');
    std::fprintf(stderr, "\r[%s] %5.1f %%  %" PRIu64 "/%" PRIu64 " %s  %.1f s", bar.c_str(),
                 100 * f, done, total, unit, seconds);
    std::fflush(stderr);
}

std::uint64_t entropySeed() {
    std::random_device device;
    // Two device draws fill the high and the low 32 bits. The cast comes before the shift because
    // shifting a 32-bit value by 32 is undefined.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// Where the draws come from: a draws file, or a generator seeded from --seed or the system.
// Returns 0, or the exit status of a file that cannot be read.
int openSource(const Options& o, RunInfo& info, std::unique_ptr<ScriptedRandom>& scripted) {
    if (o.drawsFile.empty()) {
        // The seed is set on this path only, and `scripted` stays null; play() branches on that
        // pointer and then reads the seed unchecked.
        info.seed = o.seed ? *o.seed : entropySeed();
        if (!o.seed) {
            std::cerr << "forest-spring-sim: seed " << *info.seed << " (repeat with --seed "
                      << *info.seed << ")\n";
        }
        return 0;
    }
    try {
        scripted = std::make_unique<ScriptedRandom>(readDrawsFile(o.drawsFile));
    } catch (const DrawsFileError& e) {
        std::cerr << "forest-spring-sim: " << e.what() << "\n";
        return ExitUsage;
    }
    return 0;
}

// The outputs of one run. A null file pointer means that the file was not asked for, and callers
// test it before writing. `report` is set only once open() has succeeded, and finish() has to
// follow the last write.
struct Outputs {
    std::unique_ptr<OutputFile> report, trace, boardLog, graph;

    // Every output is opened before the run: a path that cannot be written is found now.
    bool open(const Options& o) {
        try {
            if (!o.traceFile.empty()) trace = std::make_unique<OutputFile>(o.traceFile);
            if (!o.boardLogFile.empty()) boardLog = std::make_unique<OutputFile>(o.boardLogFile);
            if (!o.graphFile.empty()) graph = std::make_unique<OutputFile>(o.graphFile);
        } catch (const OutputError& e) {
            std::cerr << "forest-spring-sim: " << e.what() << "\n";
            return false;
        }
        report = OutputFile::standardOutput();
        return true;
    }

    // A failed write is reported for every output, whatever else went wrong in the run.
    bool finish() {
        // True means that a write failed, the reverse of open(), where true is success. The loop
        // goes on after a failure so that each failed output gets its own message.
        bool failed = false;
        for (OutputFile* out : {report.get(), trace.get(), boardLog.get(), graph.get()}) {
            if (out == nullptr) continue;
            if (const std::string error = out->finish(); !error.empty()) {
                std::cerr << "forest-spring-sim: " << error << "\n";
                failed = true;
            }
        }
        return failed;
    }
};

// Runs `work` on a thread and, on a terminal, draws how far the counters have got.
template <class Work, class Done>
double withProgress(std::uint64_t total, const char* unit, Done done, Work work) {
    // The worker holds references to these locals, so the join below has to come before the
    // function returns. The join also makes what `work` wrote visible to the caller, which reads
    // its results right after this call.
    std::atomic<bool> finished{false};
    const auto started = std::chrono::steady_clock::now();
    const auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    std::thread worker([&] {
        work();
        finished.store(true);
    });
    const bool terminal = isatty(STDERR_FILENO) != 0;
    // Without a terminal the loop is skipped and the calling thread just waits in join(). With
    // one, the counters are polled about ten times a second.
    while (terminal && !finished.load()) {
        drawProgress(std::min<std::uint64_t>(done(), total), total, unit, seconds());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    worker.join();
    if (terminal) std::fprintf(stderr, "\r\033[K");
    return seconds();
}

// Plays the run on the worker thread and returns its tally. A scripted source goes to one machine
// through runOutcome() or runMachine(); a seed goes to runJobs() with the number of jobs. `info`
// and `scripted` must come from the same openSource() call.
Tally play(const Options& o, const RunInfo& info, ScriptedRandom* scripted, Outputs& out,
           std::vector<SpinPoint>& spinLog, Timing& timing) {
    PlayOptions play;
    play.spins = o.spins;
    play.engine = info.engine;
    play.sleepIdlePolls = o.sleepIdlePolls;
    if (out.trace) play.trace = &out.trace->stream();
    if (out.boardLog) play.boardLog = &out.boardLog->stream();
    if (out.graph) play.spinLog = &spinLog;
    // One counter for each job. The vector must not be resized during the run, which holds
    // pointers into it.
    std::vector<Progress> progress(o.jobs);
    const auto spinsDone = [&] {
        std::uint64_t done = 0;
        for (const Progress& p : progress) done += p.spins.load(std::memory_order_relaxed);
        return done;
    };
    Tally all;
    timing.wallSeconds = withProgress(o.spins, "spins", spinsDone, [&] {
        if (scripted != nullptr) {
            RunOptions ro;
            // Copies the shared settings into the base part and leaves the other members of
            // RunOptions at their defaults.
            static_cast<PlayOptions&>(ro) = play;
            // parseOptions() refuses --draws with more than one job, so the vector holds exactly
            // one counter here.
            ro.progress = &progress[0].spins;
            all = info.engine == Engine::Outcome ? runOutcome(*scripted, ro)
                                                 : runMachine(*scripted, ro);
        } else {
            JobsOptions jo;
            static_cast<PlayOptions&>(jo) = play;
            jo.seed = *info.seed;
            jo.jobs = o.jobs;
            jo.progress = progress.data();
            all = runJobs(jo);
        }
    });
    return all;
}

// `spins` is the length of the spin log, not o.spins, so the subtitle tells what the graph holds:
// 250 logged points with seed 7 and 4 jobs give "250 spins, seed 7, first of 4 jobs".
std::string graphSubtitle(const Options& o, const RunInfo& info, std::size_t spins) {
    std::string subtitle = std::to_string(spins) + " spins";
    if (info.seed) {
        subtitle += ", seed " + std::to_string(*info.seed);
        if (o.jobs > 1) subtitle += ", first of " + std::to_string(o.jobs) + " jobs";
    } else {
        subtitle += ", draws from " + o.drawsFile;
    }
    return subtitle;
}

// Prints what went wrong and picks one status: a failed write comes first, then a broken
// invariant, then draws that ran out. A run with violations whose draws also ran out returns 4, or
// 5 if a write failed too. The number of checks is printed even when there are no violations.
int exitStatus(const Options& o, const Tally& all, bool writeFailed) {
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

// K sessions of N spins: their distributions, and a histogram of their end points.
int runSessions(const Options& o, const RunInfo& info) {
    Outputs out;
    if (!out.open(o)) return ExitUsage;
    SessionsOptions so;
    // openSource() has always set a seed by now, because parseOptions() refuses --sessions
    // together with --draws.
    so.seed = *info.seed;
    so.sessions = o.sessions;
    so.spins = o.spins;
    so.jobs = o.jobs;
    so.engine = info.engine;
    std::atomic<std::uint64_t> done{0};
    so.done = &done;
    std::vector<SessionResult> results;
    // Progress counts whole sessions here, not spins.
    const double wall = withProgress(
        o.sessions, "sessions", [&] { return done.load(std::memory_order_relaxed); },
        [&] { results = forest::sim::runSessions(so); });
    const SessionFigures figures = sessionFigures(results, o.spins);
    const SessionsInfo si{*info.seed, o.jobs, info.engine};
    if (o.exact) {
        std::atomic<std::uint64_t> spinsDone{0};
        ExactDay day;
        const double exactWall = withProgress(
            o.spins, "spins worked out", [&] { return spinsDone.load(std::memory_order_relaxed); },
            [&] { day = exactDay(ModeChain::ofMachine(), o.spins, &spinsDone); });
        // SampledDays holds references to `results` and `figures`, so both must outlive the report
        // and the graph written below.
        const SampledDays sampled{results, figures, si};
        // The time shown covers both steps: 2 s of play and 3 s of working out give 5 s.
        const double both = wall + exactWall;
        const double* shown = o.timing ? &both : nullptr;
        out.report->stream() << (o.json ? exactJson(day, &sampled, shown)
                                        : exactText(day, &sampled, shown));
        if (out.graph) out.graph->stream() << exactSvg(day, &sampled);
        return out.finish() ? ExitOutputFailed : 0;
    }
    const double* shown = o.timing ? &wall : nullptr;
    out.report->stream() << (o.json ? sessionsJson(figures, si, shown)
                                    : sessionsText(figures, si, shown));
    if (out.graph) {
        out.graph->stream() << sessionsSvg(
            results, figures,
            std::to_string(o.sessions) + " sessions, seed " + std::to_string(*info.seed));
    }
    return out.finish() ? ExitOutputFailed : 0;
}

// A day of N spins worked out, nothing played.
int runExact(const Options& o) {
    Outputs out;
    if (!out.open(o)) return ExitUsage;
    std::atomic<std::uint64_t> done{0};
    ExactDay day;
    const double wall = withProgress(
        o.spins, "spins worked out", [&] { return done.load(std::memory_order_relaxed); },
        [&] { day = exactDay(ModeChain::ofMachine(), o.spins, &done); });
    const double* shown = o.timing ? &wall : nullptr;
    out.report->stream() << (o.json ? exactJson(day, nullptr, shown)
                                    : exactText(day, nullptr, shown));
    if (out.graph) out.graph->stream() << exactSvg(day, nullptr);
    return out.finish() ? ExitOutputFailed : 0;
}

// Chooses among an exact day, sessions (with or without the exact day beside them) and a plain run
// of the machine. The exact day alone returns before openSource(), so no seed is drawn or
// announced for it.
int run(const Options& o) {
    if (o.exact && o.sessions == 0) return runExact(o);
    RunInfo info;
    info.spins = o.spins;
    info.engine = o.outcomeEngine ? Engine::Outcome : Engine::Machine;
    info.jobs = o.jobs;
    info.sleepIdlePolls = o.sleepIdlePolls;
    info.drawsFile = o.drawsFile;
    std::unique_ptr<ScriptedRandom> scripted;
    // The draws are read before any output is opened, so a bad draws file ends the run with the
    // output files untouched.
    if (const int status = openSource(o, info, scripted); status != 0) return status;
    if (o.sessions > 0) return runSessions(o, info);
    Outputs out;
    if (!out.open(o)) return ExitUsage;

    std::vector<SpinPoint> spinLog;
    Timing timing;
    const Tally all = play(o, info, scripted.get(), out, spinLog, timing);
    const Timing* shown = o.timing ? &timing : nullptr;
    out.report->stream() << (o.json ? jsonReport(all, info, shown) : textReport(all, info, shown));
    if (out.graph) out.graph->stream() << slumpSvg(spinLog, graphSubtitle(o, info, spinLog.size()));
    // This has to precede exitStatus(), which needs to know whether a write failed.
    const bool writeFailed = out.finish();
    return exitStatus(o, all, writeFailed);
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
        // The flush comes first, so that the stream's state tells whether the text could be
        // written.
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
