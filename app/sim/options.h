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

namespace forest::sim {

struct Options {
    std::uint64_t spins = 0;
    std::uint64_t sessions = 0;  // --sessions K: K sessions of `spins` spins each
    bool outcomeEngine = false;  // --engine outcome
    std::optional<std::uint64_t> seed;
    std::string drawsFile;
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

class DrawsFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One number in [0, 1) a line, in any form a program writes (0.25, 9.5546e-05). Throws
// DrawsFileError naming the file and line, with the line quoted safely.
std::vector<double> readDraws(std::istream& in, const std::string& name);

// A line of outside input made safe to print: control bytes and bytes that are not UTF-8
// escaped as \xNN, and cut after `limit` characters.
std::string quoteSafely(std::string_view text, std::size_t limit = 40);

}  // namespace forest::sim
