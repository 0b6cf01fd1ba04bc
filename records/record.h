#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/odds.h"

// What the game keeps of its play: sessions (Start to End) and their jackpots. Plain data,
// shared by the recorder, the day's summary, the export and the stores on disk and in the page.
namespace forest::records {

// Wall-clock time in ms since 1970-01-01 UTC.
using UnixMillis = std::int64_t;

struct Jackpot {
    UnixMillis time = 0;                  // when it was settled (the panel counts it then)
    std::int64_t spin = 0;                // the panel's total-spins value: the spin that drew it
    std::int64_t spinsSincePrevious = 0;  // from the session's previous jackpot, or its start
    int modeBefore = odds::NormalMode;    // the mode of the spin that drew it
    odds::JackpotShow show = odds::JackpotShow::Normal;
    odds::Notice notice = odds::Notice::None;
    bool reLottery = false;
    bool kakuhenAfter = false;
    bool operator==(const Jackpot&) const = default;
};

struct Session {
    std::int64_t id = 0;  // the store's; 0 until stored
    std::string day;      // the local date it started on, YYYY-MM-DD
    UnixMillis started = 0;
    std::optional<UnixMillis> ended;  // none while playing, or after a kill
    UnixMillis updated = 0;           // the last time it was written
    std::int64_t spins = 0;           // spins started
    std::int64_t points = 0;          // 森ポイント as the panel shows it
    std::vector<Jackpot> jackpots;
    bool operator==(const Session&) const = default;
};

// The points after a spin ended, counted within one session.
struct SlumpPoint {
    std::int64_t spin;
    std::int64_t points;
    bool operator==(const SlumpPoint&) const = default;
};

// The session's points after each of its spins, from spin 0 (no points) to its last: every
// normal-mode spin costs, every jackpot's round pays at the end of its spin. The mode of a
// spin is the mode the previous jackpot led to (a session starts in normal mode). The last
// point is the session's stored points, so a round cut short by End is not counted.
std::vector<SlumpPoint> slumpOf(const Session& s);

// The names the export and the database use.
std::string_view modeName(int mode);  // "normal", "kakuhen"
std::string_view showName(odds::JackpotShow show);
std::string_view noticeName(odds::Notice notice);
std::optional<odds::JackpotShow> showNamed(std::string_view name);
std::optional<odds::Notice> noticeNamed(std::string_view name);

// "2026-12-15T00:12:34.567Z"
std::string isoTime(UnixMillis t);

}  // namespace forest::records
