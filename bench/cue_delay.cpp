// How long after a play command a cue is first heard: runs the sound player on SDL's disk
// driver and watches its output file. The driver hands over one buffer at a time in real time,
// so a sample k frames into a buffer is heard k / rate after that buffer's hand-over. Its file
// is buffered by stdio, so a write that shows up may hold several buffers: the last of them
// was handed over just then, the others one buffer length earlier each.
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE cue_delay [CUE [COUNT]]
// Run it in the folder that holds the cue. Prints each delay and their median and maximum,
// less the cue's own leading silence.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound_cue.h"

namespace {

using Clock = std::chrono::steady_clock;
// What the player asks of the device per buffer.
constexpr long BufferFrames = 1024;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

long fileSize(const char* path) {
    struct stat s {};
    return stat(path, &s) == 0 ? static_cast<long>(s.st_size) : 0;
}

// Frames before the first sample that is not zero, or -1.
long firstSound(const std::vector<std::int16_t>& samples, int channels) {
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (samples[i] != 0) return static_cast<long>(i) / channels;
    return -1;
}

std::vector<std::int16_t> readFrom(const char* path, long from, long to) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>((to - from) / 2));
    std::ifstream in(path, std::ios::binary);
    in.seekg(from);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * 2));
    return samples;
}

// Lets the player do its upkeep as the game's loop would, where it has any.
template <typename Player>
void waitTending(Player& player, double ms) {
    const auto start = Clock::now();
    while (msSince(start) < ms) {
        double next = ms - msSince(start);
        if constexpr (requires { player.tend(); }) {
            if (const auto again = player.tend()) next = std::min(next, *again);
        }
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(std::max(next, 0.5)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string cue = argc > 1 ? argv[1] : "sto.mp3";
    const int count = argc > 2 ? std::atoi(argv[2]) : 30;
    const char* file = std::getenv("SDL_DISKAUDIOFILE");
    if (file == nullptr) {
        std::fprintf(stderr, "cue_delay: set SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE\n");
        return 2;
    }
    forest::MixerSoundCue player;
    if (!player.audible()) {
        std::fprintf(stderr, "cue_delay: no audio device\n");
        return 1;
    }
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // The cue's own leading silence, from the same decoder.
    Mix_Chunk* chunk = Mix_LoadWAV(cue.c_str());
    if (chunk == nullptr) {
        std::fprintf(stderr, "cue_delay: cannot load %s\n", cue.c_str());
        return 1;
    }
    std::vector<std::int16_t> own(chunk->alen / 2);
    std::copy_n(reinterpret_cast<const std::int16_t*>(chunk->abuf), own.size(), own.begin());
    const double leadMs = 1000.0 * static_cast<double>(firstSound(own, channels)) / rate;
    Mix_FreeChunk(chunk);

    std::mt19937 random(7);
    std::uniform_real_distribution<double> gap(600, 1400);
    std::vector<double> delays;
    waitTending(player, 500);
    for (int i = 0; i < count; ++i) {
        waitTending(player, gap(random));  // any phase against the device's buffers
        const long before = fileSize(file);
        const auto sent = Clock::now();
        player.play(cue);
        std::optional<double> heard;
        long seen = before;
        while (!heard && msSince(sent) < 1000) {
            const long now = fileSize(file);
            if (now == seen) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                continue;
            }
            const double writtenAt = msSince(sent);
            const long frame = firstSound(readFrom(file, seen, now), channels);
            const long frames = (now - seen) / 2 / channels;
            if (std::getenv("CUE_DELAY_DEBUG") != nullptr)
                std::printf("  %.1f ms: %ld frames, sound from frame %ld\n", writtenAt, frames,
                            frame);
            if (frame >= 0)
                heard = writtenAt +
                        1000.0 * static_cast<double>(frame - (frames - BufferFrames)) / rate;
            seen = now;
        }
        if (!heard) {
            std::fprintf(stderr, "cue_delay: play %d never heard\n", i + 1);
            return 1;
        }
        delays.push_back(*heard - leadMs);
        std::printf("delay %.1f ms\n", *heard - leadMs);
        waitTending(player, 400);
    }
    std::sort(delays.begin(), delays.end());
    std::printf("cue %s leading silence %.1f ms; delay median %.1f ms, max %.1f ms, %d plays\n",
                cue.c_str(), leadMs, delays[delays.size() / 2], delays.back(), count);
    return 0;
}
