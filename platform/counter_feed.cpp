#include "platform/counter_feed.h"

#include <chrono>
#include <utility>

namespace forest {

namespace {

template <typename T>
bool ready(const std::future<T>& f) {
    return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

CounterFeed::CounterFeed(RecordsKeeper* keeper, Today today)
    : keeper_(keeper), todayOf_(std::move(today)) {
    const std::string day = todayOf_();
    today_.load(day, {});
    browser_.setDays({}, day);
    if (keeper_ != nullptr) {
        todayRead_ = keeper_->sessions(day);
        daysRead_ = keeper_->days();
    }
}

void CounterFeed::live(const records::Session& running) {
    running_ = running;
    today_.live(running);
    changed_ = true;
}

void CounterFeed::readDay() {
    changed_ = true;
    if (browser_.onToday() || keeper_ == nullptr) return;
    if (browser_.shown() == earlierDay_ || browser_.shown() == dayReading_) return;
    dayReading_ = browser_.shown();
    dayRead_ = keeper_->sessions(dayReading_);
}

bool CounterFeed::back() {
    if (!browser_.back()) return false;
    readDay();
    return true;
}

bool CounterFeed::forward() {
    if (!browser_.forward()) return false;
    readDay();
    return true;
}

bool CounterFeed::home() {
    if (!browser_.home()) return false;
    changed_ = true;
    return true;
}

bool CounterFeed::poll() {
    if (ready(todayRead_)) {
        // Stored sessions of today from before this game; the one being played on top.
        today_.load(today_.day(), todayRead_.get());
        if (running_) today_.live(*running_);
        changed_ = true;
    }
    if (ready(daysRead_)) {
        std::vector<std::string> days = daysRead_.get();
        // The day a session being played started on is kept too, whatever the file holds.
        if (running_) days.push_back(running_->day);
        browser_.setDays(std::move(days), browser_.today());
        changed_ = true;
    }
    if (ready(dayRead_)) {
        std::vector<records::Session> sessions = dayRead_.get();
        earlierDay_ = std::exchange(dayReading_, {});
        earlier_ = records::summarize(earlierDay_, sessions);
        // Browsed on while it was read: read the day now shown.
        readDay();
    }
    // Past midnight, today is a new day; the session being played stays on its own. The
    // loop comes by often: the date is looked at once a second.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDayCheck_ >= std::chrono::seconds(1)) {
        lastDayCheck_ = now;
        if (const std::string day = todayOf_(); day != browser_.today()) {
            browser_.setToday(day);
            changed_ = true;
        }
    }
    return std::exchange(changed_, false);
}

paint::CounterDay CounterFeed::day() {
    paint::CounterDay d;
    const bool onToday = browser_.onToday();
    if (onToday) {
        d.summary = today_.summary();
    } else if (browser_.shown() == earlierDay_) {
        d.summary = earlier_;
    } else {
        // Still being read: the day with nothing on it yet.
        d.summary = records::summarize(browser_.shown(), {});
    }
    d.daysBack = records::daysBetween(d.summary.day, browser_.today()).value_or(0);
    d.earlier = browser_.earlier();
    d.later = browser_.later();
    return d;
}

}  // namespace forest
