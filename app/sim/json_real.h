#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace forest::sim {

// Reals keep ten significant digits: the reports state figures, not the last bits of a
// double. Not a number or infinite: null.
inline nlohmann::ordered_json jsonReal(double v) {
    if (!std::isfinite(v)) return nullptr;
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return std::strtod(text, nullptr);
}

}  // namespace forest::sim
