#include "records/day_browser.h"

#include <algorithm>
#include <charconv>

namespace forest::records {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
std::optional<long> dayNumber(std::string_view d) {
    if (d.size() != 10 || d[4] != '-' || d[7] != '-') return std::nullopt;
    const auto field = [&](std::size_t at, std::size_t len) -> std::optional<int> {
        int v = 0;
        const char* first = d.data() + at;
        const auto [end, ec] = std::from_chars(first, first + len, v);
        if (ec != std::errc() || end != first + len) return std::nullopt;
        return v;
    };
    const auto y = field(0, 4), m = field(5, 2), dd = field(8, 2);
    if (!y || !m || !dd || *m < 1 || *m > 12 || *dd < 1 || *dd > 31) return std::nullopt;
    // Howard Hinnant's days_from_civil.
    const long yy = *y - (*m <= 2 ? 1 : 0);
    const long era = (yy >= 0 ? yy : yy - 399) / 400;
    const long yoe = yy - era * 400;
    const long doy = (153 * (*m + (*m > 2 ? -3 : 9)) + 2) / 5 + *dd - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

std::optional<int> daysBetween(std::string_view from, std::string_view to) {
    const auto a = dayNumber(from), b = dayNumber(to);
    if (!a || !b) return std::nullopt;
    return static_cast<int>(*b - *a);
}

void DayBrowser::setDays(std::vector<std::string> days, std::string today) {
    days_ = std::move(days);
    std::sort(days_.begin(), days_.end());
    days_.erase(std::unique(days_.begin(), days_.end()), days_.end());
    const std::string keep = shown_;
    today_ = std::move(today);
    std::erase(days_, today_);
    // The day on show stays if the records still hold it.
    shown_ = std::binary_search(days_.begin(), days_.end(), keep) ? keep : today_;
}

void DayBrowser::setToday(std::string today) {
    if (today == today_) return;
    const bool wasToday = onToday();
    std::vector<std::string> days = days_;
    if (!today_.empty()) days.push_back(today_);
    const std::string shown = shown_;
    setDays(std::move(days), std::move(today));
    // Someone looking at today goes on to the new today; someone browsing stays where they are.
    shown_ = wasToday ? today_ : shown;
}

bool DayBrowser::earlier() const {
    return !days_.empty() && days_.front() < shown_;
}

bool DayBrowser::later() const {
    return !onToday();
}

bool DayBrowser::back() {
    // The latest kept day before the one shown.
    const auto it = std::lower_bound(days_.begin(), days_.end(), shown_);
    if (it == days_.begin()) return false;
    shown_ = *std::prev(it);
    return true;
}

bool DayBrowser::forward() {
    if (onToday()) return false;
    const auto it = std::upper_bound(days_.begin(), days_.end(), shown_);
    // Past the last kept day (or a kept day after today, from a clock set back) is today.
    shown_ = it != days_.end() && *it < today_ ? *it : today_;
    return true;
}

bool DayBrowser::home() {
    if (onToday()) return false;
    shown_ = today_;
    return true;
}

int DayBrowser::daysBack() const {
    return daysBetween(shown_, today_).value_or(0);
}

}  // namespace forest::records
