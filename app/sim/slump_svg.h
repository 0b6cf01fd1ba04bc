#pragma once
#include <span>
#include <string>

#include "app/sim/simulator.h"

namespace forest::sim {

// The slump graph: points after each spin, jackpots marked, kakuhen stretches shaded.
std::string slumpSvg(std::span<const SpinPoint> spins, const std::string& subtitle);

}  // namespace forest::sim
