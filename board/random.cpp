/*
 * Supplies seeds and uniform reals, generated or scripted.
 */
#include "board/random.h"

namespace forest {

namespace {
std::uint64_t entropySeed() {
    std::random_device device;
    // random_device yields 32 bits a call, so two calls fill the seed.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}
}  // namespace

// Each mixing step is reversible modulo 2^64, so different sums give different seeds.
std::uint64_t streamSeed(std::uint64_t seed, unsigned stream) {
    std::uint64_t z = seed + stream + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

SeededRandom::SeededRandom() : engine_(entropySeed()) {}

double SeededRandom::uniform() {
    // 53 random bits: every value is exact and strictly below 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

double ScriptedRandom::uniform() {
    // Checked first, so a failed draw leaves the position unchanged.
    if (next_ >= values_.size()) throw DrawsExhausted("the scripted draws ran out");
    return values_[next_++];
}

}  // namespace forest
