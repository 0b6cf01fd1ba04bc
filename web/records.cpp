/*
 * Passes the recorder's sessions to the page's script as text, and reads the browser's clock and
 * time zone. A session's start picks the key its later writes carry, so it comes first. Progress
 * waits in one slot, where a newer update replaces the older, until a write empties it.
 */
#include "web/records.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "records/session_text.h"

namespace {

// clang-format off
EM_JS(double, jsDateNow, (), { return Date.now(); });
EM_JS(double, jsOffsetMinutes, (double t), { return new Date(t).getTimezoneOffset(); });
EM_JS(void, jsPut, (double id, const char* day, const char* text), {
    ForestPage.put(id, UTF8ToString(day), UTF8ToString(text));
});
// clang-format on

}  // namespace

namespace forest::web {

records::UnixMillis unixNow() {
    return static_cast<records::UnixMillis>(jsDateNow());
}

std::string localDay(records::UnixMillis t) {
    using namespace std::chrono;
    constexpr std::int64_t MsPerDay = 86'400'000;
    // The browser's offset is UTC minus local time, so it is subtracted: -120 adds two hours.
    const std::int64_t local =
        t - static_cast<std::int64_t>(jsOffsetMinutes(static_cast<double>(t))) * 60'000;
    // Rounds down before 1970 too: -1 ms gives day -1, where plain division gives 0.
    const std::int64_t day = local >= 0 ? local / MsPerDay : (local - MsPerDay + 1) / MsPerDay;
    const year_month_day ymd{sys_days{days{day}}};
    // By hand: printf's formatter would be the module's only use of it.
    const auto twoDigits = [](unsigned v) {
        return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
    };
    std::string year = std::to_string(static_cast<int>(ymd.year()));
    if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
    return year + "-" + twoDigits(static_cast<unsigned>(ymd.month())) + "-" +
           twoDigits(static_cast<unsigned>(ymd.day()));
}

// If the clock repeats or steps back, the key still grows: after 1000, a start at 1000 gets 1001.
void PageSink::sessionStarted(const records::Session& s) {
    // The store's key: the start time, kept unique within this page.
    id_ = std::max<std::int64_t>(s.started, id_ + 1);
    write(s);
}

void PageSink::progressed(const records::Session& s) {
    unwritten_ = s;
    if (s.updated - writtenAt_ >= ProgressEvery) write(s);
}

void PageSink::flush() {
    if (unwritten_) write(*unwritten_);
}

void PageSink::write(const records::Session& s) {
    const records::Session kept = this->kept(s);
    jsPut(static_cast<double>(kept.id), kept.day.c_str(), records::sessionText(kept).c_str());
    writtenAt_ = s.updated;
    // From flush(), s refers into unwritten_, so this reset must follow the last use of s.
    unwritten_.reset();
}

}  // namespace forest::web
