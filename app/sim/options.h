#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace forest::sim {

struct Options {
    std::uint64_t spins = 0;
    std::optional<std::uint64_t> seed;
    std::string drawsFile;
    unsigned jobs = 1;
    bool json = false;
    std::string traceFile;
    std::string graphFile;
    bool timing = true;          // --no-timing leaves the wall-clock figures out
    bool sleepIdlePolls = true;  // --no-sleep-polls, for comparing traces
    bool help = false;
};

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

extern const char* const Usage;

// The arguments after the program name. Throws UsageError.
Options parseOptions(std::span<const std::string_view> args);

class DrawsFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One decimal number in [0, 1) a line. Throws DrawsFileError naming the file and line.
std::vector<double> readDraws(std::istream& in, const std::string& name);

}  // namespace forest::sim
