/*
 * Renders a worked-out ExactDay as text, JSON or an SVG histogram, and in each of the three a null
 * `sampled` selects the form without sampled days. For the text, section helpers append in turn to
 * one Table, which knows from its construction whether the sampled and z columns exist. Both JSON
 * forms embed the same exact object, either inside the sessions object or alone. The plot folds
 * the chance of each end point into bins, taken from the sessions' histogram when there is one and
 * chosen from the distribution itself otherwise.
 */
#include "app/sim/exact_report.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>

#include "app/sim/json_real.h"
#include "app/sim/report_parts.h"
#include "app/sim/session_json.h"

namespace forest::sim {

namespace {

// Chances of a number of jackpots below this are left out of the text (the JSON has them).
constexpr double ShownJackpotChance = 1e-4;

// "+2,000", "-2,000": an ASCII sign, so that printf's widths line up.
std::string signedPoints(std::int64_t v) {
    // The label is made from the magnitude and the sign is put in front by hand, so 0 comes out
    // with no sign at all.
    const std::string digits = axisLabel(static_cast<double>(v < 0 ? -v : v));
    return (v > 0 ? "+" : v < 0 ? "-" : "") + digits;
}

// One line of the table: a label, the exact figure, and the sampled one with how far apart
// they are when sampled days are given.
class Table {
  public:
    // Fixed for the table's whole life: headings and rows both depend on it, so their columns stay
    // in step.
    explicit Table(bool sampled) : sampled_(sampled) {}
    void heading(const std::string& title) {
        out_ += "\n" +
                (sampled_ ? format("%-28s%12s%12s%10s", title.c_str(), "exact", "sampled", "z")
                          : title) +
                "\n";
    }
    // An empty `sampled` shows as "-" when the table has that column, while an empty `z` stays
    // blank. That blank would leave ten spaces at the end of the line, so trailing spaces are cut
    // before the newline goes on.
    void row(const std::string& label, const std::string& exact, const std::string& sampled = "",
             const std::string& z = "") {
        out_ += format("  %-26s%12s", label.c_str(), exact.c_str());
        if (sampled_)
            out_ += format("%12s%10s", sampled.empty() ? "-" : sampled.c_str(), z.c_str());
        while (out_.back() == ' ') out_.pop_back();
        out_ += "\n";
    }
    void text(const std::string& line) { out_ += line; }
    const std::string& str() const { return out_; }

