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

}  // namespace
}  // namespace forest
