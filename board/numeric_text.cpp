/*
 * Reads and writes integers and reals as text. Integer reading is lenient, stopping at the first
 * non-digit, and clamps at the 64-bit limits as the addition does. Reading a double is strict:
 * from_chars or, without it, a syntax check ahead of strtod.
 */
#include "board/numeric_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace forest {

std::int64_t readNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so that the 64-bit minimum is reachable.
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t acc = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (saturated) continue;
        // Tested before multiplying, since signed overflow is undefined: at acc
        // -922337203685477580 a digit 8 lands exactly on the minimum, while a 9 saturates.
        if (acc < (lowest + digit) / 10) {
            saturated = true;
            acc = lowest;
            continue;
        }
        acc = acc * 10 - digit;
    }
    if (negative) return acc;
    // The minimum has no positive counterpart, so negating it would overflow.
    if (acc == lowest) return std::numeric_limits<std::int64_t>::max();
    return -acc;
}

bool parseDouble(std::string_view text, double& v) {
    // The browser build's standard library has no floating-point from_chars yet: there the
    // characters are checked here and strtod, correctly rounded too, converts them.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // from_chars also accepts inf, nan and a mere numeric prefix; these tests turn them away.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(v);
#else
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits count on both sides of the point: .5 and 5. pass, a lone point does not.
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    if (i != text.size()) return false;
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    v = std::strtod(copy.c_str(), nullptr);
    return std::isfinite(v);
#endif
}

std::string writeNumber(std::int64_t value) {
    return std::to_string(value);
}

std::int64_t addSaturating(std::int64_t v, std::int64_t d) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(v, d, &r)) {
        // Overflow needs both operands of one sign, so d alone tells which limit was passed.
        return d > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    return r;
}

}  // namespace forest
