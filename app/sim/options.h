#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/arguments.h"
#include "app/common/draws.h"

namespace forest::sim {

// --seed and --draws as the game reads them.
struct Options : DrawsOptions {
    std::uint64_t spins = 0;
    std::uint64_t sessions = 0;  // --sessions K: K sessions of `spins` spins each
    bool exact = false;          // --exact: the day of `spins` spins worked out
    bool outcomeEngine = false;  // --engine outcome
    unsigned jobs = 1;
    bool json = false;
    std::string traceFile;
    std::string graphFile;
    std::string boardLogFile;
    bool timing = true;          // --no-timing leaves the wall-clock figures out
    bool sleepIdlePolls = true;  // --no-sleep-polls, for comparing traces
    bool help = false;
    bool version = false;
};

using forest::UsageError;

extern const char* const Usage;

// The arguments after the program name. Throws UsageError.
Options parseOptions(std::span<const std::string_view> args);

using forest::DrawsFileError;
using forest::quoteSafely;
using forest::readDraws;

}  // namespace forest::sim