  private:
    bool sampled_;
    std::string out_;
};

std::string real(const char* fmt, double v) {
    return format(fmt, v);
}

// Four decimals, but a small chance that is not nothing keeps its size: 3.2e-05, not 0.0000.
std::string chance(double p) {
    // 0.00049 prints as 4.9e-04 and 0.0005 as 0.0005; an exact 0 fails the first test and prints
    // as 0.0000.
    return p > 0 && p < 5e-4 ? format("%.1e", p) : format("%.4f", p);
}

std::string whole(std::int64_t v) {
    return format("%" PRId64, v);
}

// Sampled share against the exact chance p, in standard errors of K days.
std::string zOf(double sampled, double p, std::uint64_t days) {
    // A chance of 0 or 1 has a standard error of 0 and would divide by zero; the empty string
    // leaves the z column blank. With p = 0.5, 10,000 days and a sampled 0.51, the error is 0.005
    // and z is 2.00.
    if (days == 0 || p <= 0 || p >= 1) return "";
    return format("%.2f", (sampled - p) / std::sqrt(p * (1 - p) / static_cast<double>(days)));
}

// `keep` is a plain function pointer, so the lambdas passed in may not capture; the threshold
// travels separately as `x`. No results give a share of 0 rather than 0 / 0.
double shareOf(const std::vector<SessionResult>& results, bool (*keep)(std::int64_t, std::int64_t),
               std::int64_t x) {
    std::uint64_t n = 0;
    for (const SessionResult& r : results) n += keep(r.endPoints, x) ? 1 : 0;
    return results.empty() ? 0 : static_cast<double>(n) / static_cast<double>(results.size());
}

std::string header(const ExactDay& d, const SampledDays* sampled) {
    std::string s =
        format("Forest Spring simulator: a day of %" PRIu64 " spin%s, worked out exactly", d.spins,
               d.spins == 1 ? "" : "s");
    if (sampled != nullptr) {
        const SessionsInfo& i = sampled->info;
        s += format(",\nbeside %" PRIu64 " sampled days (seed %" PRIu64 ", %u job%s, %s engine)",
                    sampled->figures.sessions, i.seed, i.jobs, i.jobs == 1 ? "" : "s",
                    i.engine == Engine::Outcome ? "outcome" : "machine");
    }
    s += "\nThe day starts from a fresh machine in normal mode at 0 points. Exact: the chance of\n"
         "every (mode, points) followed spin by spin, nothing drawn.\n";
    if (sampled != nullptr) {
        s += "z: the sampled figure's distance from the exact one in standard errors of the "
             "sampled days.\n";
    }
    return s;
}

// `f` and `r` are null exactly when `sampled` is, so the 0 handed over as a sampled share in that
// case is never printed.
void endPoints(Table& t, const ExactDay& d, const SampledDays* sampled) {
    const SessionFigures* f = sampled ? &sampled->figures : nullptr;
    const std::uint64_t days = f ? f->sessions : 0;
    const std::vector<SessionResult>* r = sampled ? &sampled->results : nullptr;
    t.heading("Points at the end of the day");
    // The error of the sampled mean comes from the exact spread, not the sampled one: with a
    // deviation of 3000 and 900 days it is 100 points.
    t.row("mean", real("%.2f", d.mean), f ? real("%.2f", f->endPoints.mean) : "",
          f ? format("%.2f", (f->endPoints.mean - d.mean) / (d.sd / std::sqrt(double(days)))) : "");
    t.row("standard deviation", real("%.2f", d.sd), f ? real("%.2f", f->endPoints.sd) : "");
    // Both tests include the threshold. Points are whole, so "above 0" is asked as at least 1 and
    // "below 0" as at most -1, matching how the exact figures are taken.
    const auto above = [](std::int64_t v, std::int64_t x) { return v >= x; };
    const auto under = [](std::int64_t v, std::int64_t x) { return v <= x; };
    const auto share = [&](const char* label, double exact, double sampledShare) {
        t.row(label, chance(exact), f ? chance(sampledShare) : "",
              f ? zOf(sampledShare, exact, days) : "");
    };
    share("ahead (above 0)", d.ahead, r ? shareOf(*r, above, 1) : 0);
    // Days at exactly 0: those with at least 0 less those with at least 1.
    share("level (0)", d.level, r ? shareOf(*r, above, 0) - shareOf(*r, above, 1) : 0);
    share("behind (below 0)", d.behind, r ? shareOf(*r, under, -1) : 0);
    // The thresholds follow the spread: a deviation of 4000 gives 1,000, 2,000, 5,000 and 10,000,
    // while one of 300 gives no rows, as even 1,000 lies beyond three deviations.
    for (const std::int64_t x : roundThresholds(d.sd)) {
        const std::string up = "at least " + signedPoints(x);
        const std::string down = "at most " + signedPoints(-x);
        share(up.c_str(), d.atLeast(x), r ? shareOf(*r, above, x) : 0);
        share(down.c_str(), d.atMost(-x), r ? shareOf(*r, under, -x) : 0);
    }
    for (std::size_t i = 0; i < Percentiles.size(); ++i) {
        t.row(format("p%d", Percentiles[i]), whole(d.percentiles[i]),
              f ? whole(f->endPoints.percentiles[i]) : "");
    }
    // Comes from the mode chain rather than from the summed distribution, so it can be held
    // against the mean in the first row.
    t.row("expectation (mode chain)", real("%.2f", d.expectation));
}

void dryRun(Table& t, const ExactDay& d, const SampledDays* sampled) {
    t.heading("Longest dry run (spins)");
    for (std::size_t i = 0; i < Percentiles.size(); ++i) {
        t.row(format("p%d", Percentiles[i]), whole(d.longestDryRun[i]),
              sampled ? whole(sampled->figures.longestDryRun.percentiles[i]) : "");
    }
    t.row("mean", real("%.2f", d.longestDryRunMean),
          sampled ? real("%.2f", sampled->figures.longestDryRun.mean) : "");
    t.text("  the most spins in a row without a jackpot\n");
}

void jackpots(Table& t, const ExactDay& d, const SampledDays* sampled) {
    const SessionFigures* f = sampled ? &sampled->figures : nullptr;
    t.heading("Jackpots in the day");
    t.row("mean", real("%.3f", d.jackpotMean), f ? real("%.3f", f->jackpotMean) : "");
    // Narrows the half-open range from both ends only; a small chance between two shown ones
    // stays, so the counts run on without gaps. If every chance is too small, the range is empty
    // and no lines follow.
    std::size_t from = 0, to = d.jackpots.size();
    while (from < to && d.jackpots[from] < ShownJackpotChance) ++from;
    while (to > from && d.jackpots[to - 1] < ShownJackpotChance) --to;
    t.text(format("  the chance of each number of jackpots (from %.4f up%s)\n", ShownJackpotChance,
                  f ? "; sampled: the share of days" : ""));
    constexpr std::size_t PerLine = 10;
    // Blocks of ten counts: a range of 3 to 16 prints 3 to 12, then 13 to 16. The three labels are
    // equally long and each figure is 8 wide, which keeps the columns aligned.
    for (std::size_t a = from; a < to; a += PerLine) {
        std::string count = "  jackpots ", exact = "  exact    ", share = "  sampled  ";
        for (std::size_t j = a; j < std::min(to, a + PerLine); ++j) {
            count += format("%8zu", j);
            exact += format("%8.4f", d.jackpots[j]);
            // The sampled counts may end before the exact ones; a number of jackpots beyond their
            // end counts as 0 days.
            const std::uint64_t n = f && j < f->jackpots.size() ? f->jackpots[j] : 0;
            if (f) share += format("%8.4f", static_cast<double>(n) / double(f->sessions));
        }
        t.text(count + "\n" + exact + "\n" + (f ? share + "\n" : ""));
    }
}

}  // namespace

std::string exactText(const ExactDay& d, const SampledDays* sampled, const double* wallSeconds) {
    Table t(sampled != nullptr);
    t.text(header(d, sampled));
    endPoints(t, d, sampled);
    dryRun(t, d, sampled);
    jackpots(t, d, sampled);
    t.heading("Mode at the end");
    t.row("kakuhen", real("%.4f", d.kakuhenAtEnd));
    // Taken as the remainder, so the chance dropped from the tails is counted here and not under
    // kakuhen.
    t.row("normal", real("%.4f", 1 - d.kakuhenAtEnd));
    if (sampled != nullptr) {
        const SessionFigures& f = sampled->figures;
        // The positions 3, 5 and 6 must match p50, p95 and p99 in Percentiles; a change to that
        // list has to be carried over here.
        t.text(format("\nDeepest slump of the sampled days (not worked out): p50 %" PRId64
                      ", p95 %" PRId64 ", p99 %" PRId64 ", mean %.2f\n",
                      f.deepestSlump.percentiles[3], f.deepestSlump.percentiles[5],
                      f.deepestSlump.percentiles[6], f.deepestSlump.mean));
    }
    t.text(
        format("\nLeft out: each spin's tails of at most %.0e at either end, %.1e of the "
               "chance of\nthe end points and %.1e of the jackpots in all.\n",
               DroppedTail, d.dropped, d.droppedJackpots));
    if (wallSeconds != nullptr) t.text(format("\nWall time: %.3f s\n", *wallSeconds));
    return t.str();
}

namespace {

Json percentilesJson(const std::array<std::int64_t, Percentiles.size()>& values) {
    Json p;
    for (std::size_t i = 0; i < Percentiles.size(); ++i) {
        p["p" + std::to_string(Percentiles[i])] = values[i];
    }
    return p;
}

Json exactObject(const ExactDay& d) {
    Json o;
    o["spins"] = d.spins;
    o["mean"] = jsonReal(d.mean);
    o["sd"] = jsonReal(d.sd);
    o["percentiles"] = percentilesJson(d.percentiles);
    o["p_ahead"] = jsonReal(d.ahead);
    o["p_level"] = jsonReal(d.level);
    o["p_behind"] = jsonReal(d.behind);
    // The same thresholds as the text's rows. `points` is stored positive and serves both sides,
    // the lower one negated.
    Json& beyond = o["beyond"] = Json::array();
    for (const std::int64_t x : roundThresholds(d.sd)) {
        Json b;
        b["points"] = x;
        b["at_least_plus"] = jsonReal(d.atLeast(x));
        b["at_most_minus"] = jsonReal(d.atMost(-x));
        beyond.push_back(b);
    }
    o["expectation"] = jsonReal(d.expectation);
    // `j` and `chances` refer into `o`, so they are filled completely before `o` gets its next
    // key.
    Json& j = o["jackpots"];
    j["mean"] = jsonReal(d.jackpotMean);
    Json& chances = j["chances"] = Json::array();
    // Nothing is left out, not even zeros at the start, so the position in the array is the number
    // of jackpots.
    for (const double p : d.jackpots) chances.push_back(jsonReal(p));
    o["longest_dry_run"]["mean"] = jsonReal(d.longestDryRunMean);
    o["longest_dry_run"]["percentiles"] = percentilesJson(d.longestDryRun);
    o["kakuhen_at_end"] = jsonReal(d.kakuhenAtEnd);
    o["dropped_tail"] = DroppedTail;
    o["dropped"] = jsonReal(d.dropped);
    o["dropped_jackpots"] = jsonReal(d.droppedJackpots);
    return o;
}

}  // namespace

std::string exactJson(const ExactDay& d, const SampledDays* sampled, const double* wallSeconds) {
    if (sampled != nullptr) {
        Json o = sessionsObject(sampled->figures, sampled->info);
        o["exact"] = exactObject(d);
        // The median's z stays 0 when the chance below the sampled median is at most a half and
        // the chance at or below it at least a half, say 0.48 and 0.52. With 0.45 and 0.49 over
        // 10,000 days it is (0.49 - 0.5) / 0.005 = -2.
        const SampledAgainstExact c = compareSampled(d, sampled->figures);
        o["sampled_against_exact"]["ahead_z"] = jsonReal(c.aheadZ);
        o["sampled_against_exact"]["median_z"] = jsonReal(c.medianZ);
        addSessionsTiming(o, sampled->figures, wallSeconds);
        return o.dump(2) + "\n";
    }
    Json o;
    o["exact"] = exactObject(d);
    if (wallSeconds != nullptr) o["wall_seconds"] = jsonReal(*wallSeconds);
    return o.dump(2) + "\n";
}

std::string exactSvg(const ExactDay& d, const SampledDays* sampled) {
    HistogramPlot plot;
    if (sampled != nullptr) {
        plot = sessionsPlot(sampled->results, sampled->figures,
                            std::to_string(sampled->figures.sessions) + " sessions, seed " +
                                std::to_string(sampled->info.seed));
    } else {
        // Bins over all but the outermost ten-thousandth at each end.
        std::size_t a = 0, b = d.endPoints.size();
        // Cells go while their sum stays under 1e-4: of 4e-5, 5e-5 and 3e-5 the first two are cut
        // and the third stays. At least one cell is always kept.
        double tail = 0;
        while (a + 1 < b && tail + d.endPoints[a] < 1e-4) tail += d.endPoints[a++];
        // The upper end gets an allowance of its own.
        tail = 0;
        while (b - 1 > a && tail + d.endPoints[b - 1] < 1e-4) tail += d.endPoints[--b];
        const double lo = static_cast<double>(d.lowest + static_cast<std::int64_t>(a));
        const double hi = static_cast<double>(d.lowest + static_cast<std::int64_t>(b) - 1);
        // The floor of 1 keeps a day with a single possible end from asking for a step over an
        // empty range.
        plot.width = niceStep(std::max(1.0, hi - lo), 60);
        // Rounding down to a multiple of the width puts 0 on a bin edge. With lo = -2300, hi =
        // 2600 and a width of 500, bins start at -2500 and there are 11, the last from 2500.
        plot.from = std::floor(lo / plot.width) * plot.width;
        plot.line.assign(static_cast<std::size_t>(std::floor((hi - plot.from) / plot.width)) + 1,
                         0);
        plot.title = "the exact chance of each end of a " +
                     axisLabel(static_cast<double>(d.spins)) + "-spin day";
        plot.subtitle = format("from a fresh machine \u00b7 mean %.1f \u00b7 ahead %.1f %%", d.mean,
                               100 * d.ahead);
        plot.markers = {{0, "#3c4a42", "", "0"}, {d.mean, "#f08c00", "5 3", "mean"}};
        plot.yLabel = "chance per bin";
    }
    // The exact chance over the plot's bins: the sessions' histogram or the bins above.
    const std::size_t bins = std::max(plot.bars.size(), plot.line.size());
    // Clears whatever the line held; up to here its length mattered only for the number of bins.
    plot.line.assign(bins, 0);
    for (std::size_t i = 0; i < d.endPoints.size(); ++i) {
        const double v = static_cast<double>(d.lowest + static_cast<std::int64_t>(i));
        // floor, not a cast, because a cast rounds towards zero: with bins from -2500 and a width
        // of 500, -2501 must give bin -1 and be skipped, not land in bin 0. End points outside the
        // bins are missing from the line.
        const double bin = std::floor((v - plot.from) / plot.width);
        if (bin >= 0 && bin < static_cast<double>(bins)) {
            plot.line[static_cast<std::size_t>(bin)] += d.endPoints[i];
        }
    }
    return histogramSvg(plot);
}

}  // namespace forest::sim
