/*
 * Turns the command line into an Options value, or throws UsageError with the reason. A first pass
 * stores the arguments one by one; rules that join several options are checked after the last
 * argument, so the order in which they are typed does not matter there. The rest of the program
 * leans on those checks: main.cpp reads the seed unchecked for sessions and uses a single progress
 * counter for scripted draws. The help text stands beside the parser and repeats its limits in
 * words.
 */
#include "app/sim/options.h"

#include <string>

#include "app/sim/exact_day.h"

namespace forest::sim {

// main() prints this for --help, and after the message of a UsageError. The numbers in it are
// plain text, while the limit of --exact is tested against ExactSpinsLimit, so a change of that
// constant has to be made here as well.
const char* const Usage =
    "usage: forest-spring-sim --spins N [--seed S | --draws FILE] [--jobs J] [--json]\n"
    "                         [--engine machine|outcome] [--trace FILE] [--board-log FILE]\n"
    "                         [--graph FILE.svg] [--no-timing] [--no-sleep-polls]\n"
    "       forest-spring-sim --sessions K --spins N [--seed S] [--jobs J] [--json]\n"
    "                         [--engine machine|outcome] [--graph FILE.svg] [--no-timing]\n"
    "       forest-spring-sim --exact --spins N [--sessions K [--seed S] [--jobs J]\n"
    "                         [--engine machine|outcome]] [--json] [--graph FILE.svg]\n"
    "                         [--no-timing]\n"
    "       forest-spring-sim --help | --version\n"
    "\n"
    "Plays N spins of the machine in virtual time and reports its statistics against the\n"
    "exact odds; with --sessions, plays K sessions of N spins and reports what they bring;\n"
    "with --exact, works out the chances of a day of N spins without playing it.\n"
    "  --spins N        spins to play (N >= 1); with --sessions, spins a session\n"
    "  --engine E       machine (the default): every timer in virtual time; outcome: the same\n"
    "                   draws in the same order without timers, the same report but for\n"
    "                   virtual time and timer firings, about a hundred times faster\n"
    "  --sessions K     K sessions (K >= 1), each from a fresh machine with its own random\n"
    "                   stream from the seed and its number: end points against the exact\n"
    "                   expectation, percentiles, deepest slump, longest dry run, jackpots;\n"
    "                   the outcome engine unless --engine machine is given\n"
    "  --exact          the exact chances of a day of N spins (N <= 100000) from a fresh\n"
    "                   machine: end points (mean, spread, percentiles, ahead, level,\n"
    "                   behind), jackpots, longest dry run, mode at the end; with --sessions,\n"
    "                   beside the sampled days\n"
    "  --seed S         seed of the generator (0 .. 2^64-1); without it a seed is taken from\n"
    "                   the operating system and printed\n"
    "  --draws FILE     take the uniform reals behind every draw from FILE, one number in\n"
    "                   [0, 1) a line (0.25 or 9.5546e-05); the run stops (exit 3) when\n"
    "                   they run out\n"
    "  --jobs J         J independent machines on J threads, N shared among them\n"
    "  --json           print the report as one JSON object\n"
    "  --trace FILE     write every event of the (first) machine to FILE\n"
    "  --board-log FILE write every change of an element property on the (first) machine's\n"
    "                   board to FILE: <ms> <element> <property> <value>\n"
    "  --graph FILE     write the slump graph of the (first) machine as SVG; with --sessions,\n"
    "                   a histogram of the points at the end of the sessions; with --exact,\n"
    "                   the exact chances as a line (over that histogram with --sessions)\n"
    "  --no-timing      leave out wall time and speed, so equal runs print equal bytes\n"
    "  --no-sleep-polls keep idle 1 ms polls firing every millisecond (slower, same run)\n"
    "  --help           print this help and exit\n"
    "  --version        print the version and exit\n"
    "\n"
    "Output files are opened before the run starts.\n"
    "\n"
    "Exit status:\n"
    "  0  the run ended and every output was written\n"
    "  1  an unexpected internal error\n"
    "  2  a wrong command line (among them --trace or --board-log with the outcome engine or\n"
    "     with --sessions), a draws file that cannot be read or holds a bad line, or an\n"
    "     output file that cannot be opened for writing\n"
    "  3  the draws file ran out before the last spin ended (the report covers the run so far)\n"
    "  4  an invariant of the machine was broken (builds with FOREST_INVARIANTS)\n"
    "  5  writing an output failed (disk full, closed pipe): the message names the file\n";

Options parseOptions(std::span<const std::string_view> args) {
    Options o;
    // These record that an option was typed, which the values alone cannot tell: --jobs 1 equals
    // the default, yet --exact alone refuses it, and --engine machine must keep --sessions from
    // choosing the outcome engine.
    bool spinsGiven = false;
    bool engineGiven = false;
    bool jobsGiven = false;
    ArgumentReader arg(args);
    constexpr std::uint64_t Any = UINT64_MAX;
    while (arg.next()) {
        // Takes --seed and --draws, which the game shares; true means that the argument has been
        // dealt with.
        if (readDrawsOption(arg, o)) continue;
        const std::string_view name = arg.name();
        if (name == "--spins") {
            o.spins = arg.number(1, Any);
            spinsGiven = true;
        } else if (name == "--sessions") {
            o.sessions = arg.number(1, Any);
        } else if (name == "--exact") {
            arg.flag();
            o.exact = true;
        } else if (name == "--engine") {
            const std::string_view engine = arg.value();
            if (engine != "machine" && engine != "outcome") {
                throw UsageError("--engine is machine or outcome, not '" + quoteSafely(engine) +
                                 "'");
            }
            o.outcomeEngine = engine == "outcome";
            engineGiven = true;
        } else if (name == "--jobs") {
            // The cast loses nothing, as the upper bound of 256 fits an unsigned int.
            o.jobs = static_cast<unsigned>(arg.number(1, 256));
            jobsGiven = true;
        } else if (name == "--trace") {
            o.traceFile = arg.fileName();
        } else if (name == "--board-log") {
            o.boardLogFile = arg.fileName();
        } else if (name == "--graph") {
            o.graphFile = arg.fileName();
        } else if (name == "--json") {
            arg.flag();
            o.json = true;
        } else if (name == "--no-timing") {
            arg.flag();
            o.timing = false;
        } else if (name == "--no-sleep-polls") {
            arg.flag();
            o.sleepIdlePolls = false;
        } else if (name == "--help" || name == "-h") {
            // Returns at once: --spins is not required, later arguments are not read and the rules
            // below are skipped. A wrong argument before --help still throws.
            o.help = true;
            return o;
        } else if (name == "--version") {
            o.version = true;
            return o;
        } else {
            throw UsageError("unknown argument '" + quoteSafely(arg.raw()) + "'");
        }
    }
    // Required in every mode, as the length of the run, of each session or of the exact day.
    if (!spinsGiven) throw UsageError("--spins is required");
    checkDrawsOptions(o);
    if (o.exact) {
        // Also holds with --sessions, where the same number of spins is worked out beside the
        // sampled days.
        if (o.spins > ExactSpinsLimit) {
            throw UsageError("--exact works out days of up to " + std::to_string(ExactSpinsLimit) +
                             " spins, not " + std::to_string(o.spins));
        }
        // Alone it plays nothing, so what steers a run has nothing to steer.
        const char* idle = o.seed                    ? "--seed"
                           : !o.drawsFile.empty()    ? "--draws"
                           : jobsGiven               ? "--jobs"
                           : engineGiven             ? "--engine"
                           : !o.traceFile.empty()    ? "--trace"
                           : !o.boardLogFile.empty() ? "--board-log"
                                                     : nullptr;
        // `idle` names the first match in the order above, so --jobs 2 --seed 7 is answered with
        // --seed. With --sessions the list is passed over: seed, jobs and engine then steer the
        // sampled days, and the checks below turn away a draws file and the recordings.
        if (o.sessions == 0 && idle != nullptr) {
            throw UsageError(std::string("--exact alone works the day out and plays nothing: ") +
                             idle + " goes with --sessions or a run of the machine");
        }
    }
    if (!o.drawsFile.empty() && o.jobs > 1) {
        throw UsageError("--draws plays one machine: it cannot be shared among --jobs");
    }
    // The outcome engine has no timers and no board to write down.
    const bool recorded = !o.traceFile.empty() || !o.boardLogFile.empty();
    // Looks at the engine as typed, since the default for sessions is set further down. So
    // --sessions 5 with --trace gets the message about sessions, not one about an engine that was
    // never named.
    if (o.outcomeEngine && recorded) {
        throw UsageError(
            "--trace and --board-log need the machine engine: the outcome engine "
            "keeps no timers and no board");
    }
    if (o.sessions > 0) {
        if (recorded)
            throw UsageError("--trace and --board-log record one machine, not --sessions");
        // runSessions() in main.cpp depends on this: it reads the seed without a check, and a
        // draws file would leave it unset.
        if (!o.drawsFile.empty()) {
            throw UsageError("--sessions draws each session's own stream from --seed, not --draws");
        }
        // Plain --sessions 5 switches to the outcome engine here; with --engine machine the flag
        // stays false.
        if (!engineGiven) o.outcomeEngine = true;
        // Jobs share whole sessions here, so 8 jobs for 5 sessions are refused, while 8 jobs for
        // 20 sessions of 1 spin pass: the return below skips the test against --spins.
        if (o.jobs > o.sessions) throw UsageError("--jobs must not exceed --sessions");
        return o;
    }
    // Allows no more jobs than spins: 3 spins take up to 3 jobs. The default of 1 always passes,
    // since --spins is at least 1.
    if (o.jobs > o.spins) throw UsageError("--jobs must not exceed --spins");
    return o;
}

}  // namespace forest::sim
