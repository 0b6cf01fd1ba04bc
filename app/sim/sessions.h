#pragma once
// Session distributions: many days at the machine, each of N spins from a fresh machine in
// normal mode, and what they bring.
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/session_meter.h"
#include "app/sim/simulator.h"
#include "app/sim/stats.h"

namespace forest::sim {

struct SessionsOptions {
    std::uint64_t seed = 0;
    std::uint64_t sessions = 0;
    std::uint64_t spins = 0;  // a session
    unsigned jobs = 1;
    Engine engine = Engine::Outcome;
    std::atomic<std::uint64_t>* done = nullptr;  // sessions played, for a progress bar
};

// The seed of session k's generator: its own stream, whichever job plays it.
std::uint64_t sessionSeed(std::uint64_t seed, std::uint64_t session);

// Plays every session on `jobs` threads; result k is session k's, so the results do not
// depend on the number of jobs.
std::vector<SessionResult> runSessions(const SessionsOptions& options);

// The percentiles the reports give, in per cent.
inline constexpr std::array<int, 7> Percentiles = {1, 5, 25, 50, 75, 95, 99};

struct Spread {
    double mean = 0;
    double sd = 0;
    std::array<std::int64_t, Percentiles.size()> percentiles{};
};

struct SessionFigures {
    std::uint64_t sessions = 0;
    std::uint64_t spins = 0;
    Spread endPoints;
    std::optional<Interval> meanInterval;  // 95 %, Student's t; from 4 sessions on
    double exact = 0;                      // expected end points from a fresh machine
    double aheadShare = 0;                 // sessions that end above 0 points
    Spread deepestSlump;
    Spread longestDryRun;
    std::vector<std::uint64_t> jackpots;  // jackpots[j]: sessions with j jackpots
    double jackpotMean = 0;
};

SessionFigures sessionFigures(const std::vector<SessionResult>& results, std::uint64_t spins);

// Nearest rank: the smallest value with at least p per cent of the values at or below it.
std::int64_t percentile(const std::vector<std::int64_t>& sorted, int p);

struct SessionsInfo {
    std::uint64_t seed = 0;
    unsigned jobs = 1;
    Engine engine = Engine::Outcome;
};

std::string sessionsText(const SessionFigures& f, const SessionsInfo& info,
                         const double* wallSeconds);
std::string sessionsJson(const SessionFigures& f, const SessionsInfo& info,
                         const double* wallSeconds);
// A histogram of shares over bins of points, and a line of shares over the same bins.
struct HistogramPlot {
    std::string title, subtitle, yLabel;
    double from = 0, width = 1;  // the first bin's start and every bin's width, in points
    std::vector<double> bars, line;
    struct Marker {
        double value;
        const char* colour;
        const char* dash;
        const char* name;
    };
    std::vector<Marker> markers;
};
std::string histogramSvg(const HistogramPlot& plot);

// The end points' histogram of sessions, with the mean, the exact expectation and zero marked.
HistogramPlot sessionsPlot(const std::vector<SessionResult>& results, const SessionFigures& f,
                           const std::string& subtitle);
std::string sessionsSvg(const std::vector<SessionResult>& results, const SessionFigures& f,
                        const std::string& subtitle);

}  // namespace forest::sim
