#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/random.h"
#include "machine/machine.h"

namespace forest {
namespace {

// Watches every spin start and checks the statistics panel against what it has seen.
class SpinWatch final : public Observer {
  public:
    void onTimer(std::int64_t at, TimerId id, bool changed) override {
        if (changed) fired.insert(id);
        if (id == TimerId::Timer7) ++reaches;
        if (id == TimerId::Hitiv3) spinsAtLastRound = spins;
        if (id != TimerId::Timer8) return;
        if (spins > 0) longestGap = std::max(longestGap, at - lastSpin);
        ++spins;
        if (!form->IsEnabled(TimerId::Tkaku)) ++normalSpins;
        lastSpin = at;
        if (faults.size() < 5) check(at);
    }

    const GameForm* form = nullptr;
    std::int64_t spins = 0, normalSpins = 0, reaches = 0, spinsAtLastRound = 0;
    std::int64_t lastSpin = 0, longestGap = 0;
    std::set<TimerId> fired;
    std::vector<std::string> faults;

  private:
    void check(std::int64_t at) {
        const auto n = [this](int i) { return form->number(Date1(i)); };
        const std::int64_t jackpots = n(12) + n(13);
        std::ostringstream why;
        if (n(10) != spins) why << " spins " << n(10) << " != " << spins;
        if (n(11) != spins - spinsAtLastRound) why << " dry run " << n(11);
        if (jackpots != n(14) + n(16) + n(18)) why << " jackpots by kind";
        if (reaches != jackpots + n(15) + n(17) + n(19)) why << " reaches " << reaches;
        if (n(21) != 370 * jackpots - 11 * normalSpins) why << " points " << n(21);
        if (!why.str().empty()) {
            faults.push_back("spin " + std::to_string(spins) + " at " + std::to_string(at) + ":" +
                             why.str());
        }
    }
};

TEST(LongRun, NoReachStallsAndTheCountersAgreeOverManySpins) {
    constexpr std::int64_t Spins = 20000;
    // The longest spin: both stops, the lottery, a chain watching 13 slow steps after its
    // 5 s, a revive of 2 s, then a re-lottery round of 11.6 s up to the next spin start.
    constexpr Millis Bound = 1700 + 800 + 2 + 5001 + 13 * 500 + 2000 + 11600;

    SeededRandom random(20240611);
    SpinWatch watch;
    GameForm form(Machine(), Services{&random, nullptr, nullptr, &watch});
    watch.form = &form;
    form.engine().setSleepIdlePolls(true);
    StartClick(form);

    while (watch.spins < Spins) {
        const std::int64_t before = watch.spins;
        form.engine().advanceTo(before == 0 ? 1500 : watch.lastSpin + Bound);
        ASSERT_GT(watch.spins, before)
            << "no spin started within " << Bound << " ms of spin " << before;
        ASSERT_TRUE(watch.faults.empty()) << watch.faults.front();
    }
    EXPECT_LE(watch.longestGap, Bound);
    // A bound that is never approached would check nothing.
    EXPECT_GT(watch.longestGap, Bound - 4000);
    // The run went through every ending of the chains it checks.
    for (TimerId id : {TimerId::Hit12, TimerId::Hit23, TimerId::Out12, TimerId::Hit33,
                       TimerId::Hit45, TimerId::Out23, TimerId::Resel2, TimerId::Hitiv3}) {
        EXPECT_TRUE(watch.fired.contains(id)) << form.timerName(id);
    }
    EXPECT_GT(watch.normalSpins, 0);
    EXPECT_LT(watch.normalSpins, watch.spins);
}

}  // namespace
}  // namespace forest
