/*
 * Tests the form through a scenario that supplies its random source: the state at start, the timer
 * table, counting in captions and random draws. Numbers live in the captions as text, so Bump has
 * to cope with whatever text it finds.
 */
#include "board/game_form.h"

#include <gtest/gtest.h>

#include "tests/support/scenario.h"

namespace forest {
namespace {

TEST(GameForm, StartsWithTheInitialBoardAndEveryTimerDisabled) {
    test::Scenario s;
    for (int i = 0; i < TimerCount; ++i) EXPECT_FALSE(s.form.IsEnabled(static_cast<TimerId>(i)));
    EXPECT_EQ(s.form.caption(Waku(0)), "森");
    EXPECT_EQ(s.form.caption(Waku(1)), "樹");
    EXPECT_EQ(s.form.caption(Waku(2)), "清");
    for (int i = 10; i <= 19; ++i) EXPECT_EQ(s.form.caption(Date1(i)), "0");
    EXPECT_EQ(s.form.text(Ind(3)), "0");
    EXPECT_EQ(s.form.reelPos(0) + s.form.reelPos(1) + s.form.reelPos(2) + s.form.lightStep(), 0);
    EXPECT_EQ(s.form.Interval(TimerId::Timer8), 1500);
    EXPECT_EQ(s.form.Interval(TimerId::Gungo), 10);
}

TEST(GameForm, TimerTableNamesMatchTheirIds) {
    for (int i = 0; i < TimerCount; ++i) {
        // The timer's id doubles as its position in the table, so a row inserted or moved without
        // its id fails here.
        EXPECT_EQ(static_cast<int>(TimerTable[static_cast<std::size_t>(i)].id), i);
    }
    EXPECT_EQ(TimerTable[7].name, "rimu");
    EXPECT_EQ(TimerTable[49].name, "Selepic");
}

TEST(GameForm, BumpCountsOnFromWhateverTheTextHolds) {
    test::Scenario s;
    // Bump adds one to the leading number; text without one counts as 0, and the largest 64-bit
    // value stays put instead of wrapping.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"0", "1"},   {"-11", "-10"}, {" 12abc", "13"},
                 {"abc", "1"}, {"", "1"},      {"9223372036854775807", "9223372036854775807"}};
    for (const auto& c : cases) {
        s.form.setCaption(Date1(21), c.before);
        s.form.Bump(Date1(21));
        EXPECT_EQ(s.form.caption(Date1(21)), c.after) << c.before;
    }
}

TEST(GameForm, DrawIsTheFloorOfNTimesTheUniformReal) {
    test::Scenario s;
    // Each draw uses up one queued real, in order: 0.0715 × 14 = 1.001 gives 1 and 0.99999999 × 20
    // gives 19, never 20. The sixth draw finds the queue empty and throws.
    for (double r : {0.0, 0.0714, 0.0715, 0.5, 0.99999999}) s.random.push(r);
    EXPECT_EQ(s.form.Draw(14), 0);
    EXPECT_EQ(s.form.Draw(14), 0);  // 0.0714 × 14 = 0.9996
    EXPECT_EQ(s.form.Draw(14), 1);
    EXPECT_EQ(s.form.Draw(20), 10);
    EXPECT_EQ(s.form.Draw(20), 19);
    EXPECT_THROW(s.form.Draw(2), DrawsExhausted);
}

TEST(GameForm, SeededRandomRepeatsForASeedAndStaysInRange) {
    SeededRandom a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const double x = a.uniform();
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
        EXPECT_EQ(x, b.uniform());
        // Generator c is drawn from only until its first difference from a; one is enough.
        differs = differs || x != c.uniform();
    }
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace forest
