#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/arguments.h"

namespace forest {

// Where a run's draws come from: a seed, a file of draws, or neither (the system's entropy).
// The simulator and the game read them alike, so a run found in one plays in the other.
struct DrawsOptions {
    std::optional<std::uint64_t> seed;  // --seed S
    std::string drawsFile;              // --draws FILE
};

// Takes the reader's current option if it is --seed or --draws; false if it is neither.
bool readDrawsOption(ArgumentReader& arg, DrawsOptions& o);
// Once every option is read. Throws UsageError.
void checkDrawsOptions(const DrawsOptions& o);

class DrawsFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One number in [0, 1) a line, in any form a program writes (0.25, 9.5546e-05). Throws
// DrawsFileError naming the file and line, with the line quoted safely.
std::vector<double> readDraws(std::istream& in, const std::string& name);
// The same from a file; one that cannot be opened throws DrawsFileError too.
std::vector<double> readDrawsFile(const std::string& path);

// A line of outside input made safe to print: control bytes and bytes that are not UTF-8
// escaped as \xNN, and cut after `limit` characters.
std::string quoteSafely(std::string_view text, std::size_t limit = 40);

}  // namespace forest
