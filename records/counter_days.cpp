#include "records/counter_days.h"

#include <algorithm>
#include <utility>

namespace forest::records {

namespace {

// The session in the list in place of its older copy, or among the others by its start.
void putInPlace(std::vector<Session>& sessions, const Session& s) {
    std::erase_if(sessions, [&](const Session& old) { return old.started == s.started; });
    const auto at = std::find_if(sessions.begin(), sessions.end(),
                                 [&](const Session& old) { return old.started > s.started; });
    sessions.insert(at, s);
}

}  // namespace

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
    if (live_ && live_->started != s.started) {
        // A new session: the one before stays with its day as it was last seen.
        if (live_->day == browser_.today()) {
            stored_.push_back(*live_);
            today_.load(browser_.today(), stored_);
        } else if (live_->day == earlierDay_) {
            putInPlace(earlierSessions_, *live_);
        }
    }
    live_ = s;
    // A session that started before midnight goes on on its own day, shown over the store's
    // copy of it, which lags behind play.
    earlierDirty_ = true;
    if (s.day == browser_.today()) today_.live(s);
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
    earlierSessions_ = sessions;
    earlierDirty_ = true;
}

const DaySummary& CounterDays::earlier() {
    if (!earlierDirty_) return earlier_;
    earlierDirty_ = false;
    if (!live_ || live_->day != earlierDay_) {
        earlier_ = summarize(earlierDay_, earlierSessions_);
        return earlier_;
    }
    // The session still being played, as it is now, in place of what the store has of it.
    std::vector<Session> sessions = earlierSessions_;
    putInPlace(sessions, *live_);
    earlier_ = summarize(earlierDay_, sessions);
    return earlier_;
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
        d.summary = earlier();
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
