#pragma once
#include <cstdint>
#include <string_view>

#include "board/timer_ids.h"

namespace forest {

// The cue files the steps play, by the names they send.
inline constexpr std::string_view SoundCueNames[] = {"sto.mp3", "ri1.mp3", "ri2.mp3", "sai.mp3",
                                                     "atari.mp3"};

// Plays and closes the game's sound cues by file name. Failures are the player's business.
class SoundCue {
  public:
    virtual ~SoundCue() = default;
    virtual void play(std::string_view name) = 0;
    virtual void close(std::string_view name) = 0;
};

// Opens a web address in the user's browser.
class Shell {
  public:
    virtual ~Shell() = default;
    virtual void open(std::string_view address) = 0;
};

// Uniform reals in [0, 1) behind Draw.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual double uniform() = 0;
};

// The element properties the steps change, as the board log names them.
enum class Property : std::uint8_t {
    Caption,  // a register's Text
    ForeColor,
    BackColor,
    FillColor,
    Visible,
    Left,
    Width,
    Enabled,
    Picture,  // the window's background
};

// Sees every firing, sound command and click with its time (traces and tests).
class Observer {
  public:
    virtual ~Observer() = default;
    // Whether onChange is wanted: telling a change from a rewrite costs a comparison on every
    // write, so the form only makes it for an observer that asks, once, when it is built.
    virtual bool wantsChanges() const { return false; }
    // A property took a new value. slot is the element's place in the element table, -1 the
    // window itself (Picture). Rewrites of the same value are not reported.
    virtual void onChange(std::int64_t /*ms*/, int /*slot*/, Property /*property*/) {}
    // changed is false for a firing that changed nothing (a polling step that found nothing).
    virtual void onTimer(std::int64_t /*ms*/, TimerId /*id*/, bool /*changed*/) {}
    virtual void onSound(std::int64_t /*ms*/, bool /*play*/, std::string_view /*name*/) {}
    virtual void onClick(std::int64_t /*ms*/, std::string_view /*button*/) {}
};

class NullSound final : public SoundCue {
  public:
    void play(std::string_view) override {}
    void close(std::string_view) override {}
};

class NullShell final : public Shell {
  public:
    void open(std::string_view) override {}
};

}  // namespace forest
