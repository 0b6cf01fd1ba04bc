// The records of play: kept from the game events alone, they agree with what the simulator
// and the panel report for the same draws; the day's summary and the export read them back.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>

#include "app/sim/simulator.h"
#include "board/panel.h"
#include "machine/machine.h"
#include "records/counter_days.h"
#include "records/day_browser.h"
#include "records/day_summary.h"
#include "records/export.h"
#include "records/game_observer.h"
#include "tests/records/tour_run.h"

namespace forest::records {
namespace {

constexpr UnixMillis Epoch = 1'765'000'000'000;  // a fixed wall clock for virtual time

// Keeps what the sink was told, and what the panel showed at each jackpot.
struct PanelAtJackpot {
    std::int64_t spins, drySpins, kakuhenJackpots, normalJackpots;
};
class TapeSink final : public RecordSink {
  public:
    const GameForm* form = nullptr;
    std::vector<Session> starts, ends;
    std::vector<PanelAtJackpot> panel;
    int progress = 0;
    void sessionStarted(const Session& s) override { starts.push_back(s); }
    void jackpotSettled(const Session&) override {
        const auto n = [&](panel::Counter c) { return form->number(Date1(c)); };
        panel.push_back({n(panel::Spins), n(panel::DrySpins), n(panel::KakuhenJackpots),
                         n(panel::NormalJackpots)});
    }
    void progressed(const Session&) override { ++progress; }
    void sessionEnded(const Session& s) override { ends.push_back(s); }
};

// The tour played as the game plays it, with the recorder watching: until the last spin
// ended, then End.
struct TourWithRecords {
    ScriptedRandom random = test::tourDraws();
    TapeSink sink;
    Recorder recorder{&sink, [](Millis at) { return Epoch + at; },
                      [](UnixMillis) { return std::string("2025-12-06"); }};
    GameObserver watcher{recorder, nullptr};
    GameForm form{Machine(), Services{&random, nullptr, nullptr, &watcher}};

