/*
 * Plays one seeded game of 20000 spin starts and checks the form's state after each timer firing.
 * The test fires the next due timer in a loop; the form reports the firing to ChainWatch, which
 * compares enabled timers, colours and visibility with its record of the running chain and stores
 * each mismatch as text. The loop stops once there is a mismatch, and the test then reports what
 * was stored and requires that each chain, the lamp and the scenery had a turn.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "board/random.h"
#include "machine/machine.h"

namespace forest {
namespace {

struct Chain {
    std::vector<TimerId> steps;  // in order; the last one ends the chain
    bool jackpot;
    bool super;
};

// The position in this table is the chain number held in current_ and indexes entered. A super
// chain must keep its slow steps at positions 1 and 2, where onTimer looks for them.
const std::array<Chain, 6>& chains() {
    using T = TimerId;
    static const std::array<Chain, 6> all = {{
        {{T::Hit1, T::Hit11, T::Hit12}, true, false},
        {{T::Hit2, T::Hit20, T::Hit21, T::Hit22, T::Hit23}, true, false},
        {{T::Out1, T::Out11, T::Out12}, false, false},
        {{T::Hit3, T::Hit32, T::Hit33}, true, true},
        {{T::Hit4, T::Hit42, T::Hit43, T::Hit44, T::Hit45}, true, true},
        {{T::Out2, T::Out22, T::Out23}, false, true},
    }};
    return all;
}

// Watches every firing of a whole game: presentation chains, their effects, the lamp and
// the scenery.
class ChainWatch final : public Observer {
  public:
    const GameForm* form = nullptr;
    std::vector<std::string> faults;
    std::array<int, 6> entered{};
    int lightings = 0;
    int sceneryChanges = 0;

    void onTimer(Millis at, TimerId id, bool /*changed*/) override {
        const GameForm& f = *form;
        int chain = -1;
        TimerId step{};
        // Counted over all chains, so a step that disables itself and enables its successor in one
        // firing still gives 1. chain and step are used only when it is 1.
        int running = 0;
        for (std::size_t c = 0; c < chains().size(); ++c) {
            for (TimerId t : chains()[c].steps) {
                if (!f.IsEnabled(t)) continue;
                ++running;
                chain = static_cast<int>(c);
                step = t;
            }
        }
        if (running > 1) fault(at, id, "more than one chain step enabled");

        // current_ still tells the state before this firing, running the state after it: if Hit
        // enables Hit3, running is 1 while current_ is -1, and chain 3 starts.
        if (running == 1 && current_ < 0) {
            if (id != TimerId::Hit && id != TimerId::Out)
                fault(at, id, "a chain started outside the lottery");
            current_ = chain;
            ++entered[static_cast<std::size_t>(chain)];
            if (chains()[static_cast<std::size_t>(chain)].jackpot) jackpotPending_ = true;
        } else if (running == 1 && chain != current_) {
            fault(at, id, "the running chain changed");
        } else if (running == 0 && current_ >= 0) {
            const Chain& c = chains()[static_cast<std::size_t>(current_)];
            if (id != c.steps.back()) fault(at, id, "a chain ended before its last step");
            if (f.IsEnabled(TimerId::Timer2))
                fault(at, id, "middle reel still spinning at the end");
            if (f.Interval(TimerId::Timer2) != 30) fault(at, id, "middle reel left slow");
            // A miss is over with its chain, so the lamp must be off now; a jackpot round lasts
            // until Hitiv3, which sets lastReachEnd_ instead.
            if (!c.jackpot) {
                lastReachEnd_ = at;
                if (f.IsEnabled(TimerId::Pre1) || f.IsEnabled(TimerId::Pre2) ||
                    f.foreColor(P2) != colour::Silver) {
                    fault(at, id, "the lamp armed or lit for a miss");
                }
            }
            current_ = -1;
        }

        // Flashing and sprites run exactly through a super chain's slow spin and watching.
        bool slow = false;
        // In chain 4 this means Hit42 and Hit43; during Hit4, Hit44 and Hit45, or with no chain
        // running, the effects must be off.
        if (running == 1) {
            const auto& steps = chains()[static_cast<std::size_t>(chain)].steps;
            slow = chains()[static_cast<std::size_t>(chain)].super &&
                   (step == steps[1] || step == steps[2]);
        }
        if (f.IsEnabled(TimerId::Sp) != slow || f.IsEnabled(TimerId::ActT1) != slow) {
            fault(at, id, "Sp or ActT1 outside a super chain's slow spin");
        }
        for (int i = 0; i < 4; ++i) {
            if (f.visible(Act(i)) != slow) fault(at, id, "a sprite shown outside a super chain");
        }
        if (f.IsEnabled(TimerId::Ttai) && f.IsEnabled(TimerId::Ttai2)) {
            fault(at, id, "chase and flash together");
        }

        switch (id) {
            case TimerId::Pre1:
                ++lightings;
                // The flag is set at the chain's start and cleared at Hitiv3, not at the chain's
                // end, so a lighting between those two still belongs to the jackpot.
                if (!jackpotPending_) fault(at, id, "the lamp lit without a jackpot");
                if (f.number(Text2) != lightings) fault(at, id, "Text2 does not count lightings");
                break;
            case TimerId::Hitiv3:
                jackpotPending_ = false;
                lastReachEnd_ = at;
                if (f.IsEnabled(TimerId::Pre1) || f.IsEnabled(TimerId::Pre2) ||
                    f.fillColor(P1) != colour::DarkGreen || f.foreColor(P2) != colour::Silver) {
                    fault(at, id, "the lamp not dark after the round");
                }
                break;
            case TimerId::Selepic:
                ++sceneryChanges;
                // Exact to the millisecond: after a reach that ended at 10000, Selepic may fire
                // only at 11500.
                if (at != lastReachEnd_ + 1500)
                    fault(at, id, "scenery changed but not after a reach");
                break;
            default:
                break;
        }
    }

  private:
    void fault(Millis at, TimerId id, const char* what) {
        // One firing can add several faults, such as one for each sprite, before the test loop
        // looks at the list.
        if (faults.size() < 10) {
            faults.push_back(std::to_string(at) + " ms after " + std::string(form->timerName(id)) +
                             ": " + what);
        }
    }

    int current_ = -1;
    bool jackpotPending_ = false;
    Millis lastReachEnd_ = -1;
};

