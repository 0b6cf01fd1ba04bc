#include "app/sim/options.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

namespace forest::sim {

const char* const Usage =
    "usage: forest-spring-sim --spins N [--seed S | --draws FILE] [--jobs J] [--json]\n"
    "                         [--trace FILE] [--graph FILE.svg] [--no-timing]\n"
    "\n"
    "Plays N spins of the machine in virtual time and reports its statistics against the\n"
    "exact odds.\n"
    "  --spins N        spins to play (N >= 1)\n"
    "  --seed S         seed of the generator (0 .. 2^64-1); without it a seed is taken from\n"
    "                   the operating system and printed\n"
    "  --draws FILE     take the uniform reals behind every draw from FILE, one decimal\n"
    "                   number in [0, 1) a line; the run stops (exit 3) when they run out\n"
    "  --jobs J         J independent machines on J threads, N shared among them\n"
    "  --json           print the report as one JSON object\n"
    "  --trace FILE     write every event of the (first) machine to FILE\n"
    "  --graph FILE     write the slump graph of the (first) machine as SVG\n"
    "  --no-timing      leave out wall time and speed, so equal runs print equal bytes\n"
    "  --no-sleep-polls keep idle 1 ms polls firing every millisecond (slower, same run)\n";

namespace {

std::uint64_t parseUnsigned(std::string_view option, std::string_view text) {
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        throw UsageError(std::string(option) + " needs a whole number, not '" + std::string(text) +
                         "'");
    }
    return v;
}

// A plain decimal number, as from_chars reads it in fixed format. The browser build's
// standard library has no floating-point from_chars yet: there the digits are checked here
// and strtod, correctly rounded too, converts them.
bool parseFixed(std::string_view text, double& v) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    return ec == std::errc() && end == text.data() + text.size();
#else
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    bool any = false, point = false;
    for (const char c : digits) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            any = true;
        } else {
            return false;
        }
    }
    if (!any) return false;
    const std::string copy(text);
    char* end = nullptr;
    v = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && v != std::numeric_limits<double>::infinity() &&
           v != -std::numeric_limits<double>::infinity();
#endif
}

}  // namespace

Options parseOptions(std::span<const std::string_view> args) {
    Options o;
    bool spinsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view value;
        bool inlineValue = false;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const auto takeValue = [&]() -> std::string_view {
            if (inlineValue) return value;
            if (i + 1 >= args.size()) throw UsageError(std::string(arg) + " needs a value");
            return args[++i];
        };
        const auto flag = [&] {
            if (inlineValue) throw UsageError(std::string(arg) + " takes no value");
        };
        if (arg == "--spins") {
            o.spins = parseUnsigned(arg, takeValue());
            if (o.spins == 0) throw UsageError("--spins must be at least 1");
            spinsGiven = true;
        } else if (arg == "--seed") {
            o.seed = parseUnsigned(arg, takeValue());
        } else if (arg == "--draws") {
            o.drawsFile = std::string(takeValue());
            if (o.drawsFile.empty()) throw UsageError("--draws needs a file name");
        } else if (arg == "--jobs") {
            const std::uint64_t j = parseUnsigned(arg, takeValue());
            if (j < 1 || j > 256) throw UsageError("--jobs must be between 1 and 256");
            o.jobs = static_cast<unsigned>(j);
        } else if (arg == "--trace") {
            o.traceFile = std::string(takeValue());
            if (o.traceFile.empty()) throw UsageError("--trace needs a file name");
        } else if (arg == "--graph") {
            o.graphFile = std::string(takeValue());
            if (o.graphFile.empty()) throw UsageError("--graph needs a file name");
        } else if (arg == "--json") {
            flag();
            o.json = true;
        } else if (arg == "--no-timing") {
            flag();
            o.timing = false;
        } else if (arg == "--no-sleep-polls") {
            flag();
            o.sleepIdlePolls = false;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
            return o;
        } else {
            throw UsageError("unknown argument '" + std::string(args[i]) + "'");
        }
    }
    if (!spinsGiven) throw UsageError("--spins is required");
    if (o.seed && !o.drawsFile.empty()) throw UsageError("--seed and --draws exclude each other");
    if (!o.drawsFile.empty() && o.jobs > 1) {
        throw UsageError("--draws plays one machine: it cannot be shared among --jobs");
    }
    if (o.jobs > o.spins) throw UsageError("--jobs must not exceed --spins");
    return o;
}

std::vector<double> readDraws(std::istream& in, const std::string& name) {
    std::vector<double> values;
    std::string line;
    for (std::uint64_t n = 1; std::getline(in, line); ++n) {
        std::string_view text = line;
        while (!text.empty() &&
               (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) {
            text.remove_suffix(1);
        }
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        const std::string where = name + ":" + std::to_string(n) + ": ";
        double v = 0;
        if (text.empty() || !parseFixed(text, v)) {
            throw DrawsFileError(where + "'" + std::string(text) + "' is not a decimal number");
        }
        if (!(v >= 0 && v < 1)) {
            throw DrawsFileError(where + std::string(text) + " is outside [0, 1)");
        }
        values.push_back(v);
    }
    if (in.bad()) throw DrawsFileError(name + ": read error");
    return values;
}

}  // namespace forest::sim
