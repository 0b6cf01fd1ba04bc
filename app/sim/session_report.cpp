/*
 * Turns the figures of a sessions run into a plain-text report or a JSON object. The text is put
 * together from section builders, which return finished lines and are joined in a fixed order. The
 * JSON is made in two steps, the figures first and the timing after them, so that another report
 * can add its own keys in between. In both forms the wall-clock figures come last and are left out
 * when wallSeconds is null. Nothing is kept between calls.
 */
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/sim/exact_odds.h"
#include "app/sim/json_real.h"
#include "app/sim/report_parts.h"
#include "app/sim/session_json.h"
#include "app/sim/sessions.h"

namespace forest::sim {

namespace {

const char* engineName(Engine e) {
    // Any engine but Outcome is reported as "machine", so a further enumerator would need its own
    // case here.
    return e == Engine::Outcome ? "outcome" : "machine";
}

std::string headerSection(const SessionFigures& f, const SessionsInfo& info) {
    return format("Forest Spring simulator: %" PRIu64 " sessions of %" PRIu64
                  " spins, seed %" PRIu64
                  ", %u job%s, %s engine\n"
                  "Each session starts from a fresh machine in normal mode at 0 points, with its "
                  "own random stream.\n",
                  f.sessions, f.spins, info.seed, info.jobs, info.jobs == 1 ? "" : "s",
                  engineName(info.engine));
}

std::string percentileHeader() {
    // The blank start is as wide as percentileRow's label column, two spaces plus 15 characters,
    // so the headings stand over their values.
    std::string s = "                 ";
    // The inner format makes the heading, such as p5, and the outer one right-aligns it in nine
    // columns.
    for (const int p : Percentiles) s += format("%9s", format("p%d", p).c_str());
    return s + "\n";
}

std::string percentileRow(const char* label, const Spread& s) {
    std::string row = format("  %-15s", label);
    for (const std::int64_t v : s.percentiles) row += format("%9" PRId64, v);
    return row + "\n";
}

std::string endPointsSection(const SessionFigures& f) {
    std::string s = "\nPoints at the end of a session\n";
    s += format("  mean %.2f", f.endPoints.mean);
    if (f.meanInterval) {
        // Both ends count as inside: an interval of -120 to 80 with an exact value of 80 prints
        // "ok". A 95 % interval misses the true value in about one run in twenty, so a single
        // "OUT" does not prove an error.
        const bool inside = f.meanInterval->low <= f.exact && f.exact <= f.meanInterval->high;
        s += format(", 95 %% interval %.2f to %.2f (Student's t)   %s", f.meanInterval->low,
                    f.meanInterval->high, inside ? "ok" : "OUT");
    }
    // The line break leads here because the mean's line may end with or without the interval.
    s += format("\n  exact expectation %.2f for %" PRIu64
                " spins from a fresh machine (the mode chain, kakuhen included)\n",
                f.exact, f.spins);
    s += format("  standard deviation %.2f; sessions ahead (above 0 points) %.4f\n", f.endPoints.sd,
                f.aheadShare);
    return s;
}

std::string spreadsSection(const SessionFigures& f) {
    std::string s = "\nPercentiles over sessions (nearest rank)\n" + percentileHeader();
    s += percentileRow("end points", f.endPoints);
    s += percentileRow("deepest slump", f.deepestSlump);
    s += percentileRow("longest dry run", f.longestDryRun);
    s += format(
        "  deepest slump: largest drop of the points from a running high (the start is one);\n"
        "  longest dry run: most spins in a row without a jackpot. Means %.2f and %.2f.\n",
        f.deepestSlump.mean, f.longestDryRun.mean);
    return s;
}

std::string jackpotsSection(const SessionFigures& f) {
    std::string s = format("\nJackpots per session: mean %.3f\n", f.jackpotMean);
    constexpr std::size_t PerLine = 10;
    // Leading counts of zero are skipped: {0, 0, 3, 5} starts at 2 jackpots. Zeros further on
    // stay, so the columns run without gaps. If every count is zero, only the mean is printed.
    std::size_t first = 0;
    while (first < f.jackpots.size() && f.jackpots[first] == 0) ++first;
    // Blocks of ten start at the first count shown, not at a multiple of ten: with first = 2 and
    // 15 counts they cover 2 to 11 and 12 to 14.
    for (std::size_t from = first; from < f.jackpots.size(); from += PerLine) {
        std::string count = "  jackpots ", sessions = "  sessions ", share = "  share    ";
        for (std::size_t j = from; j < std::min(f.jackpots.size(), from + PerLine); ++j) {
            count += format("%9zu", j);
            sessions += format("%9" PRIu64, f.jackpots[j]);
            share += format("%9.4f",
                            static_cast<double>(f.jackpots[j]) / static_cast<double>(f.sessions));
        }
        s += count + "\n" + sessions + "\n" + share + "\n";
    }
    return s;
}

std::string timingSection(const SessionFigures& f, double wall, unsigned jobs) {
    // Multiplied as doubles, since the product of two 64-bit counts could wrap.
    const double spins = static_cast<double>(f.sessions) * static_cast<double>(f.spins);
    // A wall time of zero gives a rate of 0 instead of a division by zero. As an example, 1000
    // sessions of 8000 spins in 2 s on 4 jobs give 4000000 spins/s, 1000000 per job.
    const double rate = wall > 0 ? spins / wall : 0;
    return format("Wall time: %.3f s, %.0f spins/s (%.0f per job)\n", wall, rate, rate / jobs);
}

Json spreadJson(const Spread& s) {
    Json o;
    o["mean"] = jsonReal(s.mean);
    o["sd"] = jsonReal(s.sd);
    // An ordered_json object keeps its members in a vector, so a new key in `o` may move them.
    // This reference is taken after the last key is added.
    Json& p = o["percentiles"];
    for (std::size_t i = 0; i < Percentiles.size(); ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "p%d", Percentiles[i]);
        p[key] = s.percentiles[i];
    }
    return o;
}

}  // namespace

