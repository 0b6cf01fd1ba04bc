/*
 * Lays out a run's results as plain text in fixed columns. Each section function returns its own
 * piece and textReport joins them in reading order. Raw counts come straight from the Tally, while
 * exact values and intervals come from the figure helpers. The engine in RunInfo decides whether
 * virtual time and firings are shown, since the outcome engine keeps neither. Column headings are
 * literal strings, so a changed width in a row's format must be matched in its heading.
 */
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "app/sim/exact_odds.h"
#include "app/sim/figures.h"
#include "app/sim/report.h"
#include "app/sim/report_parts.h"
#include "board/panel.h"

namespace forest::sim {

namespace {

std::string u64(std::uint64_t v) {
    return format("%" PRIu64, v);
}
std::string i64(std::int64_t v) {
    return format("%" PRId64, v);
}

// Columns a text takes on a terminal: the panel's captions are all full-width.
int displayWidth(std::string_view s) {
    int w = 0;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            ++w;
        } else if (b >= 0xC0) {
            w += 2;
        }
    }
    return w;
}

// Pads by columns because a printf width counts bytes and would misalign the Japanese captions.
// Text that is already too wide is kept whole and pushes the rest of its line to the right.
std::string padRight(std::string s, int width) {
    const int w = displayWidth(s);
    if (w < width) s.append(static_cast<std::size_t>(width - w), ' ');
    return s;
}

std::string padLeft(const std::string& s, int width) {
    const int w = displayWidth(s);
    return w < width ? std::string(static_cast<std::size_t>(width - w), ' ') + s : s;
}

// Whole seconds, with the rest cut off; hours aren't wrapped into days. 3,725,999 ms gives
// 1:02:05.
std::string clock(std::uint64_t ms) {
    const std::uint64_t s = ms / 1000;
    return format("%" PRIu64 ":%02" PRIu64 ":%02" PRIu64, s / 3600, s / 60 % 60, s % 60);
}

std::string runLine(const Tally& t, const RunInfo& info) {
    std::string s = format("Forest Spring simulator: %" PRIu64 " spins", info.spins);
    // A run without a seed is taken to have read its draws from a file, so drawsFile must be set
    // in that case.
    if (info.seed) {
        s += format(", seed %" PRIu64, *info.seed);
    } else {
        s += ", draws from " + info.drawsFile;
    }
    s += format(", %u job%s", info.jobs, info.jobs == 1 ? "" : "s");
    s += info.sleepIdlePolls ? "" : ", idle polls awake";
    s += info.engine == Engine::Outcome ? ", outcome engine\n" : "\n";
    if (t.stopped.empty()) {
        s += format("All %" PRIu64 " spins played to their end%s.\n", t.spinsEnded,
                    info.engine == Engine::Outcome ? "" : " in virtual time");
    } else {
        s += format("STOPPED EARLY: %s after %" PRIu64 " draws; %" PRIu64 " spins started, %" PRIu64
                    " ended. Figures so far:\n",
                    t.stopped.c_str(), t.draws, t.spins, t.spinsEnded);
    }
    return s;
}

std::string panelSection(const Tally& t) {
    std::string out = "\nStatistics panel\n";
    // The panel's two columns side by side.
    constexpr std::size_t half = panel::Rows.size() / 2;
    for (std::size_t row = 0; row < half; ++row) {
        // description and counter are indices into the Tally's panelText and panelNumber, not the
        // values themselves.
        const panel::Row& left = panel::Rows[row];
        const panel::Row& right = panel::Rows[half + row];
        out += "  " + padRight(t.panelText[left.description], 14) +
               padLeft(i64(t.panelNumber[left.counter]), 10) + "      " +
               padRight(t.panelText[right.description], 18) +
               padLeft(i64(t.panelNumber[right.counter]), 10) + "\n";
    }
    return out;
}

// A mode's virtual time and seconds a spin; the outcome engine keeps no time.
std::string timeColumns(bool timed, std::uint64_t ms, std::uint64_t spins) {
    // The dashes take the same widths, 14 and 10, as the figures below, so the table keeps its
    // shape for either engine.
    if (!timed) return format(" %14s %10s", "-", "-");
    // A mode that was never played shows 0 instead of dividing by zero. 12,500 ms over 2 spins
    // gives 6.250.
    const double perSpin = spins ? static_cast<double>(ms) / 1000 / static_cast<double>(spins) : 0;
    return format(" %14s %10.3f", clock(ms).c_str(), perSpin);
}

