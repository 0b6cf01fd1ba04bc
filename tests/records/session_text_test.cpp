// A session kept as one line of text by the page: read back exactly, and anything else in
// the store refused rather than half read.
#include "records/session_text.h"

#include <gtest/gtest.h>

namespace forest::records {
namespace {

// The refusal cases edit this session's text, so its numbers must fit together: the jackpots fall
// on spins 57 and 61, the second gap is 61 - 57 = 4, and both lie within the 240 spins. The ended
// and updated times are equal, so that pair can be found as one piece of text.
Session playedSession() {
    Session s;
    s.id = 1'765'000'000'123;
    s.day = "2026-12-14";
    s.started = 1'765'000'000'000;
    s.ended = 1'765'000'900'000;
    s.updated = *s.ended;
    s.spins = 240;
    s.points = -2'120;
    s.jackpots = {
        {1'765'000'300'000, 57, 57, odds::NormalMode, odds::JackpotShow::GroupSuper,
         odds::Notice::Group, false, true},
        {1'765'000'400'000, 61, 4, odds::KakuhenMode, odds::JackpotShow::Normal, odds::Notice::Ion,
         true, false},
    };
    return s;
}

TEST(SessionText, ReadsBackEverySessionExactly) {
    Session running = playedSession();
    running.ended.reset();
    Session empty;
    empty.id = 7;
    empty.day = "2024-02-29";
    // Covers an ended session, one without an end time, and one with no jackpots and its times
    // left at their defaults.
    for (const Session& s : {playedSession(), running, empty}) {
        const std::string text = sessionText(s);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        EXPECT_EQ(sessionFromText(text), s) << text;
    }
}

TEST(SessionText, RefusesTextThatIsNotASessionInItsOneForm) {
    const std::string good = sessionText(playedSession());
    // Changes the first occurrence only. If the pattern is absent, find gives npos and replace
    // throws, so a case cannot quietly test the unchanged good text.
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Spelt out by hand to pin the written form that the replacements below rely on.
    const std::string jackpot1 = "1765000300000,57,57,normal,group_super,group,0,1";
    const std::string jackpot2 = "1765000400000,61,4,kakuhen,normal,ion,1,0";
    ASSERT_NE(good.find(jackpot1 + " " + jackpot2), std::string::npos) << good;
    // Each entry breaks one rule and keeps the rest readable. With 60 spins, for example, the
    // jackpot on 57 still fits and only the one on 61 is out of range. The space in ",0,1 " picks
    // the first jackpot, since the last one ends the line.
    const std::pair<const char*, std::string> bad[] = {
        {"empty", ""},
        {"another kind of line", replaced("session", "sessions")},
        {"a later version", replaced("session 1", "session 2")},
        {"no id", replaced(" 1765000000123 ", " 0 ")},
        {"not a date", replaced("2026-12-14", "2026-13-14")},
        {"a date spelt otherwise", replaced("2026-12-14", "2026-12-4")},
        {"a sign before a number", replaced(" 240 ", " +240 ")},
        {"letters in a number", replaced(" 240 ", " 240x ")},
        {"a number past 64 bits", replaced(" 240 ", " 99999999999999999999 ")},
        {"negative spins", replaced(" 240 ", " -240 ")},
        {"ended before it started", replaced(" 1765000900000 1765000900000 ", " 1 1765000900000 ")},
        {"updated before it started", replaced(" 1765000900000 240", " 1 240")},
        {"fewer jackpots than counted", replaced(" " + jackpot2, "")},
        {"more jackpots than counted", good + " " + jackpot2},
        {"a trailing space", good + " "},
        {"two spaces", replaced(" 240 ", "  240 ")},
        {"a jackpot's field missing", replaced(",0,1 ", ",0 ")},
        {"an unknown presentation", replaced("group_super", "mega")},
        {"an unknown notice", replaced(",ion,", ",fire,")},
        {"an unknown mode", replaced(",kakuhen,", ",jitan,")},
        {"a flag that is not 0 or 1", replaced(",1,0", ",2,0")},
        {"a jackpot past the session's spins", replaced(" 240 ", " 60 ")},
        {"jackpots out of order", replaced(jackpot1 + " " + jackpot2, jackpot2 + " " + jackpot1)},
        {"spins since the previous that do not add up", replaced(",61,4,", ",61,5,")},
    };
    for (const auto& [what, text] : bad) EXPECT_EQ(sessionFromText(text), std::nullopt) << what;
}

}  // namespace
}  // namespace forest::records
