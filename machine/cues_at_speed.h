#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "board/services.h"
#include "board/timer_engine.h"

namespace forest {

// The steps' cues on their way to the player, at the player's speed. A cue sounds for its own
// length of real time whatever the speed, which is that length times the speed on the
// machine's clock:
// - above 1x, a cue played again while it still sounds is left to sound on, not restarted
//   (the reach's drum, played every second of the machine, would stutter at 8x);
// - a cue the window only reaches while catching up, and whose sound would already be over
//   by the machine's time now, is not started late;
// - while a skip plays, nothing starts; closes always pass, so nothing sounds on past its end.
// At 1x on time every command passes as the steps give it.
class CuesAtSpeed final : public SoundCue {
  public:
    // length(name): the cue's length in real ms, if known.
    using Length = std::function<std::optional<double>(std::string_view)>;
    CuesAtSpeed(SoundCue& out, Length length) : out_(out), length_(std::move(length)) {}
    // The clock whose firings play the cues.
    void attach(const TimerEngine& engine) { engine_ = &engine; }

    void setSpeed(int speed) { speed_ = speed; }
    void setSkipping(bool on) { skipping_ = on; }
    // The machine's time the window is catching up to (its firings come at earlier times).
    void catchingUpTo(Millis machineNow) { caughtUpTo_ = machineNow; }

    void play(std::string_view name) override;
    void close(std::string_view name) override;

  private:
    SoundCue& out_;
    const TimerEngine* engine_ = nullptr;
    Length length_;
    int speed_ = 1;
    bool skipping_ = false;
    Millis caughtUpTo_ = 0;
    std::map<std::string, Millis, std::less<>> startedAt_;  // machine time, while sounding
};

}  // namespace forest