TEST(LongRun, ChainsEffectsLampAndSceneryStayInStepOverManySpins) {
    constexpr std::int64_t Spins = 20000;
    SeededRandom random(20240611);
    ChainWatch watch;
    GameForm form(Machine(), Services{&random, nullptr, nullptr, &watch});
    // form takes the watch's address and the watch needs form, so this link is made afterwards,
    // but before StartClick, because onTimer dereferences it at each firing.
    watch.form = &form;
    form.engine().setSleepIdlePolls(true);
    StartClick(form);

    std::int64_t spins = 0;
    Millis lastSpin = 0;
    while (spins < Spins && watch.faults.empty()) {
        const auto next = form.engine().nextDue();
        ASSERT_TRUE(next.has_value()) << "every timer stopped at " << form.now() << " ms";
        form.engine().fireNext(*next);
        if (form.number(Date1(10)) != spins) {
            spins = form.number(Date1(10));
            lastSpin = form.now();
        }
        // The longest gap between spin starts: a revived reach and a re-lottery round.
        ASSERT_LT(form.now() - lastSpin, 40000) << "stalled after spin " << spins;
    }
    for (const std::string& f : watch.faults) ADD_FAILURE() << f;
    // A chain that never ran would pass the checks above without testing anything.
    for (std::size_t c = 0; c < watch.entered.size(); ++c) EXPECT_GT(watch.entered[c], 0) << c;
    EXPECT_GT(watch.lightings, 0);
    EXPECT_GT(watch.sceneryChanges, 0);
}

}  // namespace
}  // namespace forest
