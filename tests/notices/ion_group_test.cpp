#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "notices/steps.h"
#include "tests/support/scenario.h"

namespace forest {
namespace {

using test::Scenario;

// The visible Mainasu labels.
std::vector<int> shownIonLabels(const Scenario& s) {
    std::vector<int> out;
    for (int i = 0; i < 5; ++i) {
        if (s.form.visible(Mainasu(i))) out.push_back(i);
    }
    return out;
}

TEST(IonNotice, ShowsExactlyOneDrawnLabelFromTheFirstFlickerToTheEnd) {
    // Fifteen flickers, with repeats: a label drawn twice in a row stays up.
    const int drawn[15] = {0, 0, 4, 1, 1, 1, 3, 2, 4, 0, 2, 2, 3, 4, 1};
    Scenario s;
    for (int k : drawn) s.draw(k, 5);
    s.form.Enable(TimerId::IonT1);
    s.form.Enable(TimerId::IonT2);
    for (Millis t = 0; t <= 2300; ++t) {
        s.runTo(t);
        const auto shown = shownIonLabels(s);
        if (t < 130 || t >= 2000) {
            ASSERT_TRUE(shown.empty()) << t;
        } else {
            ASSERT_EQ(shown, std::vector<int>{drawn[t / 130 - 1]}) << t;
        }
    }
    EXPECT_FALSE(s.form.IsEnabled(TimerId::IonT1));
    EXPECT_FALSE(s.form.IsEnabled(TimerId::IonT2));
    EXPECT_EQ(s.random.remaining(), 0u);
}

constexpr std::array<int, 6> GunRest = {11610, 12570, 13560, 13950, 16290, 15750};
constexpr int ClientWidth = 10635;

TEST(GroupNotice, SweepsAcrossInOneHundredTenTicksAndGoesBackToRest) {
    // The ticks after which each sprite has come into view and has wholly left at the left.
    const struct {
        int enters, leaves;
    } expected[6] = {{6, 78}, {12, 84}, {18, 90}, {20, 92}, {34, 110}, {31, 102}};
    Scenario s;
    for (int sweep = 0; sweep < 2; ++sweep) {
        SCOPED_TRACE(sweep);
        for (int i = 0; i < 6; ++i) s.form.setVisible(Gun(i), false);
        const Millis start = s.form.now();
        s.form.Enable(TimerId::Gungo);
        std::array<int, 6> enters{}, leaves{};
        for (int tick = 1; tick <= 109; ++tick) {
            s.runTo(start + 10 * tick);
            for (int i = 0; i < 6; ++i) {
                const auto u = static_cast<std::size_t>(i);
                const int left = s.form.left(Gun(i));
                ASSERT_EQ(left, GunRest[u] - 170 * tick) << "Gun(" << i << ") tick " << tick;
                ASSERT_TRUE(s.form.visible(Gun(i)));
                if (enters[u] == 0 && left < ClientWidth) enters[u] = tick;
                if (leaves[u] == 0 && left + s.form.width(Gun(i)) <= 0) leaves[u] = tick;
            }
        }
        // After tick 109 the squirrel still shows its last 55 twips; tick 110 takes it out,
        // ends the sweep before the morning glories move again, and puts every sprite back.
        EXPECT_EQ(s.form.left(Gun(4)) + s.form.width(Gun(4)), 55);
        ASSERT_TRUE(s.form.IsEnabled(TimerId::Gungo));
        s.runTo(start + 1100);
        EXPECT_FALSE(s.form.IsEnabled(TimerId::Gungo));
        // The squirrel's exit is the tick that ends the sweep.
        if (leaves[4] == 0 && !s.form.IsEnabled(TimerId::Gungo)) leaves[4] = 110;
        for (int i = 0; i < 6; ++i) {
            const auto u = static_cast<std::size_t>(i);
            EXPECT_EQ(enters[u], expected[u].enters) << "Gun(" << i << ")";
            EXPECT_EQ(leaves[u], expected[u].leaves) << "Gun(" << i << ")";
            EXPECT_EQ(s.form.left(Gun(i)), GunRest[u]) << "Gun(" << i << ")";
            EXPECT_TRUE(s.form.visible(Gun(i)));
        }
        EXPECT_EQ(s.recorder.firings("Gungo").size(), 110u * static_cast<unsigned>(sweep + 1));
    }
}

}  // namespace
}  // namespace forest
