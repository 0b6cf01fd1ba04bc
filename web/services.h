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
    bool quiet = false;  // cues are not started while set
    // Silences every cue (End).
    static void stopAll();
};

// Opens the address in a new tab.
class WebShell final : public Shell {
  public:
    void open(std::string_view address) override;
};

}  // namespace forest::web
