/*
 * Turns the two ways to fix a run's draws, a seed or a file of numbers, into checked values.
 * Option parsing offers each argument to readDrawsOption and calls checkDrawsOptions once at the
 * end, since the two options may come in either order. readDrawsFile opens the file and leaves the
 * lines to readDraws, which passes a rejected line through quoteSafely before putting it in the
 * error.
 */
#include "app/common/draws.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "board/numeric_text.h"

namespace forest {

// On false the reader has not moved, so the caller can match the same argument against its own
// options.
bool readDrawsOption(ArgumentReader& arg, DrawsOptions& o) {
    if (arg.name() == "--seed") {
        o.seed = arg.number(0, UINT64_MAX);
    } else if (arg.name() == "--draws") {
        o.drawsFile = arg.fileName();
    } else {
        return false;
    }
    return true;
}

void checkDrawsOptions(const DrawsOptions& o) {
    // seed is an optional, so this tests whether it was given: --seed 0 with --draws is refused
    // too.
    if (o.seed && !o.drawsFile.empty()) throw UsageError("--seed and --draws exclude each other");
}

std::vector<double> readDraws(std::istream& in, const std::string& name) {
    std::vector<double> values;
    std::string line;
    for (std::uint64_t n = 1; std::getline(in, line); ++n) {
        std::string_view text = line;
        // getline removes only the '\n', so a file with CRLF line ends still has its '\r' here.
        while (!text.empty() &&
               (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) {
            text.remove_suffix(1);
        }
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        const std::string where = name + ":" + std::to_string(n) + ": ";
        double v = 0;
        // A blank line is an error, not skipped; the newline that ends the last line adds no line
        // of its own.
        if (text.empty() || !parseDouble(text, v)) {
            throw DrawsFileError(where + "'" + quoteSafely(text) + "' is not a number");
        }
        // Written as a negation so that NaN, which fails both comparisons, is refused too.
        if (!(v >= 0 && v < 1)) {
            throw DrawsFileError(where + "'" + quoteSafely(text) + "' is outside [0, 1)");
        }
        values.push_back(v);
    }
    // The loop ends alike at the end of the file and on a failed read; bad() tells them apart.
    if (in.bad()) throw DrawsFileError(name + ": read error");
    return values;
}

std::string quoteSafely(std::string_view text, std::size_t limit) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    std::size_t shown = 0;
    std::size_t i = 0;
    const auto escape = [&](unsigned char b) {
        out += "\\x";
        out += Hex[b >> 4];
        out += Hex[b & 15];
    };
    while (i < text.size() && shown < limit) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Length of the UTF-8 sequence this byte starts, 0 if it starts none.
        const std::size_t len = b < 0x80         ? 1
                                : (b >> 5) == 6  ? 2
                                : (b >> 4) == 14 ? 3
                                : (b >> 3) == 30 ? 4
                                                 : 0;
        bool valid = len > 0 && i + len <= text.size();
        for (std::size_t k = 1; valid && k < len; ++k) {
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (valid && len == 2) valid = b >= 0xC2;  // no overlong forms
        if (valid && len == 3) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            // E0 followed by less than A0 is an overlong form; ED followed by A0 or more is a
            // surrogate.
            valid = !(b == 0xE0 && b1 < 0xA0) && !(b == 0xED && b1 >= 0xA0);
        }
        if (valid && len == 4) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            // F4 followed by 90 or more lies beyond U+10FFFF.
            valid = b <= 0xF4 && !(b == 0xF0 && b1 < 0x90) && !(b == 0xF4 && b1 >= 0x90);
        }
        if (!valid) {
            // Only this byte is given up: the next one is tried as the start of a new sequence.
            escape(b);
            ++i;
        } else if (len == 1 && (b < 0x20 || b == 0x7f || b == '\\')) {
            escape(b);
            ++i;
        } else {
            out.append(text.substr(i, len));
            i += len;
        }
        ++shown;
    }
    if (i < text.size()) out += "...";
    return out;
}

std::vector<double> readDrawsFile(const std::string& path) {
    // Cleared so that the message cannot report an older, unrelated error.
    errno = 0;
    std::ifstream in(path);
    if (!in) {
        throw DrawsFileError("cannot read " + path + ": " +
                             (errno != 0 ? std::strerror(errno) : "cannot open"));
    }
    return readDraws(in, path);
}

}  // namespace forest
