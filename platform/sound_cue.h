#pragma once
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "board/services.h"

struct Mix_Chunk;

namespace forest {

// Plays the cues through SDL2_mixer. Each file is decoded on first use and kept, and has a
// channel of its own, so close stops exactly that cue and a replay restarts it. Without an
// audio device the player stays silent; missing or unreadable files are skipped quietly.
class MixerSoundCue final : public SoundCue {
  public:
    MixerSoundCue();
    ~MixerSoundCue() override;
    MixerSoundCue(const MixerSoundCue&) = delete;
    MixerSoundCue& operator=(const MixerSoundCue&) = delete;

    void play(std::string_view name) override;
    void close(std::string_view name) override;
    // Decodes the named cues now rather than at their first play, so play never waits for a
    // decode and memory settles at once.
    void preload(std::span<const std::string_view> names);

    // Whether an audio device was opened.
    bool audible() const { return open_; }
    // Whether the named cue is sounding right now.
    bool playing(std::string_view name) const;

  private:
    struct Cue {
        Mix_Chunk* chunk = nullptr;  // null once a load has failed: not retried
        int channel = -1;
    };
    Cue& cue(std::string_view name);

    void* alsa_ = nullptr;
    bool open_ = false;
    int channels_ = 0;
    int loaded_ = 0;
    std::map<std::string, Cue, std::less<>> cues_;
};

}  // namespace forest
