#include "web/counter.h"

#include <utility>

namespace forest::web {

void PageCounter::setShown(bool on) {
    if (on && !shown_) full_ = true;
    shown_ = on;
}

void PageCounter::setLegible(bool on) {
    painter_.setLegible(on);
    full_ = true;
}

void PageCounter::load(const std::string& today, std::vector<records::Session> todays,
                       std::vector<std::string> days) {
    stored_ = std::move(todays);
    live_.reset();
    today_.load(today, stored_);
    browser_.setDays(std::move(days), today);
    showShownDay();
}

void PageCounter::live(const records::Session& s) {
    if (s.day != today_.day()) {
        // Past midnight: the day before is one of the earlier days now.
        stored_.clear();
        browser_.setToday(s.day);
        today_.load(s.day, stored_);
        live_.reset();
    }
    if (live_ && live_->started != s.started) {
        // The next game of the day: the one before is kept with the day's others.
        stored_.push_back(*live_);
        today_.load(s.day, stored_);
    }
    live_ = s;
    today_.live(s);
    if (browser_.onToday()) showShownDay();
}

bool PageCounter::moved(bool changed) {
    if (changed) {
        earlier_ = records::summarize(browser_.shown(), {});
        showShownDay();
    }
    return changed;
}

void PageCounter::earlierDay(const std::string& day,
                             const std::vector<records::Session>& sessions) {
    if (day != browser_.shown() || browser_.onToday()) return;
    earlier_ = records::summarize(day, sessions);
    showShownDay();
}

void PageCounter::showShownDay() {
    paint::CounterDay d;
    d.summary = browser_.onToday() ? today_.summary() : earlier_;
    d.daysBack = browser_.daysBack();
    d.earlier = browser_.earlier();
    d.later = browser_.later();
    painter_.show(std::move(d));
}

bool PageCounter::needsPaint(double now) const {
    return shown_ && (full_ || painter_.due(static_cast<Millis>(now)));
}

std::optional<double> PageCounter::nextHeldChange() const {
    if (!shown_) return std::nullopt;
    const auto held = painter_.nextHeldChange();
    return held ? std::optional<double>(static_cast<double>(*held)) : std::nullopt;
}

bool PageCounter::paint(double now) {
    if (!needsPaint(now)) return false;
    if (full_) painter_.forgetFonts();
    full_ = false;
    const paint::View at{};
    painter_.paint(canvas_, at, paint::DataCounter::rect(at), static_cast<Millis>(now));
    return true;
}

void PageCounter::repaintAll() {
    full_ = true;
}

}  // namespace forest::web