std::string modesSection(const Tally& t, const RunInfo& info) {
    const bool timed = info.engine == Engine::Machine;
    std::string out =
        "\nSpins by mode (the mode at the spin's Timer8; a spin's time runs from the\n"
        "enabling of its Timer8 to the next one)\n";
    out += "                     spins    share    reaches   jackpots   virtual time     s/spin\n";
    for (int m = 0; m < ModeCount; ++m) {
        const double share =
            t.spins ? 100.0 * static_cast<double>(t.modeSpins[m]) / static_cast<double>(t.spins)
                    : 0;
        out += format("  %-13s %11" PRIu64 " %7.2f %% %10" PRIu64 " %10" PRIu64,
                      (std::string(ModeNames[m]) + " mode").c_str(), t.modeSpins[m], share,
                      t.modeReaches[m], t.modeJackpots[m]);
        out += timeColumns(timed, t.modeMillis[m], t.modeSpins[m]) + "\n";
    }
    out += format("  %-13s %11" PRIu64 " %9s %10" PRIu64 " %10" PRIu64, "all", t.spins, "",
                  t.modeReaches[0] + t.modeReaches[1], t.modeJackpots[0] + t.modeJackpots[1]);
    out += timeColumns(timed, static_cast<std::uint64_t>(t.virtualMillis), t.spinsEnded) + "\n";
    return out;
}

// At 95 % confidence about one row in twenty falls outside by chance even if the odds are right,
// so a single OUT proves little; z and the group's chi-squared line help to judge it.
std::string proportionsSection(const Tally& t) {
    std::string out =
        "\nMeasured against exact values; 95 % Wilson score intervals; 'ok' when the exact\n"
        "value lies inside. z: distance in standard errors of the exact odds.\n";
    out +=
        "                          count      trials   measured   95 % interval          "
        "exact              z\n";
    for (const ShareGroup& g : proportions(t)) {
        out += g.title + "\n";
        for (const Proportion& p : g.rows) {
            out += format("  %-18s %11" PRIu64 " %11" PRIu64, p.label.c_str(), p.count, p.trials);
            // wilson95 divides by the number of trials, so a row without any prints dashes beside
            // its exact value and skips the interval.
            if (p.trials == 0) {
                out += format("          -   -                      %.6f %-8s\n", p.exact,
                              p.exactFraction.c_str());
                continue;
            }
            const Interval ci = wilson95(p.count, p.trials);
            const bool inside = ci.low <= p.exact && p.exact <= ci.high;
            out += format("   %.6f   %.6f to %.6f   %.6f %-8s %+6.2f  %s\n", p.measured(), ci.low,
                          ci.high, p.exact, p.exactFraction.c_str(), p.z(), inside ? "ok" : "OUT");
        }
        // Only groups that report themselves as tested get the chi-squared line; the others end
        // after their rows.
        if (g.tested()) {
            const ChiFigure c = chiFigure(g);
            out += format("  chi-squared %.3f on %d df, p = %.4f\n", c.statistic, c.df, c.p);
        }
    }
    return out;
}

std::string pointsSection(const Tally& t) {
    const PointsFigure pf = pointsFigure(t);
    std::string out = "\nPoints per 1000 spins\n";
    out += format("  measured %.2f", pf.measured);
    // Without batches there is no spread to estimate an interval from, and the measured value
    // stands alone with no verdict.
    if (pf.batches > 0) {
        const bool inside = pf.interval.low <= pf.exact && pf.exact <= pf.interval.high;
        out += format(", 95 %% interval %.2f to %.2f (batch means: %zu batches of %" PRIu64
                      " spins, Student's t)   %s",
                      pf.interval.low, pf.interval.high, pf.batches, pf.batchSpins,
                      inside ? "ok" : "OUT");
    }
    // Two exact figures are given because a finite run depends on its starting mode. The verdict
    // above uses the one for this run, not the long-run value.
    out += format(
        "\n  exact expectation %.2f for this run (from normal mode at the start; "
        "long-run %.2f = %s per spin)\n",
        pf.exact, pf.stationary, exactOdds().stationaryPointsPerSpin.text().c_str());
    return out;
}

std::string dryRunSection(const Tally& t) {
    return format("\nLongest dry run: %" PRIu64 " spins in a row without a jackpot\n",
                  t.longestDryRun);
}

