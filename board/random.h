#pragma once
#include <cstdint>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "board/services.h"

namespace forest {

// One 64-bit Mersenne Twister per run, seeded once: from the OS entropy, or from a given
// seed so that a run can be repeated.
class SeededRandom final : public RandomSource {
  public:
    SeededRandom();  // OS entropy
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    double uniform() override;

  private:
    std::mt19937_64 engine_;
};

// The seed of stream `stream` of a run seeded with `seed`: splitmix64 of seed + stream, so
// that neighbouring seeds and streams draw unrelated numbers. Stream 0 is the run a seed
// names in every program: the game, the simulator (its first job) and the page.
std::uint64_t streamSeed(std::uint64_t seed, unsigned stream = 0);

class DrawsExhausted : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A fixed list of reals, taken in order; running out throws DrawsExhausted.
class ScriptedRandom final : public RandomSource {
  public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
    void push(double r) { values_.push_back(r); }
    // A real that makes Draw(n) return k.
    void pushDraw(int k, int n) { push((k + 0.5) / n); }
    double uniform() override;
    std::size_t used() const { return next_; }
    std::size_t remaining() const { return values_.size() - next_; }

  private:
    std::vector<double> values_;
    std::size_t next_ = 0;
};

// Scripted draws first, then a seeded generator: a chosen opening, then ordinary play.
class OpeningRandom final : public RandomSource {
  public:
    OpeningRandom(ScriptedRandom opening, std::uint64_t seed)
        : opening_(std::move(opening)), rest_(seed) {}
    double uniform() override {
        return opening_.remaining() > 0 ? opening_.uniform() : rest_.uniform();
    }

  private:
    ScriptedRandom opening_;
    SeededRandom rest_;
};

}  // namespace forest
