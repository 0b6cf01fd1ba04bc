#pragma once
#include <optional>

#include "controls/volume.h"

namespace forest {

// What the player controls about the sound, on top of the steps' cue commands, which go on
// whatever is set here: a muted game keeps its cues' places and sounds in step when unmuted.
class SoundControls {
  public:
    virtual ~SoundControls() = default;
    virtual bool muted() const = 0;
    virtual void setMuted(bool muted) = 0;
    // Silenced while the window is in the background, apart from the player's own mute: the
    // cues go on silently as when muted and come back where they are.
    virtual void setHushed(bool hushed) = 0;
    // 0 to 100.
    virtual int volume() const = 0;
    virtual void setVolume(int percent) = 0;
    // Upkeep after each wake-up of the event loop: stops the audio device once nothing sounds.
    // Returns in how many ms it wants to be called again, if it does.
    virtual std::optional<double> tend() = 0;
};

}  // namespace forest
