#include "platform/sound_cue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace forest {
namespace {

namespace fs = std::filesystem;

// A 16-bit stereo WAV file of the given samples (one value for both sides at each frame): the
// mixer recognises it by content whatever its name.
template <typename Sample>
void writeWav(const fs::path& path, double seconds, Sample sample) {
    constexpr std::uint32_t rate = 44100;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::int16_t> samples;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(sample(1000.0 * i / rate));
        samples.push_back(v);
        samples.push_back(v);
    }
    const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(data);
    out.write(reinterpret_cast<const char*>(samples.data()), data);
}

void writeTone(const fs::path& path, double seconds) {
    writeWav(path, seconds, [](double ms) { return 8000 * std::sin(2 * M_PI * 0.44 * ms); });
}

// Runs each test in a folder of its own, since the player looks files up in the working
// directory, with the audio driver the test asks for.
class SoundCueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("forest-sound-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(home_);
        fs::remove_all(dir_);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("AUDIODEV");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    static void useDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    // SDL's disk driver: the mixed output in a file, written in real time.
    void record() {
        useDriver("disk");
        setenv("SDL_DISKAUDIOFILE", output().c_str(), 1);
    }
    fs::path output() const { return dir_ / "out.raw"; }
    long recorded() const {
        std::error_code error;
        const auto size = fs::file_size(output(), error);
        return error ? 0 : static_cast<long>(size);
    }
    // The left side of every frame recorded from byte `from` on.
    std::vector<std::int16_t> recordedFrom(long from) const {
        std::ifstream in(output(), std::ios::binary);
        in.seekg(from / 4 * 4);
        std::vector<std::int16_t> left;
        std::int16_t frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
        return left;
    }

    fs::path home_;
    fs::path dir_;
};

