// The steps' cues at the player's speed: what the player hears of them.
#include "machine/cues_at_speed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace forest {
namespace {

class Heard final : public SoundCue {
  public:
    void play(std::string_view name) override { said.push_back("play " + std::string(name)); }
    void close(std::string_view name) override { said.push_back("close " + std::string(name)); }
    std::vector<std::string> said;
};

bool noFiring(void*, TimerId) {
    return false;
}

// The reach's drum: 1070 ms long, played by the steps every 1000 ms of the machine.
struct Drum : ::testing::Test {
    Heard heard;
    TimerEngine engine{{}, &noFiring, nullptr};
    CuesAtSpeed cues{heard, [](std::string_view) { return std::optional<double>(1070); }};
    Drum() { cues.attach(engine); }
    // Plays the drum at these machine times, each reached on time.
    std::vector<std::string> playedAt(std::initializer_list<Millis> times) {
        for (Millis t : times) {
            engine.advanceTo(t);
            cues.catchingUpTo(t);
            cues.play("ri2.mp3");
        }
        return heard.said;
    }
};

using Said = std::vector<std::string>;
const std::string Play = "play ri2.mp3";

TEST_F(Drum, AtOneTimesEveryPlayRestartsTheCue) {
    EXPECT_EQ(playedAt({0, 1000, 2000}), (Said{Play, Play, Play}));
}

TEST_F(Drum, FasterACueStillSoundingIsLeftToSoundOnNotRestarted) {
    cues.setSpeed(8);
    // 1070 ms of sound last 8560 ms of the machine at 8x.
    EXPECT_EQ(playedAt({0, 1000, 8000, 8560, 9000}), (Said{Play, Play}));
    cues.close("ri2.mp3");
    EXPECT_EQ(playedAt({9500}), (Said{Play, Play, "close ri2.mp3", Play}))
        << "a closed cue starts again at once";
}

TEST_F(Drum, ACueTheWindowOnlyReachesWhenItWouldBeOverIsNotStartedLate) {
    engine.advanceTo(1000);
    cues.catchingUpTo(2100);  // a wake-up 1.1 s late
    cues.play("ri2.mp3");
    cues.catchingUpTo(2000);
    cues.play("sto.mp3");  // still within its 1070 ms
    EXPECT_EQ(heard.said, (Said{"play sto.mp3"}));
}

TEST_F(Drum, ASkipStartsNothingButEveryCloseStillStops) {
    cues.setSkipping(true);
    cues.play("atari.mp3");
    cues.close("atari.mp3");
    cues.setSkipping(false);
    cues.play("sto.mp3");
    EXPECT_EQ(heard.said, (Said{"close atari.mp3", "play sto.mp3"}));
}

}  // namespace
}  // namespace forest
