#include "records/counter_days.h"

#include <utility>

namespace forest::records {

CounterDays::CounterDays(std::string today) {
    browser_.setDays({}, today);
    today_.load(std::move(today), {});
}

void CounterDays::storedToday(std::vector<Session> sessions) {
    stored_ = std::move(sessions);
    // A store read after the live session was first written holds it already.
    if (live_)
        std::erase_if(stored_, [&](const Session& s) { return s.started == live_->started; });
    today_.load(browser_.today(), stored_);
    if (live_ && live_->day == browser_.today()) today_.live(*live_);
}

void CounterDays::storedDays(std::vector<std::string> days) {
    // The day of the session being played is one, whatever the store has written yet.
    if (live_) days.push_back(live_->day);
    browser_.setDays(std::move(days), browser_.today());
}

void CounterDays::live(const Session& s) {
    if (s.day > browser_.today()) setToday(s.day);
    // A session that started before midnight shows on its own day, from the store.
    if (s.day != browser_.today()) return;
    if (live_ && live_->started != s.started && live_->day == s.day) {
        stored_.push_back(*live_);
        today_.load(s.day, stored_);
    }
    live_ = s;
    today_.live(s);
}

void CounterDays::setToday(const std::string& day) {
    if (day == browser_.today()) return;
    browser_.setToday(day);
    stored_.clear();
    today_.load(day, {});
}

std::optional<std::string> CounterDays::toRead() const {
    if (browser_.onToday() || browser_.shown() == earlierDay_) return std::nullopt;
    return browser_.shown();
}

void CounterDays::earlierDay(const std::string& day, const std::vector<Session>& sessions) {
    if (day != browser_.shown() || browser_.onToday()) return;
    earlierDay_ = day;
    earlier_ = summarize(day, sessions);
}

bool CounterDays::moved(bool changed) {
    // An earlier day is read again each time it is shown: the store may have more by then.
    if (changed) earlierDay_.clear();
    return changed;
}

CounterDay CounterDays::day() {
    CounterDay d;
    if (browser_.onToday()) {
        d.summary = today_.summary();
    } else if (browser_.shown() == earlierDay_) {
        d.summary = earlier_;
    } else {
        // Still being read: the day with nothing on it yet.
        d.summary = summarize(browser_.shown(), {});
    }
    d.daysBack = browser_.daysBack();
    d.earlier = browser_.earlier();
    d.later = browser_.later();
    return d;
}

}  // namespace forest::records