std::string chainsSection(const Tally& t) {
    const ChainFigure cf = chainFigure(t);
    std::string out =
        "\nJackpot chains (a jackpot won in normal mode and the jackpots that follow it in\n"
        "kakuhen mode)\n";
    out += format("  %" PRIu64 " chains, mean length %.4f", cf.count, cf.mean);
    // A single chain has no spread, so an interval needs at least two.
    if (cf.count > 1)
        out += format(" (95 %% interval %.4f to %.4f)", cf.interval.low, cf.interval.high);
    out += format(", exact %s = %.4f", exactOdds().chainMean.text().c_str(), exactChainMean());
    if (t.openChains > 0)
        out += format("; %" PRIu64 " still in kakuhen mode at the end, not counted", t.openChains);
    out += "\n";
    // The shares below divide by the number of chains, so the table is left out when none has
    // ended.
    if (cf.count == 0) return out;
    std::string lens = "  length  ", counts = "  chains  ", shares = "  share   ",
                exact = "  exact   ";
    // lengths[i] counts the chains of length i + 1. The table has at most ten columns.
    const std::size_t shown = std::min<std::size_t>(cf.lengths.size(), 10);
    for (std::size_t i = 0; i < shown; ++i) {
        std::uint64_t n = cf.lengths[i];
        double e = chainLengthShare(i + 1);
        // The tenth column pools every length from 10 up, so its exact share has to be the whole
        // tail too, or the two rows couldn't be compared. Counts of 3, 2 and 1 for lengths 10, 11
        // and 12 show as 6 under >=10.
        if (i == 9) {
            for (std::size_t k = 10; k < cf.lengths.size(); ++k) n += cf.lengths[k];
            e = chainAtLeastShare(10);
        }
        // The temporary string from u64 lives until the end of this statement, so its c_str()
        // stays valid while format reads it.
        lens += format("%9s", i == 9 ? ">=10" : u64(i + 1).c_str());
        counts += format("%9" PRIu64, n);
        shares += format("%9.4f", static_cast<double>(n) / static_cast<double>(cf.count));
        exact += format("%9.4f", e);
    }
    return out + lens + "\n" + counts + "\n" + shares + "\n" + exact + "\n";
}

std::string firingsSection(const Tally& t, const RunInfo& info) {
    // Returning here keeps zeros from being printed as if they had been measured.
    if (info.engine == Engine::Outcome) {
        return "\nTimer firings and virtual time: not kept (the outcome engine follows the draws "
               "alone)\n";
    }
    std::string out = format(
        "\nTimer firings: %" PRIu64 " (%.1f per spin), of which %" PRIu64
        " polls that found nothing (%.1f per spin); idle polls %s\n",
        t.firings,
        t.spinsEnded ? static_cast<double>(t.firings) / static_cast<double>(t.spinsEnded) : 0.0,
        t.idlePolls,
        t.spinsEnded ? static_cast<double>(t.idlePolls) / static_cast<double>(t.spinsEnded) : 0.0,
        info.sleepIdlePolls ? "sleep until another timer has changed something" : "awake");
    out += format("Virtual time: %s (%.1f s)\n",
                  clock(static_cast<std::uint64_t>(t.virtualMillis)).c_str(),
                  static_cast<double>(t.virtualMillis) / 1000);
    return out;
}

// Rates use spins that ended, not those started. The figure per job divides by info.jobs, which
// must be at least 1, and a wall time of zero gives rates of 0. Speed-up is virtual seconds over
// wall seconds: 7,200,000 ms played in 2 s is 3600x.
std::string timingSection(const Tally& t, const RunInfo& info, const Timing& timing) {
    const double wall = timing.wallSeconds;
    const double rate = wall > 0 ? static_cast<double>(t.spinsEnded) / wall : 0;
    if (info.engine == Engine::Outcome) {
        return format("Wall time: %.3f s, %.0f spins/s (%.0f per job)\n", wall, rate,
                      rate / info.jobs);
    }
    return format("Wall time: %.3f s, %.0f spins/s (%.0f per job), speed-up over real time %.0fx\n",
                  wall, rate, rate / info.jobs,
                  wall > 0 ? static_cast<double>(t.virtualMillis) / 1000 / wall : 0);
}

}  // namespace

std::string textReport(const Tally& t, const RunInfo& info, const Timing* timing) {
    std::string out = runLine(t, info);
    out += panelSection(t);
    out += modesSection(t, info);
    out += proportionsSection(t);
    out += pointsSection(t);
    out += dryRunSection(t);
    out += chainsSection(t);
    out += firingsSection(t, info);
    // Wall time changes from run to run. Without a Timing, equal tallies and run details give
    // equal text, so reports can be compared directly.
    if (timing != nullptr) out += timingSection(t, info, *timing);
    return out;
}

}  // namespace forest::sim
