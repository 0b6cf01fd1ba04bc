/*
 * Keeps the painter in step with the day chosen in days_. A change of sessions or day goes through
 * showShownDay, which hands the day to the painter, and drawing waits for paint. full_ asks for a
 * whole redraw and stays set while the counter is hidden, because paint then returns early.
 */
#include "web/counter.h"

#include <algorithm>
#include <utility>

namespace forest::web {

void PageCounter::setShown(bool on) {
    // Only the step from hidden to shown forces a full repaint; repeating true does not.
    if (on && !shown_) full_ = true;
    shown_ = on;
}

void PageCounter::setLegible(bool on) {
    painter_.setLegible(on);
    full_ = true;
}

void PageCounter::load(const std::string& today, std::vector<records::Session> kept) {
    std::vector<std::string> days;
    std::vector<records::Session> todays;
    for (records::Session& s : kept) {
        // The day is copied before the next line may move the session away. Sessions of other days
        // are dropped here, and just their dates are kept.
        if (std::find(days.begin(), days.end(), s.day) == days.end()) days.push_back(s.day);
        if (s.day == today) todays.push_back(std::move(s));
    }
    days_ = records::CounterDays(today);
    days_.storedToday(std::move(todays));
    days_.storedDays(std::move(days));
    showShownDay();
}

void PageCounter::live(const records::Session& s) {
    days_.live(s);
    showShownDay();
}

bool PageCounter::moved(bool changed) {
    if (changed) showShownDay();
    return changed;
}

void PageCounter::earlierDay(const std::string& day,
                             const std::vector<records::Session>& sessions) {
    days_.earlierDay(day, sessions);
    showShownDay();
}

void PageCounter::showShownDay() {
    painter_.show(days_.day());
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
    // Must be tested before full_ is cleared below: fonts are forgotten only for a full repaint.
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
