/*
 * Turns numbers and text into the short strings that the report writers join together, and picks
 * round steps for axes. The functions keep no state and do not call one another.
 */
#include "app/sim/report_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace forest::sim {

std::string format(const char* fmt, ...) {
    char buf[512];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    // vsnprintf returns the length the whole text needs, so a cut text is clamped to the 511 bytes
    // present and a negative error code gives an empty string.
    return std::string(buf, static_cast<std::size_t>(std::clamp(n, 0, int{sizeof buf} - 1)));
}

std::string svgNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

double niceStep(double range, int parts) {
    const double raw = range / parts;
    const double p = std::pow(10, std::floor(std::log10(raw)));
    // A range of 950 in 6 parts gives raw 158.3 and p 100; 100 is too small, so the step is 200.
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * p >= raw) return m * p;
    }
    return 10 * p;
}

std::string axisLabel(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    std::string s = buf;
    // Thousands separators keep long axes readable.
    const bool negative = s[0] == '-';
    const std::string_view digits = negative ? std::string_view(s).substr(1) : std::string_view(s);
    std::string out = negative ? "\u2212" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma precedes a digit when a multiple of three digits remain: 12500 gets one at i =
        // 2.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string xmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace forest::sim
