#include "platform/sound_cue.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/data_dirs.h"

namespace forest {
namespace {

// Without a sound card ALSA writes its failed configuration lookups to stderr on its own; the
// game stays quiet about a missing device, so those messages go nowhere. Loading the library
// here is cheap and SDL shares the handle when it picks ALSA.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void* quietAlsa() {
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (lib == nullptr) return nullptr;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    void* symbol = dlsym(lib, "snd_lib_error_set_handler");
    if (symbol != nullptr) {
        SetHandler set = nullptr;
        std::memcpy(&set, &symbol, sizeof set);
        set(ignoreAlsaMessage);
    }
    return lib;
}

constexpr int Frequency = 44100;
constexpr int Channels = 2;
// 23 ms of sound per buffer: a reel stop is heard with the stop.
constexpr int ChunkFrames = 1024;
// Silence kept flowing after the last cue ends before the device is paused.
constexpr double LingerMs = 50;
// A short ramp of the whole output where cues are cut or picked up in their middle, so
// neither clicks. (The mixer's own fades step once a buffer.)
constexpr double RampMs = 10;

// How the desktop's volume mixer shows the game. Read when the audio subsystem starts and the
// device opens; the user's own settings win.
class StreamName {
  public:
    StreamName() {
        SDL_SetHintWithPriority(SDL_HINT_APP_NAME, "Forest Spring", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Forest Spring", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "森の湧水SP", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game", SDL_HINT_DEFAULT);
        // PulseAudio (and PipeWire's PulseAudio server) take the icon from the client's
        // properties, which libpulse reads from the environment.
        for (auto& p : properties_)
            p.set = getenv(p.name) == nullptr && setenv(p.name, p.value, 0) == 0;
    }
    // The browser the HP button starts would inherit them and show as the game.
    ~StreamName() {
        for (const auto& p : properties_)
            if (p.set) unsetenv(p.name);
    }
    StreamName(const StreamName&) = delete;
    StreamName& operator=(const StreamName&) = delete;

  private:
    struct Property {
        const char* name;
        const char* value;
        bool set;
    };
    Property properties_[2] = {{"PULSE_PROP_application.icon_name", "forest-spring", false},
                               {"PULSE_PROP_media.role", "game", false}};
};

}  // namespace

MixerSoundCue::MixerSoundCue() : alsa_(quietAlsa()) {
    const StreamName named;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudio(Frequency, AUDIO_S16SYS, Channels, ChunkFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    channels_ = Mix_AllocateChannels(8);
    open_ = true;
    Uint16 format = AUDIO_S16SYS;
    int channels = Channels;
    Mix_QuerySpec(&frequency_, &format, &channels);
    frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    // The mixer does not tell its device; it is the one device this process has open.
    for (SDL_AudioDeviceID id = 2; id < 16 && device_ == 0; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) device_ = id;
    }
    // A paused SDL device still mixes silence and hands it on. Holding the device's lock
    // instead leaves its thread asleep. PipeWire runs the mixing on its own real-time thread,
    // which must never block: there the plain pause it is.
    const char* driver = SDL_GetCurrentAudioDriver();
    blockWhilePaused_ = driver == nullptr || std::strcmp(driver, "pipewire") != 0;
    Mix_RegisterEffect(MIX_CHANNEL_POST, rampOutput, nullptr, this);
    Mix_MasterVolume(volume::mixerLevel(volume_, MIX_MAX_VOLUME));  // it outlives a closed mixer
    quietSinceMs_ = nowMs();
}

