#pragma once
#include <cstdint>
#include <string_view>

#include "board/random.h"

namespace forest {

// Seeded draws that never make a reach. Outside a reach every spin draws four times in a
// fixed order: left reel Draw(14), copy chance Draw(12), right reel Draw(14), middle reel
// Draw(14). The copy chance is kept off 1 and the right reel is redrawn while it equals the
// left one; nothing else is touched.
class NoReachRandom final : public RandomSource {
  public:
    explicit NoReachRandom(std::uint64_t seed) : rest_(seed) {}
    double uniform() override;

  private:
    SeededRandom rest_;
    std::uint64_t calls_ = 0;
    int left_ = 0;
};

// The opening that makes the first spin a super reach with the group notice ending in a
// jackpot on "７", with the premonition lamp armed.
ScriptedRandom superGroupOpening();
// The first spin a super reach with the ion notice, ending in a jackpot on "７", with the
// premonition lamp armed.
ScriptedRandom superIonOpening();

}  // namespace forest
