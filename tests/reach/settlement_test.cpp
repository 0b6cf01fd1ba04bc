/*
 * Checks what follows a jackpot by calling SettleJackpot at time 0 on a board prepared with
 * standOn, without playing a spin first. The call counts the jackpot at once and leaves the rest
 * to timers: either the round of flashing and payment, or first a re-lottery that puts everything
 * 3000 ms later. Each test queues its draws in the order they are taken, moves the clock to just
 * before and exactly onto a change, and compares the recorded firings and sounds.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "reach/steps.h"
#include "reels/steps.h"
#include "tests/reach/reach_fixture.h"

namespace forest {
namespace {

using test::Scenario;

// The board as a jackpot chain leaves it: all three reels stopped on symbol a.
void standOn(Scenario& s, int a) {
    // Window, index text and position are held separately, so each has to be set. The re-lottery
    // test depends on the position: from 1, fifteen steps of a 14-symbol reel leave it at 2.
    for (int k = 0; k < 3; ++k) {
        ShowSymbol(s.form, k, a);
        s.form.setText(Ind(k), std::to_string(a));
        s.form.setReelPos(k, a);
    }
}

// Every sound command so far, with its time.
std::string soundLog(const Scenario& s) {
    std::string out;
    for (const auto& e : s.recorder.sounds()) {
        out += (out.empty() ? "" : ", ") + std::to_string(e.at) + " " + e.what;
    }
    return out;
}

// A time equal to from is kept.
std::vector<Millis> since(const std::vector<Millis>& times, Millis from) {
    std::vector<Millis> out;
    for (Millis t : times) {
        if (t >= from) out.push_back(t);
    }
    return out;
}

// A green symbol leads into kakuhen mode and takes no draw. A blue one takes a Draw(5): 2 gives
// the re-lottery and with it kakuhen mode, while 1 and 3 give a plain jackpot that ends the mode
// if it was on.
TEST(Settlement, SymbolAndReLotteryDecideTheNextMode) {
    const struct {
        const char* name;
        int symbol;
        bool kakuhenBefore;
        std::optional<int> k;  // the settlement's Draw(5), drawn for a blue symbol only
        bool reLottery;
        bool kakuhenAfter;
    } cases[] = {
        {"green in normal mode", 6, false, std::nullopt, false, true},
        {"green in kakuhen mode", 13, true, std::nullopt, false, true},
        {"blue in normal mode", 1, false, 3, false, false},
        {"blue in kakuhen mode ends it at once", 8, true, 1, false, false},
        {"blue re-lottery in normal mode", 0, false, 2, true, true},
        {"blue re-lottery in kakuhen mode", 9, true, 2, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        if (c.kakuhenBefore) {
            s.form.Enable(TimerId::Tkaku);
            s.form.setVisible(Kaku, true);
        }
        standOn(s, c.symbol);
        // The queue follows the order of use: the settlement's draw, the re-lottery's symbol, then
        // the two draws of the next spin.
        if (c.k) s.draw(*c.k, 5);
        if (c.reLottery) s.draw(0, 5);  // "７"
        s.draw(0, 10).draw(0, 14);      // next background; next left stop
        SettleJackpot(s.form, 14);

        // A re-lottery is counted in Date1(12) like a green jackpot, although the reels stood on a
        // blue symbol, and in Date1(23) as well.
        const bool green = !c.k || c.reLottery;
        EXPECT_EQ(s.form.caption(Date1(12)), green ? "1" : "0");
        EXPECT_EQ(s.form.caption(Date1(13)), green ? "0" : "1");
        EXPECT_EQ(s.form.caption(Date1(14)), "1");
        EXPECT_EQ(s.form.caption(Date1(23)), c.reLottery ? "1" : "0");
        EXPECT_EQ(s.form.IsEnabled(TimerId::Resel1), c.reLottery);
        EXPECT_EQ(s.form.IsEnabled(TimerId::Hitiv1), !c.reLottery);
        // Read before the clock moves: a plain blue jackpot switches the mode off within the call,
        // while entering it waits until 3000.
        EXPECT_EQ(s.form.IsEnabled(TimerId::Tkaku), c.kakuhenBefore && c.kakuhenAfter);
        if (!c.kakuhenAfter) {
            EXPECT_FALSE(s.form.visible(Kaku));
        }

        s.runTo(2999);
        EXPECT_EQ(s.form.IsEnabled(TimerId::Tkaku), c.kakuhenBefore && c.kakuhenAfter);
        s.runTo(3000);
        EXPECT_EQ(s.form.IsEnabled(TimerId::Tkaku), c.kakuhenAfter);
        if (c.kakuhenBefore && c.kakuhenAfter) {
            // Entering the mode again leaves the running blink alone.
            EXPECT_EQ(s.recorder.firings("Tkaku"), (std::vector<Millis>{1000, 2000, 3000}));
        }
        // Tkaku fires every 1000 ms, so after being enabled at 3000 it first shows the label at
        // 4000.
        if (!c.kakuhenBefore && c.kakuhenAfter) {
            s.runTo(3999);
            EXPECT_FALSE(s.form.visible(Kaku));
            s.runTo(4000);
            EXPECT_TRUE(s.form.visible(Kaku));
        }

        // The next spin: free with the short delays in kakuhen mode, else the normal ones.
        const Millis nextSpin = (c.reLottery ? 3000 : 0) + 1500 + 5600 + 1500;
        // After a plain blue jackpot the next spin starts at 1500 + 5600 + 1500 = 8600 and its
        // left reel stops at 10300. After a re-lottery the spin starts at 11600 and, with the
        // short delay, the left reel stops at 12600.
        const Millis leftStop = c.kakuhenAfter ? 1000 : 1700;
        s.runTo(nextSpin + leftStop);
        EXPECT_EQ(s.recorder.firings("Timer8"), std::vector<Millis>{nextSpin});
        EXPECT_EQ(s.recorder.firings("Timer4"), std::vector<Millis>{nextSpin + leftStop});
        // The jackpot pays 370, and a next spin in normal mode has already cost its 11 by now,
        // leaving 359.
        EXPECT_EQ(s.form.number(Date1(21)), 370 - (c.kakuhenAfter ? 0 : 11));
        EXPECT_EQ(s.random.remaining(), 0U);
    }
}

// The round starts at 1500 and Hitiv2 fires every 700 ms, eight times up to 1500 + 8 * 700 = 7100.
// The firings alternate between the light and the normal colour, so the eighth leaves the reels
// normal, and the payment and the resets come with it.
TEST(Settlement, RoundFlashesTheReelsThenPaysClearsAndResetsTheLamp) {
    Scenario s;
    standOn(s, 1);  // "２", blue
    s.form.setCaption(Date1(11), "37");
    s.form.setCaption(Date1(21), "-100");
    s.form.Enable(TimerId::Pre2);  // the premonition lamp blinks
    s.form.setForeColor(P2, colour::Yellow);
    s.draw(0, 5);
    SettleJackpot(s.form, 14);

    s.runTo(2200);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.form.foreColor(Waku(k)), colour::LightBlue) << k;
    s.runTo(2900);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.form.foreColor(Waku(k)), colour::Blue) << k;

    // The jackpot spin's count stays on show for the whole round.
    s.runTo(7099);
    EXPECT_EQ(s.form.caption(Date1(11)), "37");
    EXPECT_EQ(s.form.caption(Date1(21)), "-100");
    EXPECT_TRUE(s.form.IsEnabled(TimerId::Pre2));
    s.runTo(7100);
    EXPECT_EQ(s.recorder.firings("Hitiv2"),
              (std::vector<Millis>{2200, 2900, 3600, 4300, 5000, 5700, 6400, 7100}));
    EXPECT_EQ(s.form.caption(Date1(11)), "0");
    // The payment is added to the balance: -100 + 370 = 270.
    EXPECT_EQ(s.form.caption(Date1(21)), "270");
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.form.foreColor(Waku(k)), colour::Blue) << k;
    EXPECT_FALSE(s.form.IsEnabled(TimerId::Pre2));
    EXPECT_EQ(s.form.fillColor(P1), colour::DarkGreen);
    EXPECT_EQ(s.form.foreColor(P2), colour::Silver);
    EXPECT_FALSE(s.form.IsEnabled(TimerId::Hitiv2));
    EXPECT_FALSE(s.form.IsEnabled(TimerId::Hitiv3));

    // Up to 8600 only the background change that comes with the next spin takes a draw; the left
    // stop draws later.
    s.draw(4, 10);
    s.runTo(8600);
    EXPECT_EQ(s.recorder.firings("Timer8"), std::vector<Millis>{8600});
    EXPECT_EQ(s.recorder.firings("Selepic"), std::vector<Millis>{8600});
    EXPECT_EQ(s.form.background(), 4);
    EXPECT_EQ(soundLog(s), "1500 play atari.mp3, 7100 close atari.mp3");
    EXPECT_EQ(s.random.remaining(), 0U);
}

// The reels turn from 1500 to 3000 at 100 ms a step and then show the symbol picked by the second
// Draw(5). The round follows 3000 ms later than in the plain case: sound at 4500, first flash at
// 5200, end at 10100.
TEST(Settlement, ReLotterySpinsAllReelsAndLandsThemOnOneKakuhenSymbol) {
    const char* const symbols[] = {"７", "森", "樹", "清", "涼"};  // by the result's Draw(5)
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(symbols[r]);
        Scenario s;
        standOn(s, 1);  // "２", blue
        s.draw(2, 5).draw(r, 5);
        SettleJackpot(s.form, 16);
        EXPECT_EQ(s.form.caption(Date1(16)), "1");

        s.runTo(1500);
        for (TimerId reel : {TimerId::Timer1, TimerId::Timer2, TimerId::Timer3}) {
            EXPECT_TRUE(s.form.IsEnabled(reel));
            EXPECT_EQ(s.form.Interval(reel), 100);
        }
        s.runTo(2999);
        // The fifteenth step is due at 3000, the same millisecond as the landing, yet the windows
        // must end up showing the drawn symbol and not that step's.
        EXPECT_EQ(since(s.recorder.firings("Timer2"), 1500).size(), 14U);  // 1600 .. 2900

        s.runTo(3000);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(s.form.caption(Waku(k)), symbols[r]) << k;
            EXPECT_EQ(s.form.foreColor(Waku(k)), colour::Green) << k;
            // Fifteen fast steps from index 1 end on index 1: the registers keep the spin's
            // values, whatever the windows show.
            EXPECT_EQ(s.form.text(Ind(k)), "1") << k;
            EXPECT_EQ(s.form.reelPos(k), 2) << k;
        }
        // The 100 ms pace belongs to the re-lottery alone, so stopping the reels also restores
        // their usual 30 ms.
        for (TimerId reel : {TimerId::Timer1, TimerId::Timer2, TimerId::Timer3}) {
            EXPECT_FALSE(s.form.IsEnabled(reel));
            EXPECT_EQ(s.form.Interval(reel), 30);
        }
        EXPECT_EQ(s.form.caption(Date1(12)), "1");
        EXPECT_EQ(s.form.caption(Date1(23)), "1");

        s.runTo(5200);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(s.form.foreColor(Waku(k)), colour::LightGreen) << k;
        s.runTo(10100);
        EXPECT_EQ(soundLog(s), "1500 play sai.mp3, 4500 play atari.mp3, 10100 close atari.mp3");
        for (int k = 0; k < 3; ++k) EXPECT_EQ(s.form.foreColor(Waku(k)), colour::Green) << k;
        EXPECT_TRUE(s.form.IsEnabled(TimerId::Timer8));
        EXPECT_EQ(s.form.caption(Date1(21)), "370");
        // The run ends at 10100, before the next spin at 11600 takes its background draw, so the
        // two Draw(5) are all that is used.
        EXPECT_EQ(s.random.remaining(), 0U);
    }
}

}  // namespace
}  // namespace forest
