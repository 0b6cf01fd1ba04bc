#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forest::records {

// Which day the data counter shows: today, or one of the earlier days the records hold.
// Days are local dates, YYYY-MM-DD, which sort as text.
class DayBrowser {
  public:
    // The days the records hold (any order; repeats and today among them are fine).
    void setDays(std::vector<std::string> days, std::string today);
    // A new day begins (the clock passed midnight): it is today from now on.
    void setToday(std::string today);

    const std::string& shown() const { return shown_; }
    const std::string& today() const { return today_; }
    bool onToday() const { return shown_ == today_; }
    // Whether ← and → lead anywhere.
    bool earlier() const;
    bool later() const;
    // ←, →, Home; false when the day shown stays the same.
    bool back();
    bool forward();
    bool home();
    // Calendar days from the day shown to today (0 on today).
    int daysBack() const;

  private:
    std::vector<std::string> days_;  // sorted, unique, without today
    std::string today_;
    std::string shown_;
};

// Whole days from one date to another (negative if `to` is earlier), or none when either is
// not a date.
std::optional<int> daysBetween(std::string_view from, std::string_view to);

}  // namespace forest::records
