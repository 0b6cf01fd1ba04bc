#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "app/sim/exact_odds.h"
#include "app/sim/figures.h"
#include "app/sim/report.h"
#include "board/panel.h"

namespace forest::sim {

namespace {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    char buf[512];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return std::string(buf, static_cast<std::size_t>(std::clamp(n, 0, int{sizeof buf} - 1)));
}

std::string u64(std::uint64_t v) {
    return format("%" PRIu64, v);
}
std::string i64(std::int64_t v) {
    return format("%" PRId64, v);
}

std::string jsonString(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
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
    if (!std::isfinite(v)) return "null";
    return format("%.10g", v);
}

}  // namespace

std::string jsonReport(const Tally& t, const RunInfo& info, const Timing* timing) {
    std::string o = "{\n";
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
    for (const panel::Row& row : panel::Rows) {
        panel += format("%s\n    {\"caption\": %s, \"label\": \"Date1(%d)\", \"value\": %s}",
                        panel == "[" ? "" : ",", jsonString(t.panelText[row.description]).c_str(),
                        static_cast<int>(row.counter), i64(t.panelNumber[row.counter]).c_str());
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
                v += ", \"measured\": null, \"low\": null, \"high\": null, \"z\": null, "
                     "\"inside\": null";
            }
            v += ", \"exact\": " + jsonNumber(p.exact) +
                 ", \"exact_fraction\": " + jsonString(p.exactFraction) + "}";
            props += (firstProp ? "\n    " : ",\n    ") + jsonString(p.key) + ": " + v;
            firstProp = false;
        }
        if (g.tested()) {
            const ChiFigure c = chiFigure(g);
            chis += (firstChi ? "\n    " : ",\n    ") + jsonString(g.key) +
                    format(": {\"statistic\": %s, \"df\": %d, \"p\": %s}",
                           jsonNumber(c.statistic).c_str(), c.df, jsonNumber(c.p).c_str());
            firstChi = false;
        }
    }
    field("proportions", props + "\n  }");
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
        points += ", \"low\": null, \"high\": null, \"batches\": 0, \"batch_spins\": 0";
    }
    field("points_per_1000_spins", points + "}");
    field("longest_dry_run", u64(t.longestDryRun));

    const ChainFigure cf = chainFigure(t);
    std::string chains =
        format("{\"count\": %" PRIu64 ", \"open\": %" PRIu64 ", \"mean\": %s", cf.count,
               t.openChains, cf.count ? jsonNumber(cf.mean).c_str() : "null");
    if (cf.count > 1) {
        chains += ", \"low\": " + jsonNumber(cf.interval.low) +
                  ", \"high\": " + jsonNumber(cf.interval.high);
    } else {
        chains += ", \"low\": null, \"high\": null";
    }
    chains += ", \"exact_mean\": " + jsonNumber(exactChainMean()) + ", \"lengths\": [";
    for (std::size_t i = 0; i < cf.lengths.size(); ++i)
        chains += (i ? ", " : "") + u64(cf.lengths[i]);
    field("chains", chains + "]}");

    field("firings", u64(t.firings));
    field("idle_polls", u64(t.idlePolls));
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
        field("spins_per_second_per_job", jsonNumber(rate / info.jobs));
        field("speedup",
              jsonNumber(wall > 0 ? static_cast<double>(t.virtualMillis) / 1000 / wall : 0), true);
    }
    return o + "}\n";
}

}  // namespace forest::sim
