// The settings' text both ways, what each bad line gets, and the guide held to the table.
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace forest::test {
namespace {

TEST(Settings, ReadBackWhatTheyWrite) {
    Settings s;
    s.set("zoom", 3);
    s.set("volume", 40);
    s.set("mute", 1);
    s.set("legible", 1);
    s.set("mute_in_background", 1);
    // Volume is set to 40 while its default is 100, so a writer that dropped the line would show
    // up as a difference here.
    const SettingsRead back = readSettings(writeSettings(s));
    EXPECT_TRUE(back.problems.empty());
    EXPECT_EQ(back.values, s);
    EXPECT_EQ(readSettings(writeSettings(Settings())).values, Settings());
    // Written by hand, in other spellings.
    const SettingsRead hand =
        readSettings("\xEF\xBB\xBF; mine\r\n  mute=ON \r\n\tcalm\t=\tyes\nvolume =0\n\n");
    // The text above mixes a byte order mark, a ';' comment, CRLF and LF ends, tabs, blank lines
    // and a missing space before the value. None of these may count as a problem, and ON and yes
    // both read as 1.
    EXPECT_TRUE(hand.problems.empty());
    EXPECT_EQ(hand.values["mute"], 1);
    EXPECT_EQ(hand.values["calm"], 1);
    EXPECT_EQ(hand.values["volume"], 0);
}

TEST(Settings, BindLinesReplaceAnActionsKeysAndAreWrittenBack) {
    const SettingsRead read = readSettings("bind.mute = K\nbind.calm = F2, Gamepad Y\n");
    // The streamed message is evaluated only on failure, when the list has a first entry to index.
    ASSERT_TRUE(read.problems.empty()) << read.problems[0].what;
    const controls::Bindings keys = read.values.bindings();
    EXPECT_EQ(keys.action(*controls::parseChord("k"), false), controls::Action::Mute);
    // The line replaces the key list rather than adding to it, so m no longer reaches any action.
    EXPECT_EQ(keys.action(*controls::parseChord("m"), false), std::nullopt);
    EXPECT_EQ(keys.action(*controls::parseChord("Gamepad Y"), false), controls::Action::Calm);
    const std::string text = writeSettings(read.values);
    // The K that was read comes back as k. The newlines in the searched text pin the match to a
    // whole line, so the commented-out form cannot satisfy it.
    EXPECT_NE(text.find("\nbind.mute = k\n"), std::string::npos) << text;
    // An action nobody rebound is written as a comment showing its default key, and reading the
    // text again leaves it at that default.
    EXPECT_NE(text.find("\n# bind.legible = l\n"), std::string::npos) << text;
    EXPECT_EQ(readSettings(text).values, read.values);
    EXPECT_TRUE(readSettings(text).problems.empty());
}

TEST(Settings, ABadLineIsReportedAndTakesItsDefaultWhileTheOthersAreUsed) {
    // `line` is put in as the second line of a three-line text; `problem` need only be a part of
    // the message reported for it.
    struct Case {
        std::string line;
        std::string problem;
    };
    // The entry with control bytes gives its length, 6, because a plain literal would end at the
    // NUL and lose the two z's.
    const Case cases[] = {
        {"volume = 150", "'volume' takes a whole number from 0 to 100, not '150'"},
        {"zoom = -1", "'zoom' takes a whole number from 0 to 4, not '-1'"},
        {"zoom = 2.5", "not '2.5'"},
        {"volume = 99999999999999999999", "not '99999999999999999999'"},
        {"volume = 5 # quiet", "not '5 # quiet'"},
        {"mute = maybe", "'mute' takes true or false, not 'maybe'"},
        {"mute =", "'mute' takes true or false, not ''"},
        {"colour = red", "unknown setting 'colour'"},
        {"[forest]", "'[forest]' is not of the form key = value"},
        {std::string("\x01\xff\xfe\x00zz", 6), "'\\x01\\xff\\xfe\\x00zz' is not of the form"},
        {"legible = false", "'legible' is set already on line 1"},
        {"bind.nope = k", "no action is named 'nope'"},
        {"bind.mute = k, kk",
         "'bind.mute' takes key names such as k, F2, Ctrl+Up or Gamepad A, not 'kk'"},
        {"bind.mute = l", "'bind.mute' takes a key of 'legible'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Good lines stand on both sides, so the problem must carry line number 2 and reading must
        // go on to `calm`. The first line also sets up two cases: a second `legible` is a
        // duplicate, and key l is already taken by that action.
        const SettingsRead read = readSettings("legible = true\n" + c.line + "\ncalm = on\n");
        ASSERT_EQ(read.problems.size(), 1U);
        EXPECT_EQ(read.problems[0].line, 2);
        EXPECT_NE(read.problems[0].what.find(c.problem), std::string::npos)
            << read.problems[0].what;
        // Only the two good lines count. For the duplicate case this means the first value, true,
        // stays and the later false is dropped.
        Settings want;
        want.set("legible", 1);
        want.set("calm", 1);
        EXPECT_EQ(read.values, want);
    }
}

// A text that begins with a NUL byte (a file or a stored text cut off or overwritten) is bad
// text like any other, not an empty one: its first line is reported, the next ones are used.
TEST(Settings, ATextBeginningWithANulIsReportedLikeAnyOtherBadText) {
    // The length 23 counts the leading NUL and both newlines; without it the string would be built
    // empty.
    const SettingsRead read = readSettings(std::string("\0volume = 30\nmute = on\n", 23));
    ASSERT_EQ(read.problems.size(), 1U);
    EXPECT_EQ(read.problems[0].line, 1);
    // The NUL becomes part of the key, so the name matches no setting and is shown escaped.
    EXPECT_EQ(read.problems[0].what, "unknown setting '\\x00volume'");
    // The rejected line's 30 is not used, and volume keeps its default of 100.
    EXPECT_EQ(read.values[SettingId("volume")], 100);
    EXPECT_EQ(read.values[SettingId("mute")], 1);
}

TEST(Settings, TheGuideListsEveryKeyWithItsDefaultAndRange) {
    std::ifstream guide(FOREST_SETTINGS_GUIDE);
    ASSERT_TRUE(guide) << FOREST_SETTINGS_GUIDE;
    std::vector<std::string> rows, want;
    for (std::string line; std::getline(guide, line);) {
        // Rows for key bindings have their own table, checked by the next test.
        if (!line.starts_with("| `") || line.starts_with("| `bind.")) continue;
        std::istringstream cells(line);
        std::string cell, row;
        // A row starts with '|', so the first piece is empty and the other three are key, range
        // and default. Later columns are left out and may hold free text.
        for (int n = 0; n < 4 && std::getline(cells, cell, '|'); ++n) row += cell + "|";
        rows.push_back(row);
    }
    for (const SettingSpec& spec : SettingsTable) {
        const bool flag = spec.kind == SettingKind::Flag;
        // Spacing and the en dash must match the guide exactly: volume gives "| `volume` | 0–100 |
        // 100 |".
        want.push_back("| `" + std::string(spec.key) + "` | " +
                       (flag ? std::string("flag")
                             : std::to_string(spec.low) + "–" + std::to_string(spec.high)) +
                       " | " +
                       (flag ? std::string(spec.fallback != 0 ? "true" : "false")
                             : std::to_string(spec.fallback)) +
                       " |");
    }
    // Comparing whole lists also catches a missing, extra or reordered row, so the guide must
    // follow the order of the table.
    EXPECT_EQ(rows, want);
}

TEST(Settings, TheGuideListsEveryActionWithItsDefaultKeys) {
    std::ifstream guide(FOREST_SETTINGS_GUIDE);
    ASSERT_TRUE(guide) << FOREST_SETTINGS_GUIDE;
    std::vector<std::string> rows, want;
    for (std::string line; std::getline(guide, line);) {
        if (!line.starts_with("| `bind.")) continue;
        std::istringstream cells(line);
        std::string cell, row;
        // Three pieces are enough here: the empty one before the first '|', the name and the keys.
        for (int n = 0; n < 3 && std::getline(cells, cell, '|'); ++n) row += cell + "|";
        rows.push_back(row);
    }
    for (const controls::ActionSpec& a : controls::ActionTable) {
        // Keys stand in backquotes, as in "| `bind.legible` | `l` |", while an action without
        // default keys needs a bare none.
        want.push_back("| `bind." + std::string(a.name) + "` | " +
                       (a.keys.empty() ? std::string("none") : "`" + std::string(a.keys) + "`") +
                       " |");
    }
    EXPECT_EQ(rows, want);
}

}  // namespace
}  // namespace forest::test
