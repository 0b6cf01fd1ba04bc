#pragma once
// Small pieces the simulator's text, JSON and SVG writers share.
#include <string>
#include <string_view>

namespace forest::sim {

// printf into a std::string (up to 511 bytes).
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A real as SVG coordinates write it: one decimal.
std::string svgNumber(double v);
// A step of 1, 2 or 5 times a power of ten that cuts `range` (> 0) into about `parts` pieces.
double niceStep(double range, int parts);
// A whole number with thousands separators and a true minus sign: "−12,500".
std::string axisLabel(double v);
// Text made safe inside an SVG element.
std::string xmlEscaped(std::string_view text);

}  // namespace forest::sim
