#include <gtest/gtest.h>

#include "reach/steps.h"
#include "reels/steps.h"
#include "tests/support/scenario.h"

namespace forest {
namespace {

using test::Scenario;

TEST(Scenery, ChangesOneAndAHalfSecondsAfterTheEndOfEveryReach) {
    const struct {
        TimerId end;
        const char* name;
        int picture;
    } cases[] = {
        {TimerId::Out12, "Out12", 9}, {TimerId::Out23, "Out23", 0}, {TimerId::Hitiv3, "Hitiv3", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.form.setBackground(3);
        s.draw(c.picture, 10);
        // Each end step finds its stop condition met on its first run.
        if (c.end == TimerId::Out12) s.form.setText(Ind(4), s.form.text(Ind(1)));
        if (c.end == TimerId::Out23) ShowSymbol(s.form, 1, NearMissIndex(s.form));
        s.form.Enable(c.end);
        const Millis end = s.runUntilFired(c.end);
        ASSERT_FALSE(s.form.IsEnabled(c.end));

        s.runTo(end + 1499);
        EXPECT_EQ(s.form.background(), 3);
        s.runTo(end + 1500);
        EXPECT_EQ(s.form.background(), c.picture);
        EXPECT_EQ(s.recorder.firings("Selepic"), std::vector<Millis>{end + 1500});
        EXPECT_EQ(s.recorder.firings("Timer8"), std::vector<Millis>{end + 1500});
        EXPECT_FALSE(s.form.IsEnabled(TimerId::Selepic));
    }
}

TEST(Scenery, SpinsWithoutAReachKeepTheBackground) {
    Scenario s;
    s.form.setBackground(7);
    const int spins = 5;
    for (int n = 0; n < spins; ++n) {
        s.draw(n, 14);                         // left reel
        s.draw(0, 12).draw((n + 3) % 14, 14);  // right reel: no copy, another symbol
        s.draw((n * 5) % 14, 14);              // middle reel
    }
    s.clickStart();
    // Up to just before the sixth spin's left stop, which would need another draw.
    s.runTo(1500 + 4800 * spins + 1699);
    EXPECT_EQ(s.form.number(Date1(10)), spins + 1);
    EXPECT_EQ(s.random.remaining(), 0u);
    EXPECT_EQ(s.form.background(), 7);
    EXPECT_TRUE(s.recorder.firings("Selepic").empty());
}

}  // namespace
}  // namespace forest
