#pragma once
// What the data counter shows on the desktop: today from the records and the session being
// played, and earlier days read from the records when the player browses to them. Reads run
// on the records keeper's thread; the loop polls for their answers and never waits on one.
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "paint/data_counter.h"
#include "platform/records_keeper.h"
#include "records/day_browser.h"
#include "records/day_summary.h"

namespace forest {

class CounterFeed {
  public:
    // The local date now; the game's clock, a test's otherwise.
    using Today = std::function<std::string()>;

    // keeper may be null (no records): the counter then shows the session being played.
    CounterFeed(RecordsKeeper* keeper, Today today);

    // The session being played changed.
    void live(const records::Session& running);
    // ←, →, Home: whether the day shown changed.
    bool back();
    bool forward();
    bool home();
    // Takes the answers of finished reads, and notices a new day; whether what the counter
    // shows changed since the last call.
    bool poll();
    // A read is under way: poll again soon.
    bool waiting() const { return todayRead_.valid() || daysRead_.valid() || dayRead_.valid(); }
    paint::CounterDay day();

  private:
    void readDay();

    RecordsKeeper* keeper_;
    Today todayOf_;
    records::Today today_;
    records::DayBrowser browser_;
    std::optional<records::Session> running_;
    // The earlier day on show, once read.
    std::string earlierDay_;
    records::DaySummary earlier_;
    std::future<std::vector<records::Session>> todayRead_, dayRead_;
    std::string dayReading_;
    std::future<std::vector<std::string>> daysRead_;
    bool changed_ = true;
    std::chrono::steady_clock::time_point lastDayCheck_{};
};

}  // namespace forest
