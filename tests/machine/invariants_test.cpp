/*
 * Plays seeded games with an invariant checker attached as the observer, then asks the checker
 * what it saw. One test expects no violation over a long run; the other spoils a counter on
 * purpose and expects a report, so that silence in the first means something.
 */
#include "machine/invariants.h"

#include <gtest/gtest.h>

#include "board/random.h"
#include "machine/machine.h"

namespace forest {
namespace {

struct CheckedRun {
    // Declared before form, which is given the addresses of both: they exist before it is built
    // and outlive it.
    SeededRandom random;
    InvariantChecker checker;
    GameForm form;
    explicit CheckedRun(std::uint64_t seed)
        : random(seed), form(Machine(), Services{&random, nullptr, nullptr, &checker}) {
        checker.attach(form);
        form.engine().setSleepIdlePolls(true);
        StartClick(form);
    }
    // spins is a total read from Date1(10), not a number to add: 51 after 50 runs only until the
    // next spin start.
    void playSpins(std::int64_t spins) {
        std::int64_t started = form.number(Date1(10));
        Millis startedAt = form.now();
        while (started < spins) {
            const auto next = form.engine().nextDue();
            ASSERT_TRUE(next.has_value()) << "the machine stopped";
            // A stalled chain may keep polling forever: no spin for a minute is a stall.
            ASSERT_LT(*next - startedAt, 60000) << "no spin started for a minute";
            form.engine().fireNext(*next);
            if (form.number(Date1(10)) != started) {
                started = form.number(Date1(10));
                startedAt = form.now();
            }
        }
    }
};

TEST(Invariants, HoldOverManySpinsOfEveryPresentation) {
    CheckedRun run(20261214);
    run.playSpins(20000);
    // The message is evaluated only on failure, so front() never meets an empty list.
    EXPECT_TRUE(run.checker.violations().empty()) << run.checker.violations().front();
    EXPECT_GT(run.checker.checks(), 100000u);
    // Every presentation had its turn.
    for (int tally : {14, 15, 16, 17, 18, 19}) EXPECT_GT(run.form.number(Date1(tally)), 0) << tally;
}

TEST(Invariants, CatchACounterThatDrifts) {
    CheckedRun run(7);
    run.playSpins(50);
    ASSERT_TRUE(run.checker.violations().empty());
    // A jackpot counted by mode but not by presentation.
    const_cast<GameForm&>(run.form).Bump(Date1(13));
    run.playSpins(51);
    EXPECT_FALSE(run.checker.violations().empty());
}

}  // namespace
}  // namespace forest