std::string sessionsText(const SessionFigures& f, const SessionsInfo& info,
                         const double* wallSeconds) {
    std::string out = headerSection(f, info);
    out += endPointsSection(f);
    out += spreadsSection(f);
    out += jackpotsSection(f);
    if (wallSeconds != nullptr) {
        out += '\n';
        out += timingSection(f, *wallSeconds, info.jobs);
    }
    return out;
}

Json sessionsObject(const SessionFigures& f, const SessionsInfo& info) {
    Json o;
    o["engine"] = engineName(info.engine);
    o["seed"] = info.seed;
    o["jobs"] = info.jobs;
    // Taken once the other top-level keys are in place; adding a key to `o` while `s` is in use
    // could leave it dangling.
    Json& s = o["sessions"];
    s["count"] = f.sessions;
    s["spins"] = f.spins;
    // `end` is good only until the next new key goes into `s`, so its own keys must all be set
    // before deepest_slump is added.
    Json& end = s["end_points"] = spreadJson(f.endPoints);
    // Without an interval both keys are still written, as null, so the object has the same shape
    // for few sessions.
    end["low"] = f.meanInterval ? jsonReal(f.meanInterval->low) : Json(nullptr);
    end["high"] = f.meanInterval ? jsonReal(f.meanInterval->high) : Json(nullptr);
    end["exact"] = jsonReal(f.exact);
    end["ahead_share"] = jsonReal(f.aheadShare);
    s["deepest_slump"] = spreadJson(f.deepestSlump);
    s["longest_dry_run"] = spreadJson(f.longestDryRun);
    s["jackpots"]["mean"] = jsonReal(f.jackpotMean);
    // The whole array goes out, leading zeros included, so that an index is the number of
    // jackpots; the text report skips those zeros.
    s["jackpots"]["sessions"] = f.jackpots;
    return o;
}

void addSessionsTiming(Json& o, const SessionFigures& f, const double* wallSeconds) {
    if (wallSeconds == nullptr) return;
    const double spins = static_cast<double>(f.sessions) * static_cast<double>(f.spins);
    o["wall_seconds"] = jsonReal(*wallSeconds);
    o["spins_per_second"] = jsonReal(*wallSeconds > 0 ? spins / *wallSeconds : 0);
}

std::string sessionsJson(const SessionFigures& f, const SessionsInfo& info,
                         const double* wallSeconds) {
    Json o = sessionsObject(f, info);
    // Called last because ordered_json writes keys in the order they were added.
    addSessionsTiming(o, f, wallSeconds);
    return o.dump(2) + "\n";
}

}  // namespace forest::sim
