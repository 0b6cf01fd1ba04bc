#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/sim/simulator.h"

namespace forest::sim {

struct RunInfo {
    std::uint64_t spins = 0;  // spins asked for
    std::optional<std::uint64_t> seed;
    std::string drawsFile;  // empty: draws come from the seeded generator
    unsigned jobs = 1;
    bool sleepIdlePolls = true;
};

// Wall-clock figures; the only part of a report that differs between equal runs.
struct Timing {
    double wallSeconds = 0;
};

// The plain-text report. Timing lines, when given, come last.
std::string textReport(const Tally& tally, const RunInfo& info, const Timing* timing);
// The same figures as one JSON object (keys in the README).
std::string jsonReport(const Tally& tally, const RunInfo& info, const Timing* timing);

// A measured proportion against its exact value.
struct Proportion {
    std::string key;    // JSON key
    std::string label;  // report line
    std::uint64_t count = 0;
    std::uint64_t trials = 0;
    double exact = 0;
    std::string exactFraction;
    double measured() const { return static_cast<double>(count) / static_cast<double>(trials); }
    // Distance from the exact value in standard errors of a binomial with the exact odds.
    double z() const;
};

// Proportions that share one denominator; a multinomial group also gets a chi-squared test.
struct ShareGroup {
    std::string key;
    std::string title;
    bool multinomial = false;
    std::vector<Proportion> rows;
};

// Every proportion of the report, in report order.
std::vector<ShareGroup> proportions(const Tally& tally);

}  // namespace forest::sim
