/*
 * Writes a session as one line of text and reads it back. Spaces separate the session's fields and
 * commas those within a jackpot, so no value may contain either. Reading splits the line, parses
 * each field strictly and then checks the values against each other; the first mismatch rejects
 * the whole line, so a caller never gets a half-filled session.
 */
#include "records/session_text.h"

#include <charconv>
#include <vector>

#include "records/day_browser.h"

namespace forest::records {

namespace {

constexpr std::string_view Tag = "session";
constexpr std::string_view Version = "1";

// Keeps empty pieces, so a doubled or trailing separator yields an extra field that the callers'
// checks refuse. Empty text gives one empty piece.
std::vector<std::string_view> split(std::string_view text, char by) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(by, from);
        // For the last piece, at is npos and the length is far too large; substr cuts it to what
        // is left.
        out.push_back(text.substr(from, at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

// A whole decimal integer: no sign but '-', no spaces, nothing after it.
std::optional<std::int64_t> number(std::string_view s) {
    std::int64_t v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A value beyond 64 bits sets error and is refused too, not clamped.
    if (s.empty() || error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<bool> flag(std::string_view s) {
    if (s == "0") return false;
    if (s == "1") return true;
    return std::nullopt;
}

// Stricter than modeName, which calls every mode other than kakuhen "normal": an unknown word
// gives none here.
std::optional<int> modeNamed(std::string_view s) {
    if (s == modeName(odds::NormalMode)) return odds::NormalMode;
    if (s == modeName(odds::KakuhenMode)) return odds::KakuhenMode;
    return std::nullopt;
}

std::optional<Jackpot> jackpotFrom(std::string_view text) {
    const auto f = split(text, ',');
    if (f.size() != 8) return std::nullopt;
    const auto time = number(f[0]), spin = number(f[1]), since = number(f[2]);
    const auto mode = modeNamed(f[3]);
    const auto show = showNamed(f[4]);
    const auto notice = noticeNamed(f[5]);
    const auto reLottery = flag(f[6]), kakuhen = flag(f[7]);
    if (!time || !spin || !since || !mode || !show || !notice || !reLottery || !kakuhen)
        return std::nullopt;
    // Positional, so the order must follow the fields of Jackpot; several share a type, and a swap
    // would still compile.
    return Jackpot{*time, *spin, *since, *mode, *show, *notice, *reLottery, *kakuhen};
}

}  // namespace

std::string sessionText(const Session& s) {
    // Field by field: the page's module carries this, and every byte of it loads before the
    // first board.
    std::string out(Tag);
    const auto put = [&out](char before, std::string_view v) {
        out += before;
        out += v;
    };
    const auto num = [&put](char before, std::int64_t v) { put(before, std::to_string(v)); };
    put(' ', Version);
    num(' ', s.id);
    put(' ', s.day);
    num(' ', s.started);
    if (s.ended) {
        num(' ', *s.ended);
    } else {
        put(' ', "-");
    }
    num(' ', s.updated);
    num(' ', s.spins);
    num(' ', s.points);
    // The count lets the reader notice a line that lost whole jackpots at its end.
    num(' ', static_cast<std::int64_t>(s.jackpots.size()));
    for (const Jackpot& j : s.jackpots) {
        num(' ', j.time);
        num(',', j.spin);
        num(',', j.spinsSincePrevious);
        put(',', modeName(j.modeBefore));
        put(',', showName(j.show));
        put(',', noticeName(j.notice));
        put(',', j.reLottery ? "1" : "0");
        put(',', j.kakuhenAfter ? "1" : "0");
    }
    return out;
}

std::optional<Session> sessionFromText(std::string_view text) {
    const auto f = split(text, ' ');
    // Ten fields make a session without jackpots; the size is tested first because the lines below
    // index up to f[9].
    if (f.size() < 10 || f[0] != Tag || f[1] != Version) return std::nullopt;
    Session s;
    const auto id = number(f[2]), started = number(f[4]), updated = number(f[6]),
               spins = number(f[7]), points = number(f[8]), count = number(f[9]);
    if (!id || !started || !updated || !spins || !points || !count) return std::nullopt;
    // A date the calendar knows, in its one spelling.
    if (f[3].size() != 10 || !daysBetween(f[3], f[3])) return std::nullopt;
    // An id of 0 is refused, so a session written before the store numbered it cannot be read
    // back.
    if (*id <= 0 || *spins < 0 || *updated < *started || *count < 0 ||
        *count != static_cast<std::int64_t>(f.size()) - 10)
        return std::nullopt;
    s.id = *id;
    s.day = std::string(f[3]);
    s.started = *started;
    s.updated = *updated;
    s.spins = *spins;
    s.points = *points;
    if (f[5] != "-") {
        const auto ended = number(f[5]);
        if (!ended || *ended < *started) return std::nullopt;
        s.ended = *ended;
    }
    // Starting at 0 makes the first jackpot's spin at least 1 and its distance equal to its spin.
    // Jackpots at 60 and 85 must carry 60 and 25; a second one at 60 is rejected.
    std::int64_t previous = 0;
    for (std::size_t i = 10; i < f.size(); ++i) {
        auto j = jackpotFrom(f[i]);
        // A spin draws at most one jackpot, within the session's spins.
        if (!j || j->spin <= previous || j->spin > s.spins ||
            j->spinsSincePrevious != j->spin - previous)
            return std::nullopt;
        previous = j->spin;
        s.jackpots.push_back(*j);
    }
    return s;
}

}  // namespace forest::records
