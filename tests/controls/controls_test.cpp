// The actions' table, key names and bindings: what both windows act on.
#include "web/controls.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "controls/actions.h"
#include "controls/bindings.h"
#include "controls/keys.h"
#include "controls/volume.h"

namespace forest::controls {
namespace {

// A text that does not parse fails the calling test but still gives back an empty Chord, so the
// remaining checks run instead of reading an empty optional.
Chord chord(std::string_view text) {
    const auto c = parseChord(text);
    EXPECT_TRUE(c) << text;
    return c.value_or(Chord{});
}

TEST(Keys, NamesReadInAnyCaseAndAliasAndWriteInTheirOwnSpelling) {
    struct Case {
        std::string_view text, name;
    };
    // Each text is parsed and written back. Modifiers come out in one fixed order whatever order
    // they were typed in, so "Alt+Shift+Ctrl+Esc" becomes "Ctrl+Alt+Shift+Escape". A plus sign is
    // both separator and key: in "Ctrl++" the first joins and the second is the key.
    for (const Case c :
         {Case{"k", "k"}, Case{"K", "k"}, Case{"f2", "F2"}, Case{"ctrl+UP", "Ctrl+Up"},
          Case{" Shift + Tab ", "Shift+Tab"}, Case{"Ctrl++", "Ctrl++"},
          Case{"ctrl+keypad +", "Ctrl+Keypad +"}, Case{"Enter", "Return"},
          Case{"Alt+Shift+Ctrl+Esc", "Ctrl+Alt+Shift+Escape"}, Case{"gamepad a", "Gamepad A"},
          Case{"+", "+"}}) {
        EXPECT_EQ(chord(c.text).name(), c.name) << c.text;
    }
    // A chord needs exactly one key, at the end, and no modifier twice; gamepad buttons take no
    // modifiers.
    for (const std::string_view bad : {"", "kk", "Ctrl+", "Ctrl+Ctrl+k", "Hyper+k", "F25",
                                       "Ctrl+Gamepad A", "k+", "Gamepad Z"}) {
        EXPECT_FALSE(parseChord(bad)) << bad;
    }
    // The second k is dropped and the first keeps its place, so the list is written back in the
    // order given.
    const ParsedKeys list = parseKeys("k, F2 ,Ctrl+Up, k");
    EXPECT_EQ(keysText(list.chords), "k, F2, Ctrl+Up");
    EXPECT_FALSE(list.bad);
    EXPECT_EQ(parseKeys("k, nope, F2").bad, "nope");
    // A blank list is valid and means no keys, which is how an action can be left unbound.
    EXPECT_TRUE(parseKeys("  ").chords.empty());
}

TEST(Actions, EveryNameIsOneActionAndEveryDefaultKeyIsReadAndUsedOnce) {
    std::set<std::string_view> names;
    const Bindings defaults;
    for (const ActionSpec& s : ActionTable) {
        EXPECT_TRUE(names.insert(s.name).second) << s.name;
        EXPECT_EQ(actionNamed(s.name), s.action);
        EXPECT_FALSE(parseKeys(s.keys).bad) << s.name;
        // The action's own hold on its keys must not count as a clash, or every bound action would
        // fail here.
        EXPECT_FALSE(defaults.clash(s.action, defaults.keys(s.action))) << s.name;
    }
}

TEST(Bindings, TheCounterKeysActOnlyWhileItIsShownAndShiftedSymbolsAsPlain) {
    const Bindings b;
    // The flag says whether the counter is shown; the same button gives a different action under
    // each value.
    EXPECT_EQ(b.action(chord("Gamepad Left"), false), Action::FocusPrevious);
    EXPECT_EQ(b.action(chord("Gamepad Left"), true), Action::EarlierDay);
    EXPECT_EQ(b.action(chord("Left"), false), std::nullopt);
    EXPECT_EQ(b.action(chord("Home"), true), Action::Today);
    // Shift is ignored for a symbol key, since typing the symbol may itself need it.
    EXPECT_EQ(b.action(chord("Ctrl+Shift+="), false), Action::ZoomIn);
    EXPECT_EQ(b.action(chord("Shift+m"), false), std::nullopt);  // a letter's Shift counts
    EXPECT_EQ(b.action(chord("Ctrl+Up"), false), Action::VolumeUp);
    EXPECT_EQ(b.action(chord("Up"), false), std::nullopt);
}

TEST(Bindings, APlayersLineReplacesTheDefaultsAndAClashIsReportedAndLeftOut) {
    struct Case {
        std::vector<BindLine> lines;
        std::vector<int> reported;  // lines
        std::string_view mute, legible, calm;
    };
    // An empty text yields a line with no chords, which still replaces the action's defaults.
    const auto line = [](Action a, std::string_view keys, int n) {
        return BindLine{a, parseKeys(keys).chords, n};
    };
    // Problems are expected in line order, even where the later line is dropped first and its
    // restored default then pushes out the earlier one.
    const Case cases[] = {
        {{line(Action::Mute, "k", 1)}, {}, "k", "l", "c"},
        // l is legible's: mute keeps m.
        {{line(Action::Mute, "l", 1)}, {1}, "m", "l", "c"},
        // Swapped in either order: no clash.
        {{line(Action::Mute, "l", 1), line(Action::Legible, "m", 2)}, {}, "l", "m", "c"},
        {{line(Action::Legible, "m", 1), line(Action::Mute, "l", 2)}, {}, "l", "m", "c"},
        // Two lines on one key: the later goes.
        {{line(Action::Mute, "k", 1), line(Action::Calm, "k", 2)}, {2}, "k", "l", "c"},
        // The later goes, so mute's m comes back, and takes calm's new key from it.
        {{line(Action::Calm, "m", 1), line(Action::Mute, "c, l", 2)}, {1, 2}, "m", "l", "c"},
        // No key at all: the action is unbound.
        {{line(Action::Mute, "", 1)}, {}, "", "l", "c"},
    };
    for (const Case& c : cases) {
        const Resolved r = resolve(c.lines);
        std::vector<int> reported;
        for (const BindProblem& p : r.problems) reported.push_back(p.line);
        EXPECT_EQ(reported, c.reported) << c.mute;
        EXPECT_EQ(keysText(r.bindings.keys(Action::Mute)), c.mute);
        EXPECT_EQ(keysText(r.bindings.keys(Action::Legible)), c.legible);
        EXPECT_EQ(keysText(r.bindings.keys(Action::Calm)), c.calm);
        // Dropping a line brings back defaults that may collide in turn, so the whole table is
        // checked, not just the three actions named in the case.
        for (const ActionSpec& s : ActionTable) {
            EXPECT_FALSE(r.bindings.clash(s.action, r.bindings.keys(s.action))) << s.name;
        }
    }
}

TEST(PageKeys, TheDomsKeysAreNamedAsTheDesktopNamesThem) {
    using web::Mods;
    struct Case {
        std::string_view key, code;
        int mods;
        std::string_view name;  // empty: none
    };
    // The code is needed beside the key because the key alone cannot tell the two Enters or the
    // two pluses apart. A letter typed with Shift arrives as "K" and is named "Shift+k". Meta
    // chords and dead or unidentified keys give no chord.
    const Case cases[] = {
        {"ArrowUp", "ArrowUp", Mods::Ctrl, "Ctrl+Up"},
        {"K", "KeyK", Mods::Shift, "Shift+k"},
        {"m", "KeyM", 0, "m"},
        {" ", "Space", 0, "Space"},
        {"Enter", "Enter", 0, "Return"},
        {"Enter", "NumpadEnter", 0, "Keypad Enter"},
        {"+", "NumpadAdd", Mods::Ctrl, "Ctrl+Keypad +"},
        {"+", "Equal", Mods::Ctrl | Mods::Shift, "Ctrl+Shift++"},
        {"Escape", "Escape", 0, "Escape"},
        {"F11", "F11", 0, "F11"},
        {"Tab", "Tab", Mods::Shift, "Shift+Tab"},
        {"m", "KeyM", Mods::Meta, ""},
        {"Dead", "BracketLeft", 0, ""},
        {"Unidentified", "", 0, ""},
    };
    for (const Case& c : cases) {
        const auto chord = web::chordOfDom(c.key, c.code, c.mods);
        // No chord compares as the empty name, so a case with an empty name fails if any chord
        // comes back.
        EXPECT_EQ(chord ? chord->name() : "", c.name) << c.key << " " << c.code;
    }
    // Ctrl with the key that types + zooms in on the page too.
    EXPECT_EQ(Bindings().action(*web::chordOfDom("+", "Equal", Mods::Ctrl | Mods::Shift), false),
              Action::ZoomIn);
    // Button names must parse as chords, so that a binding can be written for each of them.
    for (const std::string_view b : web::GamepadButtons) EXPECT_TRUE(parseChord(b)) << b;
}

}  // namespace
}  // namespace forest::controls
