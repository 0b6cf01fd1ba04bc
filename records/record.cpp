/*
 * Rebuilds a session's slump line from its jackpots and converts modes, shows, notices and times
 * to and from the text used outside the program. The name tables serve both directions, so a name
 * written by one function is found again by its counterpart.
 */
#include "records/record.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace forest::records {

namespace {
// Indexed by the enum's value: the order must follow JackpotShow, and a changed name no longer
// matches text already stored.
constexpr std::array<std::string_view, odds::JackpotShowCount> ShowNames = {
    "normal", "stop_and_revive", "super", "near_miss_revive", "group_super", "group_near_miss"};
constexpr std::array<std::string_view, odds::NoticeCount> NoticeNames = {"none", "ion", "group"};
}  // namespace

std::vector<SlumpPoint> slumpOf(const Session& s) {
    std::vector<SlumpPoint> out;
    out.reserve(static_cast<std::size_t>(s.spins) + 1);
    out.push_back({0, 0});
    std::int64_t points = 0;
    bool kakuhen = false;
    // A single cursor walks the jackpots, so they must be in ascending spin order; one out of
    // order would stop it and hide those after it.
    auto next = s.jackpots.begin();
    for (std::int64_t spin = 1; spin <= s.spins; ++spin) {
        if (!kakuhen) points -= odds::NormalSpinCost;
        // A spin draws at most one jackpot.
        if (next != s.jackpots.end() && next->spin == spin) {
            points += odds::JackpotPoints;
            kakuhen = next->kakuhenAfter;
            ++next;
        }
        out.push_back({spin, points});
    }
    // There is always a point to overwrite: with no spins it is the one for spin 0.
    out.back().points = s.points;
    return out;
}

std::string_view modeName(int mode) {
    return mode == odds::KakuhenMode ? "kakuhen" : "normal";
}

std::string_view showName(odds::JackpotShow show) {
    return ShowNames[static_cast<std::size_t>(show)];
}

std::string_view noticeName(odds::Notice notice) {
    return NoticeNames[static_cast<std::size_t>(notice)];
}

std::optional<odds::JackpotShow> showNamed(std::string_view name) {
    for (std::size_t i = 0; i < ShowNames.size(); ++i)
        if (ShowNames[i] == name) return static_cast<odds::JackpotShow>(i);
    return std::nullopt;
}

std::optional<odds::Notice> noticeNamed(std::string_view name) {
    for (std::size_t i = 0; i < NoticeNames.size(); ++i)
        if (NoticeNames[i] == name) return static_cast<odds::Notice>(i);
    return std::nullopt;
}

std::string isoTime(UnixMillis t) {
    using namespace std::chrono;
    constexpr std::int64_t MsPerDay = 86'400'000;
    // Rounds down for times before 1970, where plain division would round towards zero: t = -1
    // gives day -1 and ms 86399999, that is 1969-12-31T23:59:59.999Z.
    const std::int64_t day = t >= 0 ? t / MsPerDay : (t - MsPerDay + 1) / MsPerDay;
    const std::int64_t ms = t - day * MsPerDay;
    const year_month_day ymd{sys_days{days{day}}};
    char out[40];
    std::snprintf(out, sizeof out, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ms / 3'600'000),
                  static_cast<int>(ms / 60'000 % 60), static_cast<int>(ms / 1000 % 60),
                  static_cast<int>(ms % 1000));
    return out;
}

}  // namespace forest::records
