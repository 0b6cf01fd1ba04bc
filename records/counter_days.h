#pragma once
#include <optional>
#include <string>
#include <vector>

#include "records/day_browser.h"
#include "records/day_summary.h"
#include "records/record.h"

namespace forest::records {

// The day the data counter shows, and where the player may go from it.
struct CounterDay {
    DaySummary summary;    // summary.day is the date, YYYY-MM-DD
    int daysBack = 0;      // 0: today; 1: the day before; ...
    bool earlier = false;  // a day with records before it (←)
    bool later = false;    // a day after it (→)
    bool operator==(const CounterDay&) const = default;
};

// What the data counter shows, the same in both windows: today from the stored sessions and
// the one being played, and an earlier day once the store has read it for the player who
// browsed to it. The store is the window's own (a file read on another thread, the browser's
// storage): this only says which day it must read, and takes the answer.
class CounterDays {
  public:
    explicit CounterDays(std::string today);

    // Today's stored sessions, without the one being played (they may come after it started).
    void storedToday(std::vector<Session> sessions);
    // The days the store holds (any order).
    void storedDays(std::vector<std::string> days);
    // The session being played changed. A new session (another start time) puts the one
    // before with the day's stored ones; one that started on a later day makes that today.
    // One that started before midnight goes on counting on its own day, when that is shown.
    void live(const Session& s);
    // The clock passed midnight: a counter showing today goes on to the new day, whose
    // sessions are those started on it.
    void setToday(const std::string& day);

    // ←, →, Home: whether the day shown changed.
    bool back() { return moved(browser_.back()); }
    bool forward() { return moved(browser_.forward()); }
    bool home() { return moved(browser_.home()); }
    // The earlier day on show that the store has yet to read, if any.
    std::optional<std::string> toRead() const;
    // An earlier day's sessions as the store read them; ignored unless that day is on show.
    void earlierDay(const std::string& day, const std::vector<Session>& sessions);

    const std::string& today() const { return browser_.today(); }
    const DayBrowser& browser() const { return browser_; }
    CounterDay day();
    // Today's, whichever day is shown.
    const DaySummary& todaySummary() { return today_.summary(); }

  private:
    bool moved(bool changed);
    const DaySummary& earlier();

    DayBrowser browser_;
    Today today_;
    std::vector<Session> stored_;  // today's, without the live one
    std::optional<Session> live_;
    std::string earlierDay_;  // the earlier day read, its sessions and their summary
    std::vector<Session> earlierSessions_;
    DaySummary earlier_;
    bool earlierDirty_ = false;
};

}  // namespace forest::records
