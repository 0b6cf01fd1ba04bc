#include "board/random.h"

namespace forest {

namespace {
std::uint64_t entropySeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}
}  // namespace

SeededRandom::SeededRandom() : engine_(entropySeed()) {}

double SeededRandom::uniform() {
    // 53 random bits: every value is exact and strictly below 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

double ScriptedRandom::uniform() {
    if (next_ >= values_.size()) throw DrawsExhausted("the scripted draws ran out");
    return values_[next_++];
}

}  // namespace forest
