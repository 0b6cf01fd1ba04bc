#include "platform/counter_feed.h"

#include <utility>

namespace forest {

namespace {

template <typename T>
bool ready(const std::future<T>& f) {
    return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

CounterFeed::CounterFeed(RecordsKeeper* keeper, Today today)
    : keeper_(keeper), todayOf_(std::move(today)), days_(todayOf_()) {
    if (keeper_ != nullptr) {
        todayRead_ = keeper_->sessions(days_.today());
        daysRead_ = keeper_->days();
    }
}

void CounterFeed::live(const records::Session& running) {
    days_.live(running);
    changed_ = true;
}

bool CounterFeed::moved(bool changed) {
    if (changed) {
        changed_ = true;
        readShownDay();
    }
    return changed;
}

void CounterFeed::readShownDay() {
    const auto day = days_.toRead();
    if (!day || keeper_ == nullptr || (dayRead_.valid() && *day == dayReading_)) return;
    dayReading_ = *day;
    dayRead_ = keeper_->sessions(dayReading_);
}

bool CounterFeed::poll() {
    if (ready(todayRead_)) {
        days_.storedToday(todayRead_.get());
        changed_ = true;
    }
    if (ready(daysRead_)) {
        days_.storedDays(daysRead_.get());
        changed_ = true;
    }
    if (ready(dayRead_)) {
        days_.earlierDay(std::exchange(dayReading_, {}), dayRead_.get());
        changed_ = true;
        // Browsed on while it was read: read the day now shown.
        readShownDay();
    }
    // Past midnight, today is a new day. The loop comes by often: the date is looked at
    // once a second.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDayCheck_ >= std::chrono::seconds(1)) {
        lastDayCheck_ = now;
        if (const std::string day = todayOf_(); day != days_.today()) {
            days_.setToday(day);
            changed_ = true;
        }
    }
    return std::exchange(changed_, false);
}

}  // namespace forest
