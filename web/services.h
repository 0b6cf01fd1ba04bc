#pragma once
#include <cstdint>
#include <string_view>

#include "board/random.h"
#include "board/services.h"

namespace forest::web {

// The cues through the page's WebAudio player: each cue has a voice of its own, so close
// stops exactly that cue and a replay restarts it.
class WebSound final : public SoundCue {
  public:
    void play(std::string_view name) override;
    void close(std::string_view name) override;
    // Silences every cue (End).
    static void stopAll();
};

// Opens the address in a new tab.
class WebShell final : public Shell {
  public:
    void open(std::string_view address) override;
};

// Scripted draws first, then a seeded generator: tests choose an opening this way.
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

}  // namespace forest::web
