/*
 * Checks the reel windows at three levels: single Timer2 steps, a spin begun with Start and run in
 * virtual time, and the colour helpers called directly. A step shows the symbol at the reel's
 * position, writes its index to Ind and moves the position on, so the tests set a position or
 * colour first and then read the windows.
 */
#include <gtest/gtest.h>

#include "reels/steps.h"
#include "tests/support/scenario.h"

namespace forest {
namespace {

using test::Scenario;

TEST(Reels, StepShowsTheStripInOrderAndWrapsFrom13To0) {
    Scenario s;
    s.form.setReelPos(1, 12);
    Timer2(s.form);
    EXPECT_EQ(s.form.caption(Waku(1)), "清");
    Timer2(s.form);
    EXPECT_EQ(s.form.caption(Waku(1)), "涼");
    EXPECT_EQ(s.form.foreColor(Waku(1)), colour::Green);
    EXPECT_EQ(s.form.text(Ind(1)), "13");
    Timer2(s.form);
    EXPECT_EQ(s.form.caption(Waku(1)), "１");
    EXPECT_EQ(s.form.foreColor(Waku(1)), colour::Blue);
    EXPECT_EQ(s.form.text(Ind(1)), "0");
}

TEST(Reels, FirstSpinStepsAllThreeReelsTogetherFromOne) {
    Scenario s;
    s.clickStart();
    // The spin begins 1500 ms after Start and steps every 30 ms. The seventh step, at 1710, shows
    // index 6, whose caption is 7: captions here run one ahead of the index.
    s.runTo(1500 + 30);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.form.caption(Waku(k)), "１") << k;
    s.runTo(1500 + 30 * 7);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s.form.caption(Waku(k)), "７") << k;
        EXPECT_EQ(s.form.foreColor(Waku(k)), colour::Green) << k;
        EXPECT_EQ(s.form.text(Ind(k)), "6") << k;
    }
}

TEST(Reels, FlashTwiceGivesTheStartColoursBackAndLeavesOthersAlone) {
    Scenario s;
    // Red and 0x123456 are not among the four flashing colours, so neither flash may touch them.
    const Colour starts[][3] = {
        {colour::Blue, colour::Green, colour::LightBlue},
        {colour::LightGreen, colour::Red, 0x123456},
    };
    for (const auto& start : starts) {
        for (int i = 0; i < 3; ++i) s.form.setForeColor(Waku(i), start[i]);
        FlashReelColours(s.form);
        for (int i = 0; i < 3; ++i) {
            const bool flashable = start[i] == colour::Blue || start[i] == colour::Green ||
                                   start[i] == colour::LightBlue || start[i] == colour::LightGreen;
            EXPECT_EQ(s.form.foreColor(Waku(i)) != start[i], flashable) << i;
        }
        FlashReelColours(s.form);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s.form.foreColor(Waku(i)), start[i]) << i;
    }
}

TEST(Reels, RestoreReturnsPaleColoursToTheirSymbolColour) {
    Scenario s;
    // The window that is already blue shows the difference from a flash, which would turn it pale;
    // restoring leaves it as it is.
    const Colour before[3] = {colour::LightBlue, colour::LightGreen, colour::Blue};
    const Colour after[3] = {colour::Blue, colour::Green, colour::Blue};
    for (int i = 0; i < 3; ++i) s.form.setForeColor(Waku(i), before[i]);
    RestoreReelColours(s.form);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.form.foreColor(Waku(i)), after[i]);
}

TEST(Reels, BackgroundsFollowTheModeAtTheNextSymbolChange) {
    Scenario s;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.form.backColor(Waku(i)), colour::LightYellow);
    s.form.Enable(TimerId::Tkaku);
    // The mode alone does not repaint the reels ...
    EXPECT_EQ(s.form.backColor(Waku(0)), colour::LightYellow);
    // ... a caption change of any reel window does, even to the same caption.
    s.form.setCaption(Waku(2), s.form.caption(Waku(2)));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.form.backColor(Waku(i)), colour::LightPink);
    s.form.Disable(TimerId::Tkaku);
    // Changing window 1 alone has to repaint all three, just as window 2 did above.
    ShowSymbol(s.form, 1, 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.form.backColor(Waku(i)), colour::LightYellow);
}

TEST(Reels, KakuhenSymbolClassIsTheColourNotTheCaption) {
    Scenario s;
    // Goes through all 14 indices; the class holds for five of them, 6 and 10 to 13.
    for (int a = 0; a < 14; ++a) {
        ShowSymbol(s.form, 0, a);
        EXPECT_EQ(ShowsKakuhenSymbol(s.form, 0), a == 6 || a >= 10) << a;
    }
}

}  // namespace
}  // namespace forest