    TourWithRecords() {
        watcher.attach(form);
        sink.form = &form;
        StartClick(form);
        const Millis forever = std::numeric_limits<Millis>::max();
        while (!(recorder.session().spins == test::TourSpins && form.IsEnabled(TimerId::Timer8)))
            if (!form.engine().fireNext(forever)) break;
        EndClick(form);
    }
};

TEST(Records, TheTourKeepsWhatTheSimulatorReportsForTheSameDraws) {
    TourWithRecords run;
    ScriptedRandom again = test::tourDraws();
    std::vector<sim::SpinPoint> spins;
    sim::RunOptions options;
    options.spins = test::TourSpins;
    options.spinLog = &spins;
    const sim::Tally tally = sim::runMachine(again, options);
    ASSERT_TRUE(tally.stopped.empty()) << tally.stopped;

    ASSERT_EQ(run.sink.ends.size(), 1u);
    const Session& s = run.sink.ends[0];
    EXPECT_EQ(s.spins, static_cast<std::int64_t>(tally.spins));
    EXPECT_EQ(s.points, tally.panelNumber[panel::Points]);
    EXPECT_EQ(s.started, Epoch);
    EXPECT_EQ(s.ended, Epoch + run.form.now());

    std::array<std::uint64_t, 2> byMode{};
    std::array<std::uint64_t, odds::JackpotShowCount> shows{};
    std::array<std::uint64_t, odds::NoticeCount> notices{};
    std::int64_t kakuhenAfter = 0, reLotteries = 0;
    for (const Jackpot& j : s.jackpots) {
        ++byMode[static_cast<std::size_t>(j.modeBefore)];
        ++shows[static_cast<std::size_t>(j.show)];
        ++notices[static_cast<std::size_t>(j.notice)];
        kakuhenAfter += j.kakuhenAfter ? 1 : 0;
        reLotteries += j.reLottery ? 1 : 0;
    }
    EXPECT_EQ(byMode[0], tally.modeJackpots[0]);
    EXPECT_EQ(byMode[1], tally.modeJackpots[1]);
    EXPECT_EQ(shows, tally.jackpotShows);
    EXPECT_EQ(notices, tally.jackpotNotices);
    EXPECT_EQ(kakuhenAfter, tally.panelNumber[panel::KakuhenJackpots]);
    EXPECT_EQ(static_cast<std::int64_t>(s.jackpots.size()) - kakuhenAfter,
              tally.panelNumber[panel::NormalJackpots]);
    EXPECT_EQ(reLotteries, tally.panelNumber[panel::ReLotteries]);
    // The tour has every kind: a test that cannot tell them apart would pass on nothing.
    EXPECT_GT(byMode[1], 0u);
    EXPECT_GT(reLotteries, 0);
    EXPECT_GT(kakuhenAfter, 0);
    EXPECT_LT(kakuhenAfter, static_cast<std::int64_t>(s.jackpots.size()));

    // The slump graph drawn again from the records is the simulator's, spin by spin.
    const std::vector<SlumpPoint> slump = slumpOf(s);
    ASSERT_EQ(slump.size(), spins.size() + 1);
    for (std::size_t i = 0; i < spins.size(); ++i)
        EXPECT_EQ(slump[i + 1].points, spins[i].points) << "after spin " << i + 1;

    // Each jackpot as the panel counted it at that moment.
    ASSERT_EQ(run.sink.panel.size(), s.jackpots.size());
    std::int64_t kakuhen = 0;
    for (std::size_t i = 0; i < s.jackpots.size(); ++i) {
        const Jackpot& j = s.jackpots[i];
        const PanelAtJackpot& p = run.sink.panel[i];
        kakuhen += j.kakuhenAfter ? 1 : 0;
        EXPECT_EQ(j.spin, p.spins) << "jackpot " << i;
        EXPECT_EQ(j.spinsSincePrevious, p.drySpins) << "jackpot " << i;
        EXPECT_EQ(kakuhen, p.kakuhenJackpots) << "jackpot " << i;
        EXPECT_EQ(static_cast<std::int64_t>(i + 1) - kakuhen, p.normalJackpots) << "jackpot " << i;
        EXPECT_GT(j.time, i == 0 ? Epoch : s.jackpots[i - 1].time) << "jackpot " << i;
    }
}

TEST(Records, NothingIsKeptBeforeStartOrAfterEnd) {
    TapeSink sink;
    Recorder r(
        &sink, [](Millis at) { return at; }, [](UnixMillis) { return std::string("d"); });
    r.spinStarted(10, odds::NormalMode);
    r.roundPaid(20);
    r.ended(30);
    EXPECT_TRUE(sink.starts.empty());
    EXPECT_TRUE(sink.ends.empty());
    r.started(40);
    r.started(50);  // a second Start is no second session
    r.ended(60);
    r.spinStarted(70, odds::NormalMode);
    ASSERT_EQ(sink.starts.size(), 1u);
    ASSERT_EQ(sink.ends.size(), 1u);
    EXPECT_EQ(sink.ends[0].spins, 0);
    EXPECT_EQ(sink.ends[0].started, 40);
}

// A session from a line of spins: "n" a normal spin, "k" a kakuhen one; a capital letter is
// a jackpot on that spin that leads to kakuhen ("K", "N" to normal after it: see below).
Session sessionOf(std::string_view spins, std::int64_t startedAt = 0) {
    Session s;
    s.day = "2025-12-06";
    s.started = startedAt;
    std::int64_t previous = 0;
    bool kakuhen = false;
    for (char c : spins) {
        ++s.spins;
        if (!kakuhen) s.points -= odds::NormalSpinCost;
        if (c == 'n' || c == 'k') continue;
        // Upper case: a jackpot. 'J' leads to kakuhen mode, 'X' back to normal.
        Jackpot j;
        j.spin = s.spins;
        j.spinsSincePrevious = s.spins - previous;
        previous = s.spins;
        j.modeBefore = kakuhen ? odds::KakuhenMode : odds::NormalMode;
        j.kakuhenAfter = c == 'J';
        kakuhen = j.kakuhenAfter;
        s.points += odds::JackpotPoints;
        s.jackpots.push_back(j);
    }
    return s;
}

TEST(DaySummary, CountsChainsAndSpinsAcrossTheDaysSessions) {
    struct Case {
        const char* name;
        std::vector<std::string_view> sessions;
        std::int64_t sinceLast, spins;
        int kakuhen, normal;
        std::vector<JackpotLine> last;  // newest first
    };
    const std::vector<Case> cases = {
        {"no play", {}, 0, 0, 0, 0, {}},
        {"dry", {"nnnn"}, 4, 4, 0, 0, {}},
        {"a chain of three",
         {"nnJkJkkXnn"},
         2,
         10,
         2,
         1,
         {{3, false, 3}, {2, true, 2}, {3, true, 1}}},
        // The dry spins of the first session run on into the second one's first jackpot, but
        // a chain never does: every session starts in normal mode.
        {"two sessions", {"nJkn", "nnX"}, 0, 7, 1, 1, {{5, false, 1}, {2, true, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<Session> sessions;
        for (auto line : c.sessions) sessions.push_back(sessionOf(line));
        const DaySummary d = summarize("2025-12-06", sessions);
        EXPECT_EQ(d.spinsSinceLastJackpot, c.sinceLast) << c.name;
        EXPECT_EQ(d.spins, c.spins) << c.name;
        EXPECT_EQ(d.kakuhenJackpots, c.kakuhen) << c.name;
        EXPECT_EQ(d.normalJackpots, c.normal) << c.name;
        EXPECT_EQ(d.lastJackpots, c.last) << c.name;
        // The day's graph runs on from session to session and ends at the day's points.
        ASSERT_EQ(d.slump.size(), static_cast<std::size_t>(c.spins) + 1) << c.name;
        std::int64_t points = 0;
        for (const Session& s : sessions) points += s.points;
        EXPECT_EQ(d.slump.back().points, points) << c.name;
    }
}

TEST(DaySummary, ListsTheLastTenJackpotsNewestFirst) {
    std::string line;
    for (int i = 1; i <= 12; ++i) line += std::string(static_cast<std::size_t>(i - 1), 'n') + "X";
    const std::vector<Session> one{sessionOf(line)};
    const DaySummary d = summarize("2025-12-06", one);
    ASSERT_EQ(d.lastJackpots.size(), 10u);
    EXPECT_EQ(d.lastJackpots.front().spinsTook, 12);
    EXPECT_EQ(d.lastJackpots.back().spinsTook, 3);
}

TEST(DaySummary, TodayFollowsTheRunningSessionAfterTheStoredOnes) {
    Today today;
    today.load("2025-12-06", {sessionOf("nnX")});
    Session running = sessionOf("nJ");
    today.live(running);
    EXPECT_EQ(today.summary().spins, 5);
    running = sessionOf("nJkkkk");
    today.live(running);
    EXPECT_EQ(today.summary().spins, 9);
    EXPECT_EQ(today.summary().spinsSinceLastJackpot, 4);
    EXPECT_EQ(today.summary().kakuhenJackpots, 1);
    // Played past midnight: the session stays with the day it started on.
    running.day = "2025-12-07";
    today.live(running);
    EXPECT_EQ(today.day(), "2025-12-07");
    EXPECT_EQ(today.summary().spins, 6);
}

TEST(Export, JsonHoldsEverySessionWithItsJackpotsAndCsvOneRowPerJackpot) {
    TourWithRecords run;
    Session killed = sessionOf("nnJk", Epoch + 100000);
    const std::vector<Session> sessions{run.sink.ends[0], killed};
    const auto json = nlohmann::json::parse(exportJson(sessions));
    ASSERT_EQ(json["sessions"].size(), 2u);
    const auto& first = json["sessions"][0];
    EXPECT_EQ(first["started"], "2025-12-06T05:46:40.000Z");
    EXPECT_EQ(first["spins"], test::TourSpins);
    EXPECT_EQ(first["points"], run.sink.ends[0].points);
    ASSERT_EQ(first["jackpots"].size(), run.sink.ends[0].jackpots.size());
    const auto& j = first["jackpots"][0];
    EXPECT_EQ(j["spin"], run.sink.ends[0].jackpots[0].spin);
    EXPECT_EQ(j["kakuhen_after"], run.sink.ends[0].jackpots[0].kakuhenAfter);
    for (const char* key :
         {"time", "spins_since_previous", "mode_before", "presentation", "notice", "re_lottery"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_TRUE(json["sessions"][1]["ended"].is_null());

    const std::string csv = exportCsv(sessions);
    const auto rows = std::count(csv.begin(), csv.end(), '\n');
    EXPECT_EQ(static_cast<std::size_t>(rows), 1 + run.sink.ends[0].jackpots.size() + 1);
}

}  // namespace
}  // namespace forest::records

namespace forest::records {
namespace {

TEST(DayBrowser, ArrowsWalkTheKeptDaysAndHomeComesBackToToday) {
    DayBrowser b;
    b.setDays({"2026-12-10", "2026-12-14", "2026-12-01", "2026-12-14", "2026-12-15"}, "2026-12-15");
    EXPECT_TRUE(b.onToday());
    EXPECT_FALSE(b.forward());
    EXPECT_FALSE(b.later());
    struct Step {
        char key;  // < > h
        bool moved;
        const char* shown;
        int daysBack;
        bool earlier, later;
    };
    const Step steps[] = {
        {'<', true, "2026-12-14", 1, true, true},   {'<', true, "2026-12-10", 5, true, true},
        {'<', true, "2026-12-01", 14, false, true}, {'<', false, "2026-12-01", 14, false, true},
        {'>', true, "2026-12-10", 5, true, true},   {'h', true, "2026-12-15", 0, true, false},
        {'h', false, "2026-12-15", 0, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(1, s.key) + " to " + s.shown);
        const bool moved = s.key == '<' ? b.back() : s.key == '>' ? b.forward() : b.home();
        EXPECT_EQ(moved, s.moved);
        EXPECT_EQ(b.shown(), s.shown);
        EXPECT_EQ(b.daysBack(), s.daysBack);
        EXPECT_EQ(b.earlier(), s.earlier);
        EXPECT_EQ(b.later(), s.later);
    }
}

TEST(DayBrowser, MidnightMovesTodayOnForThoseLookingAtItOnly) {
    DayBrowser watching, browsing;
    watching.setDays({"2026-12-14"}, "2026-12-15");
    browsing.setDays({"2026-12-14"}, "2026-12-15");
    browsing.back();
    watching.setToday("2026-12-16");
    browsing.setToday("2026-12-16");
    EXPECT_EQ(watching.shown(), "2026-12-16");
    EXPECT_EQ(browsing.shown(), "2026-12-14");
    EXPECT_EQ(browsing.daysBack(), 2);
    // The day that just ended is one to go back to.
    EXPECT_TRUE(watching.back());
    EXPECT_EQ(watching.shown(), "2026-12-15");
}

TEST(DaysBetween, CountsCalendarDaysAcrossMonthsYearsAndLeapDays) {
    const std::tuple<const char*, const char*, std::optional<int>> cases[] = {
        {"2026-12-15", "2026-12-15", 0},  {"2026-12-14", "2026-12-15", 1},
        {"2025-12-31", "2026-01-01", 1},  {"2024-02-28", "2024-03-01", 2},
        {"2023-02-28", "2023-03-01", 1},  {"2026-12-15", "2026-11-15", -30},
        {"2026-13-01", "2026-12-15", {}}, {"2026-12-1", "2026-12-15", {}},
        {"", "2026-12-15", {}},           {"2026-12-15", "20261215xx", {}},
    };
    for (const auto& [from, to, want] : cases) {
        SCOPED_TRACE(std::string(from) + " → " + to);
        EXPECT_EQ(daysBetween(from, to), want);
    }
}

}  // namespace
}  // namespace forest::records

namespace forest::records {
namespace {

Session sessionOn(const std::string& day, UnixMillis started, std::int64_t spins) {
    Session s;
    s.day = day;
    s.started = started;
    s.spins = spins;
    s.points = -11 * spins;
    return s;
}

TEST(CounterDays, TodayIsTheStoredSessionsWithThePlayOnTopCountedOnce) {
    CounterDays days("2026-12-15");
    const Session morning = sessionOn("2026-12-15", 1000, 40);
    Session playing = sessionOn("2026-12-15", 2000, 5);
    days.live(playing);
    // The store's answer came after Start and holds the session being played already.
    days.storedToday({morning, playing});
    EXPECT_EQ(days.day().summary.spins, 45);
    playing.spins = 6;
    days.live(playing);
    EXPECT_EQ(days.day().summary.spins, 46);
    // Another game the same day: the one before stays with the day.
    days.live(sessionOn("2026-12-15", 3000, 1));
    EXPECT_EQ(days.day().summary.spins, 47);
    EXPECT_EQ(days.day().daysBack, 0);
}

TEST(CounterDays, AnEarlierDayIsReadWhenShownAndOnlyItsOwnAnswerCounts) {
    CounterDays days("2026-12-15");
    days.storedDays({"2026-12-10", "2026-12-14"});
    EXPECT_FALSE(days.toRead());
    ASSERT_TRUE(days.back());
    EXPECT_EQ(days.toRead(), "2026-12-14");
    EXPECT_EQ(days.day().summary.spins, 0);                           // not read yet
    days.earlierDay("2026-12-10", {sessionOn("2026-12-10", 1, 99)});  // a late answer
    EXPECT_EQ(days.day().summary.spins, 0);
    days.earlierDay("2026-12-14", {sessionOn("2026-12-14", 1, 30)});
    EXPECT_FALSE(days.toRead());
    EXPECT_EQ(days.day().summary.spins, 30);
    EXPECT_EQ(days.day().daysBack, 1);
    // Gone and back: read again, the store may hold more by then.
    ASSERT_TRUE(days.home());
    EXPECT_FALSE(days.toRead());
    ASSERT_TRUE(days.back());
    EXPECT_EQ(days.toRead(), "2026-12-14");
}

TEST(CounterDays, PastMidnightTodayIsTheNewDayAndTheOldOneIsBehindIt) {
    CounterDays days("2026-12-15");
    days.storedToday({sessionOn("2026-12-15", 1000, 40)});
    Session playing = sessionOn("2026-12-15", 2000, 5);
    days.live(playing);
    days.setToday("2026-12-16");
    EXPECT_EQ(days.day().summary.day, "2026-12-16");
    EXPECT_EQ(days.day().summary.spins, 0);
    // The session begun yesterday goes on there, not on today.
    playing.spins = 9;
    days.live(playing);
    EXPECT_EQ(days.day().summary.spins, 0);
    ASSERT_TRUE(days.back());
    EXPECT_EQ(days.toRead(), "2026-12-15");
    ASSERT_TRUE(days.home());
    // A game started after midnight, told before the clock was looked at, is today's.
    CounterDays page("2026-12-16");
    page.live(sessionOn("2026-12-17", 5000, 2));
    EXPECT_EQ(page.today(), "2026-12-17");
    EXPECT_EQ(page.day().summary.spins, 2);
    EXPECT_TRUE(page.day().earlier);
}

TEST(CounterDays, TheDayBeforeHoldsTheSessionPlayedPastMidnightAndFollowsIt) {
    const Session morning = sessionOn("2026-12-15", 1000, 40);
    Session playing = sessionOn("2026-12-15", 2000, 5);
    // The store's copy of the session lags behind play, or it has none of it yet.
    const std::vector<std::vector<Session>> stores = {{morning, sessionOn("2026-12-15", 2000, 6)},
                                                      {morning}};
    for (const auto& stored : stores) {
        SCOPED_TRACE(stored.size());
        CounterDays days("2026-12-15");
        days.storedToday({morning});
        days.live(playing);
        days.setToday("2026-12-16");
        playing.spins = 17;
        days.live(playing);
        ASSERT_TRUE(days.back());
        ASSERT_EQ(days.toRead(), "2026-12-15");
        days.earlierDay("2026-12-15", stored);
        EXPECT_EQ(days.day().summary.spins, 57);
        playing.spins = 20;
        days.live(playing);
        EXPECT_EQ(days.day().summary.spins, 60);
        // A game started after midnight counts today; the one before stays as it ended.
        days.live(sessionOn("2026-12-16", 9000, 3));
        EXPECT_EQ(days.day().summary.spins, 60);
        ASSERT_TRUE(days.home());
        EXPECT_EQ(days.day().summary.spins, 3);
    }
}

}  // namespace
}  // namespace forest::records
