#pragma once
#include <fstream>
#include <string>
#include <vector>

#include "board/random.h"

namespace forest::test {

// The catalogue's tour: eleven spins that walk through every presentation, both notices,
// a re-lottery and kakuhen mode on and off.
inline constexpr int TourSpins = 11;

inline ScriptedRandom tourDraws() {
    std::ifstream in(FOREST_CATALOGUE_DIR "/tour.draws");
    std::vector<double> values;
    for (double v = 0; in >> v;) values.push_back(v);
    return ScriptedRandom(std::move(values));
}

}  // namespace forest::test
