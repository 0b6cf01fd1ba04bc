#include "platform/sound_cue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace forest {
namespace {

namespace fs = std::filesystem;

// A 16-bit stereo sine as a WAV file: the mixer recognises it by content whatever its name.
void writeTone(const fs::path& path, double seconds) {
    constexpr std::uint32_t rate = 44100;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::int16_t> samples;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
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
    }
    static void useDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }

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

}  // namespace
}  // namespace forest
