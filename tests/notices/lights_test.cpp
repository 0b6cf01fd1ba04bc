#include <gtest/gtest.h>

#include "notices/steps.h"
#include "reach/steps.h"
#include "tests/support/scenario.h"

namespace forest {
namespace {

using test::Scenario;

// The one lit title label, or -1 if none or more than one is lit.
int litLabel(const Scenario& s) {
    int lit = -1;
    for (int i = 0; i < 7; ++i) {
        if (s.form.foreColor(Tai(i)) == colour::LightCyan) {
            if (lit >= 0) return -1;
            lit = i;
        }
    }
    return lit;
}

bool allTitle(const Scenario& s, Colour c) {
    for (int i = 0; i < 7; ++i) {
        if (s.form.foreColor(Tai(i)) != c) return false;
    }
    return true;
}

TEST(TitleLights, FirstChaseTickComesAfterTheFirstSpinStartAndLightsTheFirstCharacter) {
    Scenario s;
    s.clickStart();
    s.runTo(2199);
    EXPECT_TRUE(allTitle(s, colour::Blue));
    s.runTo(2200);
    EXPECT_EQ(litLabel(s), 0);
    s.runTo(2899);
    EXPECT_EQ(litLabel(s), 0);
    s.runTo(2900);
    EXPECT_EQ(litLabel(s), 1);
}

TEST(TitleLights, ChaseGoesRoundAllSevenAndResumesAfterAFlashWhereItStopped) {
    Scenario s;
    s.form.Enable(TimerId::Ttai);
    for (int tick = 1; tick <= 11; ++tick) {
        s.runTo(700 * tick);
        EXPECT_EQ(litLabel(s), (tick - 1) % 7) << tick;
    }
    ASSERT_EQ(litLabel(s), 3);

    // A reach switches to the flash ...
    s.form.Enable(TimerId::Ttai2);
    s.form.Disable(TimerId::Ttai);
    for (int tick = 1; tick <= 9; ++tick) {
        s.runFor(100);
        EXPECT_TRUE(allTitle(s, tick % 2 == 1 ? colour::LightCyan : colour::Blue)) << tick;
    }
    // ... and the next spin start back to the chase, which keeps the flash colours until its
    // first tick and then goes on after the last label it lit.
    s.form.Enable(TimerId::Ttai);
    s.form.Disable(TimerId::Ttai2);
    s.runFor(699);
    EXPECT_TRUE(allTitle(s, colour::LightCyan));
    s.runFor(1);
    EXPECT_EQ(litLabel(s), 4);
}

TEST(TitleLights, FlashFollowsTheFirstCharacterOnly) {
    // Whatever the chase lit last, the first flash tick turns all seven to the opposite of
    // Tai(0): blue after Tai(0) was lit, light cyan after any other.
    for (int last = 0; last < 7; ++last) {
        Scenario s;
        s.form.setLightStep(last);
        Ttai(s.form);
        Ttai2(s.form);
        const Colour first = last == 0 ? colour::Blue : colour::LightCyan;
        EXPECT_TRUE(allTitle(s, first)) << last;
        Ttai2(s.form);
        EXPECT_TRUE(allTitle(s, first == colour::Blue ? colour::LightCyan : colour::Blue)) << last;
    }
}

// A jackpot reach whose premonition draw is a, with a plain normal reach and no notice.
void jackpotLottery(Scenario& s, int a) {
    s.draw(a, 15).draw(0, 20).draw(0, 3);
    Hit(s.form);
    s.form.Disable(TimerId::Hit1);  // only the lamp is watched here
}

bool lampDark(const Scenario& s) {
    return s.form.fillColor(P1) == colour::DarkGreen && s.form.foreColor(P2) == colour::Silver;
}

TEST(PremonitionLamp, LightsAfterTheDrawnDelayAndBlinksRedFirst) {
    const struct {
        int a;
        Millis delay;  // 0: not armed
    } cases[] = {{0, 0}, {1, 100},  {2, 0},  {4, 0},     {5, 1000},
                 {8, 0}, {9, 3000}, {12, 0}, {13, 5000}, {14, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        Scenario s;
        jackpotLottery(s, c.a);
        EXPECT_EQ(s.form.IsEnabled(TimerId::Pre1), c.delay != 0);
        if (c.delay == 0) {
            s.runTo(6000);
            EXPECT_TRUE(lampDark(s));
            EXPECT_EQ(s.form.text(Text2), "0");
            continue;
        }
        s.runTo(c.delay - 1);
        EXPECT_TRUE(lampDark(s));
        EXPECT_EQ(s.form.text(Text2), "0");
        s.runTo(c.delay);
        EXPECT_EQ(s.form.foreColor(P2), colour::Yellow);
        EXPECT_EQ(s.form.fillColor(P1), colour::DarkGreen);
        EXPECT_EQ(s.form.text(Text2), "1");
        EXPECT_FALSE(s.form.IsEnabled(TimerId::Pre1));
        for (int blink = 1; blink <= 4; ++blink) {
            s.runTo(c.delay + 120 * blink - 1);
            EXPECT_EQ(s.form.fillColor(P1), blink % 2 == 1 ? colour::DarkGreen : colour::Red);
            s.runTo(c.delay + 120 * blink);
            EXPECT_EQ(s.form.fillColor(P1), blink % 2 == 1 ? colour::Red : colour::DarkGreen);
            EXPECT_EQ(s.form.foreColor(P2), colour::Yellow);
        }
    }
}

TEST(PremonitionLamp, AMissNeverArmsIt) {
    const struct {
        int rc;
        int extra, of;  // the branch's further draw
    } misses[] = {{0, 0, 3}, {13, 0, 2}, {19, 1, 2}};
    for (const auto& m : misses) {
        Scenario s;
        s.draw(m.rc, 20).draw(m.extra, m.of).draw(5, 14);
        Out(s.form);
        EXPECT_FALSE(s.form.IsEnabled(TimerId::Pre1)) << m.rc;
        EXPECT_EQ(s.form.Interval(TimerId::Pre1), 100) << m.rc;
    }
}

TEST(PremonitionLamp, GoesDarkAtTheEndOfEveryRoundAndCountsItsLightings) {
    Scenario s;
    for (int round = 1; round <= 3; ++round) {
        jackpotLottery(s, 1);
        s.runFor(100 + 120);
        ASSERT_EQ(s.form.fillColor(P1), colour::Red);
        Hitiv3(s.form);
        EXPECT_TRUE(lampDark(s));
        s.runFor(500);
        EXPECT_TRUE(lampDark(s)) << "the blink goes on after the round";
        EXPECT_EQ(s.form.number(Text2), round);
        // The round's exit hands over to the next spin; not wanted here.
        s.form.Disable(TimerId::Timer8);
        s.form.Disable(TimerId::Selepic);
    }
}

}  // namespace
}  // namespace forest
