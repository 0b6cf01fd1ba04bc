#include "controls/volume.h"

#include <gtest/gtest.h>

namespace forest {
namespace {

TEST(VolumeSteps, MoveToTheNextStepAndStopAtTheEnds) {
    struct Case {
        int from, up, down;
    };
    for (const Case c : {Case{100, 100, 90}, Case{90, 100, 80}, Case{35, 40, 30}, Case{37, 40, 30},
                         Case{40, 50, 30}, Case{10, 20, 0}, Case{1, 10, 0}, Case{0, 10, 0}}) {
        EXPECT_EQ(volume::louder(c.from), c.up) << c.from;
        EXPECT_EQ(volume::quieter(c.from), c.down) << c.from;
    }
    // Ten presses either way cover the whole range.
    int v = 0;
    for (int i = 0; i < 10; ++i) v = volume::louder(v);
    EXPECT_EQ(v, 100);
    for (int i = 0; i < 10; ++i) v = volume::quieter(v);
    EXPECT_EQ(v, 0);
}

TEST(VolumeSteps, EveryStepIsHeardAndOnlyZeroIsSilent) {
    EXPECT_EQ(volume::mixerLevel(0, 128), 0);
    EXPECT_EQ(volume::mixerLevel(100, 128), 128);
    EXPECT_EQ(volume::mixerLevel(50, 128), 32);
    EXPECT_EQ(volume::mixerLevel(1, 128), 1);
    for (int v = volume::Step; v <= 100; v += volume::Step)
        EXPECT_GT(volume::mixerLevel(v, 128), volume::mixerLevel(v - volume::Step, 128)) << v;
}

// The page's mixer takes the gain itself: the quietest settings are as quiet as the desktop's
// lowest level, not below hearing (1 % squared is -80 dB).
TEST(VolumeSteps, TheGainIsHeardAsTheDesktopsLevel) {
    struct Case {
        int percent;
        double gain;
    };
    for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{1, 1.0 / 128}, Case{5, 1.0 / 128},
                         Case{10, 0.01}, Case{50, 0.25}, Case{100, 1}, Case{150, 1}}) {
        EXPECT_DOUBLE_EQ(volume::gain(c.percent), c.gain) << c.percent;
    }
    for (int v = 1; v <= 100; ++v) {
        EXPECT_NEAR(volume::gain(v), volume::mixerLevel(v, 128) / 128.0, 0.5 / 128) << v;
        EXPECT_GE(volume::gain(v), volume::gain(v - 1)) << v;
    }
}

}  // namespace
}  // namespace forest
