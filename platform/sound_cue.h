#pragma once
#include <SDL2/SDL_audio.h>
#include <SDL2/SDL_mixer.h>

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/services.h"
#include "platform/sound_controls.h"

namespace forest {

// Plays the cues through SDL2_mixer. Each file is decoded on first use and kept, and has a
// channel of its own, so close stops exactly that cue and a replay restarts it. Without an
// audio device the player stays silent; missing or unreadable files are skipped, and
// missingCues() names them so the game can say so.
// Muted, it keeps the time of every cue and starts nothing; unmuted, the cues still sounding
// go on from where they are by then. The device is paused whenever nothing sounds.
class MixerSoundCue final : public SoundCue, public SoundControls {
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

    // The cues asked for so far that could not be found or decoded.
    std::vector<std::string> missingCues() const;

    // Whether an audio device was opened.
    bool audible() const { return open_; }
    // Whether the named cue is sounding right now.
    bool playing(std::string_view name) const;
    // The cue's length in ms, once it is decoded (as play would decode it).
    std::optional<double> lengthOf(std::string_view name);
    // Whether the audio device is paused.
    bool paused() const { return paused_; }

    bool muted() const override { return muted_; }
    void setMuted(bool muted) override;
    void setHushed(bool hushed) override;
    int volume() const override { return volume_; }
    void setVolume(int percent) override;
    std::optional<double> tend() override;

  private:
    struct Cue {
        Mix_Chunk* chunk = nullptr;  // null once a load has failed: not retried
        int channel = -1;
        // When the steps last played it, while it is theirs to hear (not closed).
        std::optional<double> startedMs;
        Mix_Chunk rest{};  // the part after a place in the cue, played on unmute
    };
    Cue& cue(std::string_view name);

    bool silent() const { return muted_ || hushed_ || volume_ == 0; }
    double nowMs() const;
    double lengthMs(const Mix_Chunk& chunk) const;
    // Between silent and sounding: fades out everything, or picks up every cue where it is.
    void silence();
    void resumeWhereTheyAre();
    void pauseDevice();
    void resumeDevice();
    // The gain of the whole output moves to `gain` over a few ms (from `from`, if given).
    void rampTo(float gain, std::optional<float> from = std::nullopt);
    static void rampOutput(int channel, void* stream, int bytes, void* self);

    void* alsa_ = nullptr;
    bool open_ = false;
    int channels_ = 0;
    int loaded_ = 0;
    std::map<std::string, Cue, std::less<>> cues_;

    SDL_AudioDeviceID device_ = 0;
    int frameBytes_ = 4;
    int frequency_ = 44100;
    bool blockWhilePaused_ = true;
    bool paused_ = false;
    std::optional<double> quietSinceMs_;
    double silencedMs_ = 0;
    float gain_ = 1.0f;  // both only changed with the device locked
    float targetGain_ = 1.0f;
    bool muted_ = false;
    bool hushed_ = false;
    int volume_ = 100;
};

// The one line that says which cues were not found (or could not be decoded) among `asked`,
// and in which folders the game looked.
std::string missingCuesLine(const std::vector<std::string>& missing, std::size_t asked,
                            const std::vector<std::filesystem::path>& dirs);

}  // namespace forest
