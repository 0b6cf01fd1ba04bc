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
    // The outcome engine keeps no virtual time and fires no timers: its reports leave them out.
    Engine engine = Engine::Machine;
};

// Wall-clock figures; the only part of a report that differs between equal runs.
struct Timing {
    double wallSeconds = 0;
};

// The plain-text report. Timing lines, when given, come last.
std::string textReport(const Tally& tally, const RunInfo& info, const Timing* timing);
// The same figures as one JSON object (keys in the README).
std::string jsonReport(const Tally& tally, const RunInfo& info, const Timing* timing);

}  // namespace forest::sim
