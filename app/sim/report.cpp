/*
 * Turns the tally of a run into a text report or a JSON report, setting measured figures against
 * exact ones. Both reports draw on the same helpers: proportions() builds rows of counts, trials
 * and exact odds, chiFigure() tests the groups whose rows partition their trials, and
 * pointsFigure() and chainFigure() add intervals for points and chains. Nothing is kept between
 * calls; these helpers work from the Tally afresh. A run may stop early or be too short for a
 * figure, so counts are tested before they divide. The text then drops the figure or prints zero
 * or a dash, while the JSON keeps its keys with null or 0.
 */
#include "app/sim/report.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <numeric>

#include "app/sim/stats.h"

namespace forest::sim {

namespace {

// Declared apart from its definition to carry the attribute, which lets the compiler check the
// arguments against the format string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    char buf[512];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had, or a negative value on error. The
    // clamp turns an error into an empty string and cuts longer text at 511 bytes, so text of open
    // length is better appended with + than passed through here.
    return std::string(buf, static_cast<std::size_t>(std::clamp(n, 0, int{sizeof buf} - 1)));
}

std::string u64(std::uint64_t v) {
    return format("%" PRIu64, v);
}
std::string i64(std::int64_t v) {
    return format("%" PRId64, v);
}

// Columns a text takes on a terminal: the panel's captions are all full-width.
int displayWidth(std::string_view s) {
    // Counts UTF-8 lead bytes: ASCII takes one column, a lead byte from 0xC0 up takes two, and
    // continuation bytes (0x80 to 0xBF) take none. A three-byte character thus adds 2, not 3.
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

// Pads by displayWidth because printf's %-14s counts bytes and would misalign full-width captions.
// Text already at or over the width is returned whole, never cut.
std::string padRight(std::string s, int width) {
    const int w = displayWidth(s);
    if (w < width) s.append(static_cast<std::size_t>(width - w), ' ');
    return s;
}

std::string padLeft(const std::string& s, int width) {
    const int w = displayWidth(s);
    return w < width ? std::string(static_cast<std::size_t>(width - w), ' ') + s : s;
}

// Hours, minutes and seconds, with the hours left to grow past 24 and part seconds dropped:
// 3723900 ms is 3723 s and gives 1:02:03.
std::string clock(std::uint64_t ms) {
    const std::uint64_t s = ms / 1000;
    return format("%" PRIu64 ":%02" PRIu64 ":%02" PRIu64, s / 3600, s / 60 % 60, s % 60);
}

// Panel rows as the board lays them out: description label, counter label.
constexpr int PanelLeft[6][2] = {{20, 21}, {0, 10}, {7, 11}, {8, 12}, {22, 23}, {9, 13}};
constexpr int PanelRight[6][2] = {{1, 14}, {2, 15}, {3, 16}, {4, 17}, {5, 18}, {6, 19}};

// Indexed by mode like modeSpins and the other per-mode arrays of the Tally. The JSON report uses
// these words as keys too, so renaming one changes its format.
const char* const ModeNames[ModeCount] = {"normal", "kakuhen"};

// The denominator for both shares of the jackpot results. Counter 12 is also the numerator of the
// kakuhen share, so that share cannot pass 1.
std::uint64_t jackpotsSettled(const Tally& t) {
    return static_cast<std::uint64_t>(t.panelNumber[12] + t.panelNumber[13]);
}

// Points per 1000 spins with a batch-means interval: consecutive 1000-spin blocks are
// grouped into about 30 batches, long enough that the mode chain forgets between them.
struct PointsFigure {
    // All figures are per 1000 spins. `exact` is the expectation for a run of this length,
    // `stationary` the long-run value; `batches` stays 0 when there is no interval, and both
    // reports test it before they read `interval`.
    double measured = 0;
    double exact = 0;
    double stationary = ModeChain::stationaryPointsPerSpin * 1000;
    std::size_t batches = 0;
    std::uint64_t batchSpins = 0;
    Interval interval;
};

PointsFigure pointsFigure(const Tally& t) {
    PointsFigure p;
    if (t.spinsEnded > 0) {
        p.measured =
            static_cast<double>(t.panelNumber[21]) * 1000 / static_cast<double>(t.spinsEnded);
        double expected = 0;
        // Expectations are added job by job, not taken once for the total, because the expectation
        // depends on the starting mode and each entry of jobSpins is a stretch with its own start.
        for (const std::uint64_t n : t.jobSpins) expected += ModeChain::expectedPoints(n);
        p.exact = expected * 1000 / static_cast<double>(t.spinsEnded);
    }
    const std::size_t blocks = t.blockPoints.size();
    // With fewer than 10 blocks the spread between batches says too little, so only the plain
    // figures are returned and `batches` remains 0.
    if (blocks < 10) return p;
    // Integer division keeps the batch count between 10 and 59. With 100 blocks, per is 3 and
    // there are 33 batches, the last block being left out; with 59 blocks, per is 1 and each block
    // is its own batch.
    const std::size_t per = std::max<std::size_t>(1, blocks / 30);
    p.batches = blocks / per;
    p.batchSpins = per * BlockSpins;
    std::vector<double> means;
    for (std::size_t b = 0; b < p.batches; ++b) {
        double sum = 0;
        for (std::size_t i = b * per; i < (b + 1) * per; ++i) {
            sum += static_cast<double>(t.blockPoints[i]);
        }
        means.push_back(sum / static_cast<double>(per));  // per 1000 spins
    }
    const double mean =
        std::accumulate(means.begin(), means.end(), 0.0) / static_cast<double>(p.batches);
    double ss = 0;
    for (const double m : means) ss += (m - mean) * (m - mean);
    // Standard error of the mean of the batches: the sample variance, over batches - 1, divided by
    // the number of batches. The check for 10 blocks above also keeps batches - 1 from being 0.
    const double se =
        std::sqrt(ss / static_cast<double>(p.batches - 1) / static_cast<double>(p.batches));
    const double half = tQuantile975(static_cast<int>(p.batches) - 1) * se;
    // Centred on the figure over all ended spins, not on the mean of the batches, which misses the
    // blocks left over. The batches supply only the width.
    p.interval = {p.measured - half, p.measured + half};
    return p;
}

struct ChainFigure {
    std::uint64_t count = 0;
    double mean = 0;
    Interval interval;
    std::vector<std::uint64_t> lengths;  // lengths[i]: chains of i + 1 jackpots
};
// The chance that a jackpot is followed by another in the same chain. It is the same 17/35 as the
// exact kakuhen share in proportions(), so the two must change together.
constexpr double ChainContinues = 17.0 / 35.0;
// The mean of a geometric length, 1 / (1 - 17/35) = 35/18. It is written out by itself, and
// textReport also prints the fraction as text, so neither follows a change to ChainContinues.
constexpr double ExactChainMean = 35.0 / 18.0;

// Gathers mean, interval and histogram in one pass over the finished chains. For lengths 1, 1 and
// 4 the sum is 6 and the sum of squares 18, so the mean is 2, the variance (18 - 36 / 3) / 2 = 3
// and the half width 1.96; `lengths` becomes 2, 0, 0, 1.
ChainFigure chainFigure(const Tally& t) {
    ChainFigure c;
    c.count = t.chains.size();
    if (c.count == 0) return c;
    double sum = 0, sq = 0;
    for (const std::uint32_t len : t.chains) {
        sum += len;
        sq += static_cast<double>(len) * len;
        // Grown only as far as the longest chain so far, with new entries at 0. A chain counts at
        // least one jackpot; a length of 0 would have no slot at len - 1.
        if (c.lengths.size() < len) c.lengths.resize(len);
        ++c.lengths[len - 1];
    }
    const double n = static_cast<double>(c.count);
    c.mean = sum / n;
    // The sample variance divides by n - 1, so a single chain has a mean but no interval. Both
    // reports repeat this test before they print the bounds.
    if (c.count > 1) {
        const double var = (sq - sum * sum / n) / (n - 1);
        const double half = 1.959963984540054 * std::sqrt(var / n);
        c.interval = {c.mean - half, c.mean + half};
    }
    return c;
}

// Geometric share: length - 1 continuations, then one stop. Length 1 gives 18/35 = 0.5143 and
// length 2 gives 17/35 * 18/35 = 0.2498. The length must be at least 1.
double chainLengthShare(std::size_t length) {
    return std::pow(ChainContinues, static_cast<double>(length - 1)) * (1 - ChainContinues);
}

std::string runLine(const Tally& t, const RunInfo& info) {
    std::string s = format("Forest Spring simulator: %" PRIu64 " spins", info.spins);
    // The seed decides which source is named: without one, the draws are taken to come from
    // drawsFile.
    if (info.seed) {
        s += format(", seed %" PRIu64, *info.seed);
    } else {
        s += ", draws from " + info.drawsFile;
    }
    s += format(", %u job%s", info.jobs, info.jobs == 1 ? "" : "s");
    s += info.sleepIdlePolls ? "" : ", idle polls awake";
    s += "\n";
    // An empty `stopped` means the run was played to its end; otherwise it holds the reason.
    // jsonReport derives "complete" from the same test.
    if (t.stopped.empty()) {
        s += format("All %" PRIu64 " spins played to their end in virtual time.\n", t.spinsEnded);
    } else {
        s += format("STOPPED EARLY: %s after %" PRIu64 " draws; %" PRIu64 " spins started, %" PRIu64
                    " ended. Figures so far:\n",
                    t.stopped.c_str(), t.draws, t.spins, t.spinsEnded);
    }
    return s;
}

std::string jsonString(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            // The cast matters where char is signed: the bytes of a UTF-8 caption would be
            // negative there, fall below 0x20 and be escaped one by one.
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += format("\\u%04x", static_cast<unsigned>(c));
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string jsonNumber(double v) {
    // JSON has no way to write infinity or NaN, and printf's "inf" or "nan" would make the whole
    // report unreadable to a parser.
    if (!std::isfinite(v)) return "null";
    return format("%.10g", v);
}

}  // namespace

// The standard error comes from the exact share, not the measured one, so it stays above 0 even
// when the count is 0. A measured 0.1333 against 1/9 over 900 trials gives 0.0222 / 0.0105 = 2.12.
// Trials must not be 0; both reports check that first.
double Proportion::z() const {
    return (measured() - exact) / std::sqrt(exact * (1 - exact) / static_cast<double>(trials));
}

// Builds the rows in the order the reports print them. The third field of a group says whether its
// rows are exclusive outcomes of the same trials with exact shares adding up to 1; only such a
// group gets a chi-squared test. Row keys go into one flat JSON object, so they must differ across
// all groups, not just within one.
std::vector<ShareGroup> proportions(const Tally& t) {
    std::vector<ShareGroup> groups;
    const auto rate = [](std::string key, std::string label, std::uint64_t k, std::uint64_t n,
                         double exact, std::string fraction) {
        return Proportion{std::move(key), std::move(label), k, n, exact, std::move(fraction)};
    };
    // Index 0 is normal mode and index 1 kakuhen mode in all three arrays.
    const auto& s = t.modeSpins;
    const auto& r = t.modeReaches;
    const auto& j = t.modeJackpots;
    groups.push_back(
        {"reach_per_spin",
         "Reach per spin",
         false,
         {rate("reach_per_spin_normal", "normal mode", r[0], s[0], 25.0 / 168, "25/168"),
          rate("reach_per_spin_kakuhen", "kakuhen mode", r[1], s[1], 17.0 / 56, "17/56")}});
    groups.push_back(
        {"jackpot_given_reach",
         "Jackpot given reach",
         false,
         {rate("jackpot_given_reach_normal", "normal mode", j[0], r[0], 1.0 / 9, "1/9"),
          rate("jackpot_given_reach_kakuhen", "kakuhen mode", j[1], r[1], 1.0 / 3, "1/3")}});
    // These odds are the products of the two groups above: 25/168 * 1/9 = 25/1512 and 17/56 * 1/3
    // = 17/168. A change to either factor has to be carried over here, in the number and in the
    // fraction text.
    groups.push_back(
        {"jackpot_per_spin",
         "Jackpot per spin",
         false,
         {rate("jackpot_per_spin_normal", "normal mode", j[0], s[0], 25.0 / 1512, "25/1512"),
          rate("jackpot_per_spin_kakuhen", "kakuhen mode", j[1], s[1], 17.0 / 168, "17/168")}});
    const std::uint64_t settled = jackpotsSettled(t);
    // Not multinomial although both rows share their trials: the two shares add up to 34/70 + 9/70
    // = 43/70, so they do not cover the outcomes.
    groups.push_back(
        {"jackpot_results",
         "Jackpot results (settled jackpots)",
         false,
         {rate("kakuhen_share", "kakuhen share", static_cast<std::uint64_t>(t.panelNumber[12]),
               settled, 17.0 / 35, "17/35"),
          rate("re_lottery_share", "re-lottery share",
               static_cast<std::uint64_t>(t.panelNumber[23]), settled, 9.0 / 70, "9/70")}});

    // Trials are the presentations counted, not modeJackpots, so the six counts add up to the
    // trials even if a run stops between a jackpot's draw and its presentation. The exact shares
    // add up too: 2 + 1 + 4 + 2 + 8 + 3 = 20.
    const std::uint64_t jackpots =
        std::accumulate(t.jackpotShows.begin(), t.jackpotShows.end(), std::uint64_t{0});
    const auto& js = t.jackpotShows;
    groups.push_back(
        {"jackpot_presentations",
         "Presentations of jackpots",
         true,
         {rate("jackpot_show_normal", "normal", js[0], jackpots, 2.0 / 20, "2/20"),
          rate("jackpot_show_stop_and_revive", "stop-and-revive", js[1], jackpots, 1.0 / 20,
               "1/20"),
          rate("jackpot_show_super", "super", js[2], jackpots, 4.0 / 20, "4/20"),
          rate("jackpot_show_near_miss_revive", "near-miss-revive", js[3], jackpots, 2.0 / 20,
               "2/20"),
          rate("jackpot_show_group_super", "group super", js[4], jackpots, 8.0 / 20, "8/20"),
          rate("jackpot_show_group_near_miss", "group near-miss", js[5], jackpots, 3.0 / 20,
               "3/20")}});
    const std::uint64_t misses =
        std::accumulate(t.missShows.begin(), t.missShows.end(), std::uint64_t{0});
    const auto& ms = t.missShows;
    groups.push_back({"miss_presentations",
                      "Presentations of misses",
                      true,
                      {rate("miss_show_normal", "normal", ms[0], misses, 13.0 / 20, "13/20"),
                       rate("miss_show_super", "super", ms[1], misses, 5.0 / 20, "5/20"),
                       rate("miss_show_group", "group", ms[2], misses, 2.0 / 20, "2/20")}});
    // Rows run from index 2 down to 0, so group notice comes first. The trials are the
    // presentations again, which makes the rows a partition only as long as each presented jackpot
    // is counted under one notice, "none" included.
    const auto& jn = t.jackpotNotices;
    groups.push_back(
        {"jackpot_notices",
         "Notices with jackpots",
         true,
         {rate("jackpot_notice_group", "group notice", jn[2], jackpots, 11.0 / 20, "11/20"),
          rate("jackpot_notice_ion", "ion notice", jn[1], jackpots, 7.0 / 20, "7/20"),
          rate("jackpot_notice_none", "none", jn[0], jackpots, 2.0 / 20, "2/20")}});
    const auto& mn = t.missNotices;
    // The shares add up to 1 over a common denominator: 6/60 + 28/60 + 26/60.
    groups.push_back({"miss_notices",
                      "Notices with misses",
                      true,
                      {rate("miss_notice_group", "group notice", mn[2], misses, 2.0 / 20, "2/20"),
                       rate("miss_notice_ion", "ion notice", mn[1], misses, 28.0 / 60, "28/60"),
                       rate("miss_notice_none", "none", mn[0], misses, 26.0 / 60, "26/60")}});
    return groups;
}

namespace {
struct ChiFigure {
    double statistic = 0;
    int df = 0;
    double p = 1;
};

// Tests all rows of a group together against their exact shares. It is meant for multinomial
// groups with trials above 0, which both callers check beforehand.
ChiFigure chiFigure(const ShareGroup& g) {
    std::vector<std::uint64_t> observed;
    std::vector<double> shares;
    for (const Proportion& p : g.rows) {
        observed.push_back(p.count);
        shares.push_back(p.exact);
    }
    ChiFigure c;
    c.statistic = chiSquared(observed, shares);
    // One degree of freedom fewer than there are rows, since the counts add up to the trials and
    // the last one follows from the others: six presentations give 5.
    c.df = static_cast<int>(g.rows.size()) - 1;
    c.p = chiSquaredTail(c.statistic, c.df);
    return c;
}
}  // namespace

std::string textReport(const Tally& t, const RunInfo& info, const Timing* timing) {
    std::string out = runLine(t, info);

    out += "\nStatistics panel\n";
    // Each line joins one pair from the left column and one from the right; in a pair the first
    // index picks the caption and the second the counter.
    for (int row = 0; row < 6; ++row) {
        out += "  " + padRight(t.panelText[PanelLeft[row][0]], 14) +
               padLeft(i64(t.panelNumber[PanelLeft[row][1]]), 10) + "      " +
               padRight(t.panelText[PanelRight[row][0]], 18) +
               padLeft(i64(t.panelNumber[PanelRight[row][1]]), 10) + "\n";
    }

    out +=
        "\nSpins by mode (the mode at the spin's Timer8; a spin's time runs from the\n"
        "enabling of its Timer8 to the next one)\n";
    out += "                     spins    share    reaches   jackpots   virtual time     s/spin\n";
    for (int m = 0; m < ModeCount; ++m) {
        const double share =
            t.spins ? 100.0 * static_cast<double>(t.modeSpins[m]) / static_cast<double>(t.spins)
                    : 0;
        // Milliseconds to seconds, then per spin of this mode. The test guards a run that never
        // entered kakuhen mode, where the divisor would be 0.
        const double perSpin = t.modeSpins[m] ? static_cast<double>(t.modeMillis[m]) / 1000 /
                                                    static_cast<double>(t.modeSpins[m])
                                              : 0;
        out += format("  %-13s %11" PRIu64 " %7.2f %% %10" PRIu64 " %10" PRIu64 " %14s %10.3f\n",
                      (std::string(ModeNames[m]) + " mode").c_str(), t.modeSpins[m], share,
                      t.modeReaches[m], t.modeJackpots[m], clock(t.modeMillis[m]).c_str(), perSpin);
    }
    // Divides by ended spins, while the rows above divide by the spins counted for their mode. In
    // a run that stopped in mid-spin the two bases can differ.
    const double allPerSpin = t.spinsEnded ? static_cast<double>(t.virtualMillis) / 1000 /
                                                 static_cast<double>(t.spinsEnded)
                                           : 0;
    out += format("  %-13s %11" PRIu64 " %9s %10" PRIu64 " %10" PRIu64 " %14s %10.3f\n", "all",
                  t.spins, "", t.modeReaches[0] + t.modeReaches[1],
                  t.modeJackpots[0] + t.modeJackpots[1],
                  clock(static_cast<std::uint64_t>(t.virtualMillis)).c_str(), allPerSpin);

    out +=
        "\nMeasured against exact values; 95 % Wilson score intervals; 'ok' when the exact\n"
        "value lies inside. z: distance in standard errors of the exact odds.\n";
    out +=
        "                          count      trials   measured   95 % interval          "
        "exact              z\n";
    for (const ShareGroup& g : proportions(t)) {
        out += g.title + "\n";
        for (const Proportion& p : g.rows) {
            out += format("  %-18s %11" PRIu64 " %11" PRIu64, p.label.c_str(), p.count, p.trials);
            // The interval, the measured share and z all divide by the trials, so a row without
            // trials shows dashes and its exact value only.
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
        // The rows of a multinomial group share their trials, so looking at the first one is
        // enough.
        if (g.multinomial && !g.rows.empty() && g.rows[0].trials > 0) {
            const ChiFigure c = chiFigure(g);
            out += format("  chi-squared %.3f on %d df, p = %.4f\n", c.statistic, c.df, c.p);
        }
    }

    const PointsFigure pf = pointsFigure(t);
    out += "\nPoints per 1000 spins\n";
    out += format("  measured %.2f", pf.measured);
    if (pf.batches > 0) {
        // Compared with the expectation for this run, which allows for the start in normal mode,
        // and not with the long-run figure printed after it.
        const bool inside = pf.interval.low <= pf.exact && pf.exact <= pf.interval.high;
        out += format(", 95 %% interval %.2f to %.2f (batch means: %zu batches of %" PRIu64
                      " spins, Student's t)   %s",
                      pf.interval.low, pf.interval.high, pf.batches, pf.batchSpins,
                      inside ? "ok" : "OUT");
    }
    // The long-run value comes from ModeChain, but the fraction beside it is plain text: 1741/2244
    // * 1000 = 775.85. If the odds change, the text has to be edited by hand.
    out += format(
        "\n  exact expectation %.2f for this run (from normal mode at the start; "
        "long-run %.2f = 1741/2244 per spin)\n",
        pf.exact, pf.stationary);

    out += format("\nLongest dry run: %" PRIu64 " spins in a row without a jackpot\n",
                  t.longestDryRun);

    const ChainFigure cf = chainFigure(t);
    out +=
        "\nJackpot chains (a jackpot won in normal mode and the jackpots that follow it in\n"
        "kakuhen mode)\n";
    out += format("  %" PRIu64 " chains, mean length %.4f", cf.count, cf.mean);
    if (cf.count > 1)
        out += format(" (95 %% interval %.4f to %.4f)", cf.interval.low, cf.interval.high);
    out += format(", exact 35/18 = %.4f", ExactChainMean);
    // Open chains have no final length yet; they are in neither the count nor the mean, so they
    // are reported apart.
    if (t.openChains > 0)
        out += format("; %" PRIu64 " still in kakuhen mode at the end, not counted", t.openChains);
    out += "\n";
    if (cf.count > 0) {
        std::string lens = "  length  ", counts = "  chains  ", shares = "  share   ",
                    exact = "  exact   ";
        // At most ten columns: lengths 1 to 9, then one for 10 and more. With no chain longer than
        // 6, only six columns appear.
        const std::size_t shown = std::min<std::size_t>(cf.lengths.size(), 10);
        for (std::size_t i = 0; i < shown; ++i) {
            std::uint64_t n = cf.lengths[i];
            double e = chainLengthShare(i + 1);
            // n already holds the chains of length 10; the loop adds the longer ones. The exact
            // share becomes that of the whole tail, nine continuations in a row: (17/35)^9 =
            // 0.0015.
            if (i == 9) {
                for (std::size_t k = 10; k < cf.lengths.size(); ++k) n += cf.lengths[k];
                e = std::pow(ChainContinues, 9.0);
            }
            // The string made by u64() lives until the end of the full statement, so its c_str()
            // is still valid while format copies it.
            lens += format("%9s", i == 9 ? ">=10" : u64(i + 1).c_str());
            counts += format("%9" PRIu64, n);
            shares += format("%9.4f", static_cast<double>(n) / static_cast<double>(cf.count));
            exact += format("%9.4f", e);
        }
        out += lens + "\n" + counts + "\n" + shares + "\n" + exact + "\n";
    }

    out += format(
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

    // Without timing the report depends only on the tally and the run info, so equal inputs give
    // equal text.
    if (timing != nullptr) {
        const double wall = timing->wallSeconds;
        // A wall time of 0 gives rates of 0 instead of a division by zero. The speed-up is virtual
        // seconds over wall seconds: 3600 virtual seconds played in 0.5 s is 7200x.
        const double rate = wall > 0 ? static_cast<double>(t.spinsEnded) / wall : 0;
        out += format(
            "Wall time: %.3f s, %.0f spins/s (%.0f per job), speed-up over real time %.0fx\n", wall,
            rate, rate / info.jobs,
            wall > 0 ? static_cast<double>(t.virtualMillis) / 1000 / wall : 0);
    }
    return out;
}

// Builds the object as text, field by field. Nested objects and lists are put together in their
// own strings first and then handed to field() whole.
std::string jsonReport(const Tally& t, const RunInfo& info, const Timing* timing) {
    std::string o = "{\n";
    // Takes a value that is already JSON, so text must go through jsonString first. Each field
    // ends in a comma except the one marked last; exactly one may be, and it must be written last.
    const auto field = [&o](std::string_view key, const std::string& value, bool last = false) {
        o += "  " + jsonString(key) + ": " + value + (last ? "\n" : ",\n");
    };
    field("spins_asked", u64(info.spins));
    field("spins", u64(t.spins));
    field("spins_ended", u64(t.spinsEnded));
    field("complete", t.stopped.empty() ? "true" : "false");
    field("stopped", t.stopped.empty() ? "null" : jsonString(t.stopped));
    field("seed", info.seed ? u64(*info.seed) : "null");
    field("draws_file", info.drawsFile.empty() ? "null" : jsonString(info.drawsFile));
    field("draws_used", u64(t.draws));
    field("jobs", u64(info.jobs));
    field("sleep_idle_polls", info.sleepIdlePolls ? "true" : "false");

    std::string panel = "[";
    // One flat list: rows 0 to 5 are the left column and 6 to 11 the right, so row 6 reads
    // PanelRight[0]. The text report pairs the columns side by side instead.
    for (int row = 0; row < 12; ++row) {
        const int* pair = row < 6 ? PanelLeft[row] : PanelRight[row - 6];
        panel += format("%s\n    {\"caption\": %s, \"label\": \"Date1(%d)\", \"value\": %s}",
                        row == 0 ? "" : ",", jsonString(t.panelText[pair[0]]).c_str(), pair[1],
                        i64(t.panelNumber[pair[1]]).c_str());
    }
    field("panel", panel + "\n  ]");

    std::string modes = "{";
    for (int m = 0; m < ModeCount; ++m) {
        modes += format("%s\n    \"%s\": {\"spins\": %" PRIu64 ", \"virtual_ms\": %" PRIu64
                        ", \"reaches\": %" PRIu64 ", \"jackpots\": %" PRIu64 "}",
                        m == 0 ? "" : ",", ModeNames[m], t.modeSpins[m], t.modeMillis[m],
                        t.modeReaches[m], t.modeJackpots[m]);
    }
    field("modes", modes + "\n  }");
    field("virtual_ms", i64(t.virtualMillis));

    std::string props = "{";
    std::string chis = "{";
    // Kept outside the group loop because all rows land in one object: a flag reset for each group
    // would leave out the comma between groups.
    bool firstProp = true, firstChi = true;
    for (const ShareGroup& g : proportions(t)) {
        for (const Proportion& p : g.rows) {
            std::string v =
                format("{\"count\": %" PRIu64 ", \"trials\": %" PRIu64, p.count, p.trials);
            if (p.trials > 0) {
                const Interval ci = wilson95(p.count, p.trials);
                v += ", \"measured\": " + jsonNumber(p.measured()) +
                     ", \"low\": " + jsonNumber(ci.low) + ", \"high\": " + jsonNumber(ci.high) +
                     ", \"z\": " + jsonNumber(p.z()) + ", \"inside\": " +
                     (ci.low <= p.exact && p.exact <= ci.high ? "true" : "false");
            } else {
                // The same keys as in the other branch, with null, so a reader finds each key in
                // every row.
                v += ", \"measured\": null, \"low\": null, \"high\": null, \"z\": null, "
                     "\"inside\": null";
            }
            v += ", \"exact\": " + jsonNumber(p.exact) +
                 ", \"exact_fraction\": " + jsonString(p.exactFraction) + "}";
            props += (firstProp ? "\n    " : ",\n    ") + jsonString(p.key) + ": " + v;
            firstProp = false;
        }
        if (g.multinomial && !g.rows.empty() && g.rows[0].trials > 0) {
            const ChiFigure c = chiFigure(g);
            chis += (firstChi ? "\n    " : ",\n    ") + jsonString(g.key) +
                    format(": {\"statistic\": %s, \"df\": %d, \"p\": %s}",
                           jsonNumber(c.statistic).c_str(), c.df, jsonNumber(c.p).c_str());
            firstChi = false;
        }
    }
    field("proportions", props + "\n  }");
    // With no group tested, the object closes at once as {} and not with a line break.
    field("chi_squared", chis + (firstChi ? "}" : "\n  }"));

    const PointsFigure pf = pointsFigure(t);
    std::string points = "{\"measured\": " + jsonNumber(pf.measured) +
                         ", \"exact\": " + jsonNumber(pf.exact) +
                         ", \"long_run\": " + jsonNumber(pf.stationary);
    if (pf.batches > 0) {
        points +=
            ", \"low\": " + jsonNumber(pf.interval.low) +
            ", \"high\": " + jsonNumber(pf.interval.high) +
            format(", \"batches\": %zu, \"batch_spins\": %" PRIu64, pf.batches, pf.batchSpins);
    } else {
        // The keys stay when there are too few blocks for an interval; batches 0 tells why the
        // bounds are null.
        points += ", \"low\": null, \"high\": null, \"batches\": 0, \"batch_spins\": 0";
    }
    field("points_per_1000_spins", points + "}");
    field("longest_dry_run", u64(t.longestDryRun));

    const ChainFigure cf = chainFigure(t);
    // Without chains the mean is null here, where the text report prints 0.0000.
    std::string chains =
        format("{\"count\": %" PRIu64 ", \"open\": %" PRIu64 ", \"mean\": %s", cf.count,
               t.openChains, cf.count ? jsonNumber(cf.mean).c_str() : "null");
    if (cf.count > 1) {
        chains += ", \"low\": " + jsonNumber(cf.interval.low) +
                  ", \"high\": " + jsonNumber(cf.interval.high);
    } else {
        chains += ", \"low\": null, \"high\": null";
    }
    chains += ", \"exact_mean\": " + jsonNumber(ExactChainMean) + ", \"lengths\": [";
    // The full histogram, not cut at ten columns: entry i counts the chains of i + 1 jackpots,
    // with zeros for lengths that did not occur.
    for (std::size_t i = 0; i < cf.lengths.size(); ++i)
        chains += (i ? ", " : "") + u64(cf.lengths[i]);
    field("chains", chains + "]}");

    field("firings", u64(t.firings));
    field("idle_polls", u64(t.idlePolls));
    // Without timing, firings_per_spin closes the object; with it, speedup does. A field added at
    // the end must take over this role in both cases.
    const bool last = timing == nullptr;
    field(
        "firings_per_spin",
        jsonNumber(t.spinsEnded ? static_cast<double>(t.firings) / static_cast<double>(t.spinsEnded)
                                : 0),
        last);
    if (timing != nullptr) {
        const double wall = timing->wallSeconds;
        const double rate = wall > 0 ? static_cast<double>(t.spinsEnded) / wall : 0;
        field("wall_seconds", jsonNumber(wall));
        field("spins_per_second", jsonNumber(rate));
        // Relies on at least one job; dividing by 0 jobs would give a non-finite value, which
        // jsonNumber writes as null.
        field("spins_per_second_per_job", jsonNumber(rate / info.jobs));
        field("speedup",
              jsonNumber(wall > 0 ? static_cast<double>(t.virtualMillis) / 1000 / wall : 0), true);
    }
    return o + "}\n";
}

}  // namespace forest::sim
