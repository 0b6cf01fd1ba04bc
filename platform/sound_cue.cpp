#include "platform/sound_cue.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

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

}  // namespace

MixerSoundCue::MixerSoundCue() : alsa_(quietAlsa()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudio(Frequency, AUDIO_S16SYS, Channels, ChunkFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    channels_ = Mix_AllocateChannels(8);
    open_ = true;
}

MixerSoundCue::~MixerSoundCue() {
    if (open_) {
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
    // The working directory first, then the installed data folder.
    const std::string path = findDataFile(file);
    c.chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (c.chunk == nullptr) return c;
    c.channel = loaded_++;
    if (c.channel >= channels_) channels_ = Mix_AllocateChannels(channels_ * 2);
    return c;
}

void MixerSoundCue::play(std::string_view name) {
    if (!open_) return;
    const Cue& c = cue(name);
    // Playing on a busy channel starts the chunk again from its beginning.
    if (c.chunk != nullptr && c.channel < channels_) Mix_PlayChannel(c.channel, c.chunk, 0);
}

void MixerSoundCue::preload(std::span<const std::string_view> names) {
    if (!open_) return;
    for (std::string_view name : names) cue(name);
}

void MixerSoundCue::close(std::string_view name) {
    if (!open_) return;
    auto found = cues_.find(name);
    if (found != cues_.end() && found->second.chunk != nullptr) {
        Mix_HaltChannel(found->second.channel);
    }
}

bool MixerSoundCue::playing(std::string_view name) const {
    if (!open_) return false;
    auto found = cues_.find(name);
    if (found == cues_.end() || found->second.chunk == nullptr) return false;
    return Mix_Playing(found->second.channel) != 0;
}

}  // namespace forest
