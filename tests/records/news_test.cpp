// What the page's live region says: the tour's reaches, jackpots, kakuhen and End, as many
// as the simulator counts for the same draws, in the order they happen, and nothing a spin.
#include "records/news.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "app/sim/simulator.h"
#include "board/panel.h"
#include "machine/machine.h"
#include "records/game_observer.h"
#include "tests/records/tour_run.h"

namespace forest::records {
namespace {

TEST(News, TheTourSaysEachReachJackpotAndKakuhenEndOnceAndEndLast) {
    ScriptedRandom random = test::tourDraws();
    Recorder recorder(
        nullptr, [](Millis at) { return at; },
        [](UnixMillis) { return std::string("2025-12-06"); });
    News news;
    GameObserver watcher(recorder, &news);
    GameForm form(Machine(), Services{&random, nullptr, nullptr, &watcher});
    watcher.attach(form);
    news.attach(form);
    StartClick(form);
    std::vector<std::string> said;
    const Millis forever = std::numeric_limits<Millis>::max();
    while (!(recorder.session().spins == test::TourSpins && form.IsEnabled(TimerId::Timer8))) {
        if (!form.engine().fireNext(forever)) break;
        for (std::string& w : news.take()) said.push_back(std::move(w));
    }
    EndClick(form);
    for (std::string& w : news.take()) said.push_back(std::move(w));

    ScriptedRandom again = test::tourDraws();
    sim::RunOptions options;
    options.spins = test::TourSpins;
    const sim::Tally tally = sim::runMachine(again, options);
    const auto sum = [](const auto& a) {
        return std::accumulate(a.begin(), a.end(), std::uint64_t{0});
    };
    const auto count = [&](std::string_view w) {
        return static_cast<std::uint64_t>(std::count(said.begin(), said.end(), std::string(w)));
    };

    EXPECT_EQ(count(News::Reach), sum(tally.modeReaches));
    EXPECT_EQ(count(News::JackpotKakuhen) + count(News::JackpotNormal) + count(News::Jackpot),
              sum(tally.modeJackpots));
    EXPECT_EQ(count(News::Promoted), tally.reLotteries);
    EXPECT_EQ(count(News::Jackpot), tally.reLotteries);  // said plainly, then promoted
    EXPECT_EQ(static_cast<std::int64_t>(count(News::JackpotKakuhen) + count(News::Promoted)),
              tally.panelNumber[panel::KakuhenJackpots]);
    // The tour has each kind, and kakuhen ends in it.
    EXPECT_GT(count(News::JackpotKakuhen), 0u);
    EXPECT_GT(count(News::JackpotNormal), 0u);
    EXPECT_GT(count(News::KakuhenOver), 0u);
    EXPECT_LT(said.size(), 3 * tally.spins);

    // Each jackpot after a reach; each end of kakuhen after a jackpot to it, with no other
    // end of kakuhen between.
    bool reached = false, kakuhen = false;
    for (const std::string& w : said) {
        SCOPED_TRACE(w);
        if (w == News::Reach) reached = true;
        if (w == News::JackpotKakuhen || w == News::JackpotNormal || w == News::Jackpot) {
            EXPECT_TRUE(reached);
            reached = false;
        }
        if (w == News::JackpotKakuhen || w == News::Promoted) kakuhen = true;
        if (w == News::KakuhenOver) {
            EXPECT_TRUE(kakuhen);
            kakuhen = false;
        }
    }
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), News::Ended);
    EXPECT_EQ(count(News::Ended), 1u);
}

}  // namespace
}  // namespace forest::records
