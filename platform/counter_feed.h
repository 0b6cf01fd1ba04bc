#pragma once
// What the data counter shows on the desktop: the counter's days (records/counter_days.h) fed
// from the records file. Reads run on the records keeper's thread; the loop polls for their
// answers and never waits on one.
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "paint/data_counter.h"
#include "platform/records_keeper.h"
#include "records/counter_days.h"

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
    bool back() { return moved(days_.back()); }
    bool forward() { return moved(days_.forward()); }
    bool home() { return moved(days_.home()); }
    // Takes the answers of finished reads, and notices a new day; whether what the counter
    // shows changed since the last call.
    bool poll();
    // A read is under way: poll again soon.
    bool waiting() const { return todayRead_.valid() || daysRead_.valid() || dayRead_.valid(); }
    paint::CounterDay day() { return days_.day(); }

  private:
    bool moved(bool changed);
    // Asks the file for the earlier day on show, unless it is being read.
    void readShownDay();

    RecordsKeeper* keeper_;
    Today todayOf_;
    records::CounterDays days_;
    std::future<std::vector<records::Session>> todayRead_, dayRead_;
    std::string dayReading_;
    std::future<std::vector<std::string>> daysRead_;
    bool changed_ = true;
    std::chrono::steady_clock::time_point lastDayCheck_{};
};

}  // namespace forest