MixerSoundCue::~MixerSoundCue() {
    if (open_) {
        resumeDevice();  // a held lock would keep the device's thread from ever ending
        Mix_HaltChannel(-1);
        for (auto& entry : cues_) {
            if (entry.second.chunk != nullptr) Mix_FreeChunk(entry.second.chunk);
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (alsa_ != nullptr) dlclose(alsa_);
}

MixerSoundCue::Cue& MixerSoundCue::cue(std::string_view name) {
    auto found = cues_.find(name);
    if (found != cues_.end()) return found->second;
    auto& [file, c] = *cues_.emplace(std::string(name), Cue{}).first;
    // The working directory first, then beside the program, installed, the source tree.
    const std::string path = findDataFile(file);
    c.chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (c.chunk == nullptr) return c;
    c.channel = loaded_++;
    if (c.channel >= channels_) channels_ = Mix_AllocateChannels(channels_ * 2);
    return c;
}

void MixerSoundCue::play(std::string_view name) {
    if (!open_) return;
    Cue& c = cue(name);
    if (c.chunk == nullptr || c.channel >= channels_) return;
    c.startedMs = nowMs();
    if (silent()) return;
    // Playing on a busy channel starts the chunk again from its beginning.
    Mix_PlayChannel(c.channel, c.chunk, 0);
    resumeDevice();
}

void MixerSoundCue::preload(std::span<const std::string_view> names) {
    if (!open_) return;
    for (std::string_view name : names) cue(name);
}

std::vector<std::string> MixerSoundCue::missingCues() const {
    std::vector<std::string> missing;
    for (const auto& [name, c] : cues_) {
        if (c.chunk == nullptr) missing.push_back(name);
    }
    return missing;
}

std::string missingCuesLine(const std::vector<std::string>& missing, std::size_t asked,
                            const std::vector<std::filesystem::path>& dirs) {
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    return "forest-spring: sound cue" + std::string(missing.size() == 1 ? " " : "s ") + names +
           " not found in " + namedDirs(dirs) +
           (missing.size() >= asked ? ": the game is silent" : ": the game plays without them");
}

void MixerSoundCue::close(std::string_view name) {
    if (!open_) return;
    auto found = cues_.find(name);
    if (found != cues_.end() && found->second.chunk != nullptr) {
        found->second.startedMs.reset();
        Mix_HaltChannel(found->second.channel);
    }
}

bool MixerSoundCue::playing(std::string_view name) const {
    if (!open_) return false;
    auto found = cues_.find(name);
    if (found == cues_.end() || found->second.chunk == nullptr) return false;
    return Mix_Playing(found->second.channel) != 0;
}

double MixerSoundCue::nowMs() const {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

std::optional<double> MixerSoundCue::lengthOf(std::string_view name) {
    if (!open_) return std::nullopt;
    const Cue& c = cue(name);
    if (c.chunk == nullptr) return std::nullopt;
    return lengthMs(*c.chunk);
}

double MixerSoundCue::lengthMs(const Mix_Chunk& chunk) const {
    return 1000.0 * chunk.alen / frameBytes_ / frequency_;
}

void MixerSoundCue::setMuted(bool muted) {
    if (muted == muted_) return;
    const bool wasSilent = silent();
    muted_ = muted;
    if (!wasSilent && silent()) silence();
    if (wasSilent && !silent()) resumeWhereTheyAre();
}

void MixerSoundCue::setHushed(bool hushed) {
    if (hushed == hushed_) return;
    const bool wasSilent = silent();
    hushed_ = hushed;
    if (!wasSilent && silent()) silence();
    if (wasSilent && !silent()) resumeWhereTheyAre();
}

void MixerSoundCue::setVolume(int percent) {
    const int v = std::clamp(percent, 0, 100);
    if (v == volume_) return;
    const bool wasSilent = silent();
    volume_ = v;
    if (!open_) return;
    Mix_MasterVolume(volume::mixerLevel(v, MIX_MAX_VOLUME));
    if (!wasSilent && silent()) silence();
    if (wasSilent && !silent()) resumeWhereTheyAre();
}

void MixerSoundCue::rampTo(float gain, std::optional<float> from) {
    SDL_LockAudioDevice(device_);
    if (from) gain_ = *from;
    targetGain_ = gain;
    SDL_UnlockAudioDevice(device_);
}

void MixerSoundCue::rampOutput(int, void* stream, int bytes, void* self) {
    auto& player = *static_cast<MixerSoundCue*>(self);
    float& gain = player.gain_;
    const float target = player.targetGain_;
    if (gain == 1.0f && target == 1.0f) return;
    const float step = 1000.0f / static_cast<float>(RampMs * player.frequency_);
    auto* samples = static_cast<Sint16*>(stream);
    const int channels = player.frameBytes_ / 2;
    for (int frame = 0; frame < bytes / player.frameBytes_; ++frame) {
        gain = gain < target ? std::min(target, gain + step) : std::max(target, gain - step);
        for (int c = 0; c < channels; ++c) {
            Sint16& v = samples[frame * channels + c];
            v = static_cast<Sint16>(static_cast<float>(v) * gain);
        }
    }
}

void MixerSoundCue::silence() {
    if (!open_) return;
    rampTo(0.0f);
    silencedMs_ = nowMs();
}

void MixerSoundCue::resumeWhereTheyAre() {
    if (!open_) return;
    Mix_MasterVolume(volume::mixerLevel(volume_, MIX_MAX_VOLUME));
    Mix_HaltChannel(-1);  // what still fades out of the mute
    rampTo(1.0f, 0.0f);
    const double now = nowMs();
    bool started = false;
    for (auto& [name, c] : cues_) {
        if (!c.startedMs || c.chunk == nullptr || c.channel >= channels_) continue;
        const double at = now - *c.startedMs;
        if (at >= lengthMs(*c.chunk)) {
            c.startedMs.reset();  // it has ended while nobody heard it
            continue;
        }
        const auto skip = static_cast<Uint32>(at * frequency_ / 1000.0) * frameBytes_;
        c.rest = *c.chunk;
        c.rest.allocated = 0;
        c.rest.abuf = c.chunk->abuf + skip;
        c.rest.alen = c.chunk->alen - skip;
        Mix_PlayChannel(c.channel, &c.rest, 0);
        started = true;
    }
    if (started) resumeDevice();
}

std::optional<double> MixerSoundCue::tend() {
    if (!open_ || paused_) return std::nullopt;
    const double now = nowMs();
    if (silent()) {
        // Past the ramp down, the cues go quiet for good: their places are kept by the clock.
        const double left = silencedMs_ + 2 * RampMs - now;
        if (left > 0) return left;
        Mix_HaltChannel(-1);
        pauseDevice();
        return std::nullopt;
    }
    if (Mix_Playing(-1) > 0) {
        quietSinceMs_.reset();
        // Look again when the last cue should be over.
        double end = now;
        for (const auto& [name, c] : cues_) {
            if (c.startedMs && c.chunk != nullptr)
                end = std::max(end, *c.startedMs + lengthMs(*c.chunk));
        }
        return std::max(end - now, 10.0);
    }
    if (!quietSinceMs_) quietSinceMs_ = now;
    if (now - *quietSinceMs_ < LingerMs) return *quietSinceMs_ + LingerMs - now;
    pauseDevice();
    return std::nullopt;
}

void MixerSoundCue::pauseDevice() {
    if (paused_ || device_ == 0) return;
    if (blockWhilePaused_)
        SDL_LockAudioDevice(device_);
    else
        SDL_PauseAudioDevice(device_, 1);
    paused_ = true;
}

void MixerSoundCue::resumeDevice() {
    quietSinceMs_.reset();
    if (!paused_) return;
    if (blockWhilePaused_)
        SDL_UnlockAudioDevice(device_);
    else
        SDL_PauseAudioDevice(device_, 0);
    paused_ = false;
}

}  // namespace forest
