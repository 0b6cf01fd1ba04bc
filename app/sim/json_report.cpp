/*
 * Turns the tally of a finished run into one indented JSON object and returns it as text with a
 * final newline. Counts and run settings are copied in first, then come the figures computed from
 * the tally, and the wall-clock figures last. An ordered object is used, so keys print in the
 * order they are first assigned, and moving an assignment changes the output. A figure that does
 * not apply to the run is mostly kept as a null; the engine name and the wall-clock figures are
 * left out instead.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/sim/figures.h"
#include "app/sim/json_real.h"
#include "app/sim/report.h"
#include "board/panel.h"

namespace forest::sim {

namespace {

using Json = nlohmann::ordered_json;

// The value is built by the caller before the test is made, so it must be computable even when it
// will be dropped. That is why callers pass a stand-by such as 0 or value_or(0) for a figure that
// does not exist.
Json orNull(bool present, Json value) {
    return present ? std::move(value) : Json(nullptr);
}

Json proportion(const Proportion& p) {
    Json o;
    o["count"] = p.count;
    o["trials"] = p.trials;
    const bool measured = p.trials > 0;
    // With no trials there is nothing to estimate. The default interval only gives the lines below
    // something to evaluate, and orNull then turns each of them into null.
    const Interval ci = measured ? wilson95(p.count, p.trials) : Interval{};
    o["measured"] = orNull(measured, jsonReal(measured ? p.measured() : 0));
    o["low"] = orNull(measured, jsonReal(ci.low));
    o["high"] = orNull(measured, jsonReal(ci.high));
    o["z"] = orNull(measured, jsonReal(measured ? p.z() : 0));
    o["inside"] = orNull(measured, ci.low <= p.exact && p.exact <= ci.high);
    o["exact"] = jsonReal(p.exact);
    o["exact_fraction"] = p.exactFraction;
    return o;
}

}  // namespace

std::string jsonReport(const Tally& t, const RunInfo& info, const Timing* timing) {
    Json o;
    o["spins_asked"] = info.spins;
    o["spins"] = t.spins;
    o["spins_ended"] = t.spinsEnded;
    o["complete"] = t.stopped.empty();
    o["stopped"] = orNull(!t.stopped.empty(), t.stopped);
    // A seed of 0 is printed as 0; null means the draws came from a file.
    o["seed"] = orNull(info.seed.has_value(), info.seed.value_or(0));
    o["draws_file"] = orNull(!info.drawsFile.empty(), info.drawsFile);
    o["draws_used"] = t.draws;
    o["jobs"] = info.jobs;
    o["sleep_idle_polls"] = info.sleepIdlePolls;
    const bool timed = info.engine == Engine::Machine;
    // The key is written for the outcome engine alone, so a reader must take its absence as the
    // machine engine.
    if (!timed) o["engine"] = "outcome";

    Json& panelRows = o["panel"] = Json::array();
    for (const panel::Row& row : panel::Rows) {
        Json r;
        r["caption"] = t.panelText[row.description];
        r["label"] = "Date1(" + std::to_string(row.counter) + ")";
        r["value"] = t.panelNumber[row.counter];
        panelRows.push_back(std::move(r));
    }

    Json& modes = o["modes"] = Json::object();
    for (int m = 0; m < ModeCount; ++m) {
        Json& mode = modes[ModeNames[m]];
        mode["spins"] = t.modeSpins[m];
        mode["virtual_ms"] = orNull(timed, t.modeMillis[m]);
        mode["reaches"] = t.modeReaches[m];
        mode["jackpots"] = t.modeJackpots[m];
    }
    o["virtual_ms"] = orNull(timed, t.virtualMillis);

    Json& props = o["proportions"] = Json::object();
    Json& chis = o["chi_squared"] = Json::object();
    for (const ShareGroup& g : proportions(t)) {
        for (const Proportion& p : g.rows) props[p.key] = proportion(p);
        if (g.tested()) {
            const ChiFigure c = chiFigure(g);
            Json& chi = chis[g.key];
            chi["statistic"] = jsonReal(c.statistic);
            chi["df"] = c.df;
            chi["p"] = jsonReal(c.p);
        }
    }

    const PointsFigure pf = pointsFigure(t);
    Json& points = o["points_per_1000_spins"];
    points["measured"] = jsonReal(pf.measured);
    points["exact"] = jsonReal(pf.exact);
    points["long_run"] = jsonReal(pf.stationary);
    points["low"] = orNull(pf.batches > 0, jsonReal(pf.interval.low));
    points["high"] = orNull(pf.batches > 0, jsonReal(pf.interval.high));
    points["batches"] = pf.batches;
    points["batch_spins"] = pf.batchSpins;
    o["longest_dry_run"] = t.longestDryRun;

    const ChainFigure cf = chainFigure(t);
    Json& chains = o["chains"];
    chains["count"] = cf.count;
    chains["open"] = t.openChains;
    // One chain is enough for a mean, but the interval needs at least two: with a count of 1 the
    // mean is a number while low and high are null.
    chains["mean"] = orNull(cf.count > 0, jsonReal(cf.mean));
    chains["low"] = orNull(cf.count > 1, jsonReal(cf.interval.low));
    chains["high"] = orNull(cf.count > 1, jsonReal(cf.interval.high));
    chains["exact_mean"] = jsonReal(exactChainMean());
    chains["lengths"] = cf.lengths;

    o["firings"] = orNull(timed, t.firings);
    o["idle_polls"] = orNull(timed, t.idlePolls);
    o["firings_per_spin"] = orNull(
        timed,
        jsonReal(t.spinsEnded ? static_cast<double>(t.firings) / static_cast<double>(t.spinsEnded)
                              : 0));
    // Without timing these keys are absent, not null.
    if (timing != nullptr) {
        const double wall = timing->wallSeconds;
        const double rate = wall > 0 ? static_cast<double>(t.spinsEnded) / wall : 0;
        o["wall_seconds"] = jsonReal(wall);
        o["spins_per_second"] = jsonReal(rate);
        o["spins_per_second_per_job"] = jsonReal(rate / info.jobs);
        // Virtual seconds played per wall second: 3600000 virtual ms in 2 s of wall time give 3600
        // / 2 = 1800.
        o["speedup"] = orNull(
            timed, jsonReal(wall > 0 ? static_cast<double>(t.virtualMillis) / 1000 / wall : 0));
    }
    // Bytes that are not UTF-8 (a draws file's name) are replaced, not thrown at.
    return o.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace forest::sim