// Everything written to stderr while f runs.
template <typename F>
std::string stderrOf(F f) {
    std::fflush(stderr);
    const int saved = dup(2);
    std::FILE* sink = std::tmpfile();
    dup2(fileno(sink), 2);
    f();
    std::fflush(stderr);
    dup2(saved, 2);
    ::close(saved);
    std::rewind(sink);
    std::string text;
    for (int c; (c = std::fgetc(sink)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(sink);
    return text;
}

struct DriverCase {
    const char* driver;
    const char* device;  // AUDIODEV, or null
    bool audible;
};
void PrintTo(const DriverCase& c, std::ostream* os) {
    *os << c.driver;
}

class SoundCueDriverTest : public SoundCueTest, public ::testing::WithParamInterface<DriverCase> {};

// Whatever the device, every cue command is taken quietly: the game's five cues present,
// a missing one, a file that is no sound, and closes of cues never played.
TEST_P(SoundCueDriverTest, TakesEveryCommandQuietly) {
    useDriver(GetParam().driver);
    if (GetParam().device != nullptr) setenv("AUDIODEV", GetParam().device, 1);
    for (const char* name : {"sto.mp3", "ri1.mp3", "ri2.mp3", "sai.mp3", "atari.mp3"}) {
        fs::copy_file(fs::path(FOREST_SOUNDS_DIR) / name, dir_ / name);
    }
    std::ofstream(dir_ / "garbage.mp3") << std::string(4096, '\x5a') << "not a sound at all";

    bool audible = false;
    bool stoPlayed = false;
    const std::string said = stderrOf([&] {
        MixerSoundCue cue;
        audible = cue.audible();
        cue.close("ri2.mp3");
        for (int round = 0; round < 3; ++round) {
            for (const char* name : {"sto.mp3", "ri1.mp3", "ri2.mp3", "sai.mp3", "atari.mp3",
                                     "missing.mp3", "garbage.mp3", ""}) {
                cue.play(name);
            }
        }
        stoPlayed = cue.playing("sto.mp3");
        for (const char* name : {"ri2.mp3", "atari.mp3", "missing.mp3", "garbage.mp3"}) {
            cue.close(name);
        }
        EXPECT_FALSE(cue.playing("atari.mp3"));
        EXPECT_FALSE(cue.playing("missing.mp3"));
        EXPECT_FALSE(cue.playing("garbage.mp3"));
    });
    EXPECT_EQ(audible, GetParam().audible);
    // The real cues decode: with a device the stop click sounds.
    EXPECT_EQ(stoPlayed, GetParam().audible);
    EXPECT_EQ(said, "");
}

INSTANTIATE_TEST_SUITE_P(Drivers, SoundCueDriverTest,
                         ::testing::Values(DriverCase{"dummy", nullptr, true},
                                           DriverCase{"nonexistent", nullptr, false},
                                           // ALSA reports a device it cannot open on stderr
                                           DriverCase{"alsa", "forest-no-such-device", false}),
                         [](const auto& c) { return std::string(c.param.driver); });

TEST_F(SoundCueTest, CloseStopsOnlyTheNamedCue) {
    useDriver("dummy");
    writeTone(dir_ / "a.mp3", 3.0);
    writeTone(dir_ / "b.mp3", 3.0);
    MixerSoundCue cue;
    ASSERT_TRUE(cue.audible());
    cue.play("a.mp3");
    cue.play("b.mp3");
    EXPECT_TRUE(cue.playing("a.mp3"));
    EXPECT_TRUE(cue.playing("b.mp3"));
    cue.close("b.mp3");
    EXPECT_TRUE(cue.playing("a.mp3"));
    EXPECT_FALSE(cue.playing("b.mp3"));
    cue.close("b.mp3");
    EXPECT_TRUE(cue.playing("a.mp3"));
    cue.play("b.mp3");
    EXPECT_TRUE(cue.playing("b.mp3"));
}

TEST_F(SoundCueTest, ManyCuesEachKeepAChannel) {
    useDriver("dummy");
    MixerSoundCue cue;
    ASSERT_TRUE(cue.audible());
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) {
        names.push_back("cue" + std::to_string(i) + ".mp3");
        writeTone(dir_ / names.back(), 3.0);
        cue.play(names.back());
    }
    for (const auto& name : names) EXPECT_TRUE(cue.playing(name)) << name;
}

TEST_F(SoundCueTest, AFailedLoadIsNotRetried) {
    useDriver("dummy");
    MixerSoundCue cue;
    ASSERT_TRUE(cue.audible());
    cue.play("late.mp3");
    writeTone(dir_ / "late.mp3", 1.0);
    cue.play("late.mp3");
    EXPECT_FALSE(cue.playing("late.mp3"));
    // A file is decoded once: replacing it on disk changes nothing already heard.
    writeTone(dir_ / "kept.mp3", 3.0);
    cue.play("kept.mp3");
    fs::remove(dir_ / "kept.mp3");
    cue.play("kept.mp3");
    EXPECT_TRUE(cue.playing("kept.mp3"));
}

// The reach music is played again every second; a replay starts the cue over, so a cue
// replayed halfway still sounds after its own length has passed.
TEST_F(SoundCueTest, ReplayStartsTheCueOver) {
    useDriver("dummy");
    writeTone(dir_ / "loop.mp3", 2.0);
    MixerSoundCue cue;
    ASSERT_TRUE(cue.audible());
    cue.play("loop.mp3");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    cue.play("loop.mp3");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(cue.playing("loop.mp3"));
}

// Started from a folder without cues, the player finds them in the installed data folder
// beside its binary; a cue in the working directory wins over the installed one.
TEST_F(SoundCueTest, FindsCuesInTheInstalledDataFolder) {
    useDriver("dummy");
    const fs::path installed =
        (fs::read_symlink("/proc/self/exe").parent_path() / FOREST_DATA_FROM_BIN)
            .lexically_normal();
    const std::string tag = std::to_string(getpid());
    const fs::path onlyInstalled = installed / ("only-installed-" + tag + ".mp3");
    const fs::path both = installed / ("both-" + tag + ".mp3");
    fs::create_directories(installed);
    writeTone(onlyInstalled, 3.0);
    writeTone(both, 0.2);
    writeTone(dir_ / both.filename(), 3.0);
    {
        MixerSoundCue cue;
        ASSERT_TRUE(cue.audible());
        cue.play(onlyInstalled.filename().string());
        cue.play(both.filename().string());
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        EXPECT_TRUE(cue.playing(onlyInstalled.filename().string()));
        EXPECT_TRUE(cue.playing(both.filename().string())) << "the installed cue was taken";
    }
    fs::remove(onlyInstalled);
    fs::remove(both);
    // The folders made here, unless something else is in them.
    for (fs::path p = installed; p != installed.parent_path().parent_path().parent_path();
         p = p.parent_path()) {
        std::error_code ec;
        fs::remove(p, ec);
    }
}

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void sleepMs(double ms) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

// Lets the player do its upkeep for a while, as the game's loop does after each wake-up.
void tendFor(MixerSoundCue& cue, double ms) {
    const auto start = Clock::now();
    while (msSince(start) < ms) {
        cue.tend();
        sleepMs(5);
    }
}

bool tendUntilPaused(MixerSoundCue& cue) {
    const auto start = Clock::now();
    while (!cue.paused() && msSince(start) < 3000) {
        cue.tend();
        sleepMs(5);
    }
    return cue.paused();
}

std::int16_t loudest(const std::vector<std::int16_t>& samples) {
    std::int16_t peak = 0;
    for (std::int16_t v : samples)
        peak = std::max<std::int16_t>(peak, static_cast<std::int16_t>(std::abs(v)));
    return peak;
}

// A cue whose sample value tells where in it the sample lies: 100 + 2 per millisecond.
constexpr double RampMs = 2000;
double rampAt(double ms) {
    return 100 + 2 * ms;
}

struct ResumeCase {
    const char* name;
    std::vector<int> playsAtMs;    // play commands while muted, after the first play
    std::optional<int> closeAtMs;  // a close command while muted
    int unmuteAtMs;
    bool heard;  // whether the cue sounds again after unmute, where it is by then
};
void PrintTo(const ResumeCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundCueResumeTest : public SoundCueTest, public ::testing::WithParamInterface<ResumeCase> {};

// Muted, nothing is heard; unmuted, a cue still sounding comes back where it is by then,
// counted from its last play (the reach music is played again every second).
TEST_P(SoundCueResumeTest, UnmutePicksTheCueUpWhereItIs) {
    const ResumeCase& c = GetParam();
    record();
    writeWav(dir_ / "ramp.mp3", RampMs / 1000, rampAt);
    MixerSoundCue cue;
    ASSERT_TRUE(cue.audible());
    cue.preload(std::vector<std::string_view>{"ramp.mp3"});
    cue.setMuted(true);
    const auto start = Clock::now();
    Clock::time_point lastPlay = start;
    cue.play("ramp.mp3");
    std::vector<std::pair<int, bool>> commands;  // (ms, is a play)
    for (int at : c.playsAtMs) commands.emplace_back(at, true);
    if (c.closeAtMs) commands.emplace_back(*c.closeAtMs, false);
    std::sort(commands.begin(), commands.end());
    for (const auto& [at, isPlay] : commands) {
        tendFor(cue, at - msSince(start));
        if (isPlay) {
            lastPlay = Clock::now();
            cue.play("ramp.mp3");
        } else {
            cue.close("ramp.mp3");
        }
    }
    tendFor(cue, c.unmuteAtMs - msSince(start));
    EXPECT_FALSE(cue.playing("ramp.mp3"));
    const long atUnmute = recorded();
    const double earliest = msSince(lastPlay);
    cue.setMuted(false);
    const double latest = msSince(lastPlay);
    tendFor(cue, 300);

    const auto before = recordedFrom(0);
    const auto after = recordedFrom(atUnmute);
    EXPECT_EQ(loudest(std::vector<std::int16_t>(before.begin(), before.begin() + atUnmute / 4)), 0)
        << "sound while muted";
    const auto first = std::find_if(after.begin(), after.end(), [](auto v) { return v != 0; });
    if (!c.heard) {
        EXPECT_EQ(first, after.end()) << "a cue sounded that should be over";
        return;
    }
    ASSERT_NE(first, after.end()) << "nothing heard after unmute";
    // Past the short fade-in, the value tells the place.
    const auto fadeFrames = 12 * 44100 / 1000;
    ASSERT_GT(after.end() - first, fadeFrames);
    const double place = (first[fadeFrames] - rampAt(0)) / 2 - 12;
    EXPECT_GT(place, earliest - 30);
    EXPECT_LT(place, latest + 30);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundCueResumeTest,
    ::testing::Values(ResumeCase{"PlayedOnce", {}, std::nullopt, 1200, true},
                      ResumeCase{"PlayedAgain", {800}, std::nullopt, 1300, true},
                      ResumeCase{"Closed", {}, 400, 800, false},
                      ResumeCase{"EndedWhileMuted", {}, std::nullopt, 2200, false}),
    [](const auto& c) { return std::string(c.param.name); });

// Each volume step records the cue at the mixer level the step stands for, quieter and
// quieter; at 0 nothing sounds.
TEST_F(SoundCueTest, VolumeStepsScaleTheRecordedLevel) {
    record();
    writeWav(dir_ / "dc.mp3", 0.3, [](double) { return 8000; });
    MixerSoundCue cue;
    ASSERT_TRUE(cue.audible());
    int previous = 1 << 16;
    for (int percent : {100, 90, 50, 10, 0}) {
        cue.setVolume(percent);
        EXPECT_EQ(cue.volume(), percent);
        tendFor(cue, 100);
        const long from = recorded();
        cue.play("dc.mp3");
        tendFor(cue, 500);
        const int level = loudest(recordedFrom(from));
        EXPECT_NEAR(level, 8000 * volume::mixerLevel(percent, 128) / 128, 1) << percent << " %";
        EXPECT_LT(level, previous) << percent << " %";
        previous = level;
    }
}

// Once nothing sounds the device rests: nothing more is recorded. The next cue wakes it and is
// heard from its start. (How soon is measured by bench/cue_delay, not asserted here.)
TEST_F(SoundCueTest, PausedDeviceResumesForTheNextCue) {
    record();
    writeWav(dir_ / "click.mp3", 0.15, [](double) { return 5000; });
    MixerSoundCue cue;
    ASSERT_TRUE(cue.audible());
    cue.play("click.mp3");
    EXPECT_FALSE(cue.paused());
    ASSERT_TRUE(tendUntilPaused(cue));
    const long resting = recorded();
    sleepMs(300);
    EXPECT_EQ(recorded(), resting) << "the paused device still writes";

    const auto sent = Clock::now();
    cue.play("click.mp3");
    EXPECT_FALSE(cue.paused());
    while (loudest(recordedFrom(resting)) == 0 && msSince(sent) < 1000) sleepMs(1);
    const auto heard = recordedFrom(resting);
    ASSERT_GT(loudest(heard), 0) << "the cue was not heard after the pause";
    // No partial start: the first sound is the cue's full level.
    EXPECT_EQ(*std::find_if(heard.begin(), heard.end(), [](auto v) { return v != 0; }), 5000);

    // Muted, a play leaves the device at rest.
    ASSERT_TRUE(tendUntilPaused(cue));
    cue.setMuted(true);
    cue.play("click.mp3");
    EXPECT_TRUE(cue.paused());
}

}  // namespace
}  // namespace forest
