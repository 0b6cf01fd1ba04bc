/*
 * Reads key names and bind lists into chords and writes them back as text. parseKeys() splits a
 * list at its commas, parseChord() takes the modifiers off each item, and keyNamed() turns what is
 * left into the spelling in keyNames(). Chords are compared by that spelling, so everything that
 * builds one has to use it. keysText() goes the other way through Chord::name().
 */
#include "controls/keys.h"

#include <algorithm>

namespace forest::controls {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        // Only the letters A to Z change; other bytes stay as they are, whatever the locale.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The comma is not among the symbols: it separates the items of a list, so a bind line could not
// name it.
constexpr std::string_view Symbols = "+-=./;'[]\\`*";

std::vector<std::string> makeNames() {
    std::vector<std::string> n;
    for (char c = 'a'; c <= 'z'; ++c) n.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
    // Appended, not "F" + …: GCC 12's -Wrestrict misreads that concatenation at -O2.
    for (int f = 1; f <= 24; ++f) n.push_back(std::string("F").append(std::to_string(f)));
    for (const char* k : {"Up", "Down", "Left", "Right", "Home", "End", "PageUp", "PageDown",
                          "Insert", "Delete", "Backspace", "Tab", "Return", "Escape", "Space"})
        n.emplace_back(k);
    for (const char c : Symbols) n.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) n.push_back(std::string("Keypad ").append(1, c));
    for (const char* k :
         {"Keypad +", "Keypad -", "Keypad *", "Keypad /", "Keypad .", "Keypad Enter"})
        n.emplace_back(k);
    for (const char* b :
         {"A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder",
          "RightShoulder", "Up", "Down", "Left", "Right", "LeftTrigger", "RightTrigger"})
        n.push_back(std::string("Gamepad ").append(b));
    return n;
}

}  // namespace

std::string Chord::name() const {
    std::string out;
    // The modifiers come in a fixed order, however they were typed: "shift+ctrl+up" is written
    // "Ctrl+Shift+Up".
    if (ctrl) out += "Ctrl+";
    if (alt) out += "Alt+";
    if (shift) out += "Shift+";
    return out + key;
}

const std::vector<std::string>& keyNames() {
    // Built once, on the first call; the reference stays good for the rest of the program.
    static const std::vector<std::string> names = makeNames();
    return names;
}

std::optional<std::string> keyNamed(std::string_view name) {
    std::string want = lower(name);
    // The aliases are replaced only when they are the whole name, so "Keypad Enter" still finds
    // its own key.
    if (want == "enter") want = "return";
    if (want == "esc") want = "escape";
    for (const std::string& k : keyNames()) {
        if (lower(k) == want) return k;
    }
    return std::nullopt;
}

bool isSymbolKey(std::string_view key) {
    return key.size() == 1 && Symbols.find(key[0]) != std::string_view::npos;
}

std::optional<Chord> parseChord(std::string_view text) {
    text = trim(text);
    Chord c;
    // Modifiers up to the last '+' that is not the key itself ("Ctrl++", "Keypad +").
    for (;;) {
        const std::size_t plus = text.find('+');
        // In "Ctrl++" the first '+' ends the modifier and leaves "+", where the '+' is at 0 and
        // the loop stops. In "Keypad +" the '+' is the last character, so the whole text is the
        // key.
        if (plus == std::string_view::npos || plus == 0 || plus + 1 >= text.size()) break;
        const std::string mod = lower(trim(text.substr(0, plus)));
        bool* flag = mod == "ctrl" || mod == "control" ? &c.ctrl
                     : mod == "alt"                    ? &c.alt
                     : mod == "shift"                  ? &c.shift
                                                       : nullptr;
        // An unknown word before the '+' stays in the text, and keyNamed() then refuses it.
        if (flag == nullptr) break;
        if (*flag) return std::nullopt;  // "Ctrl+Ctrl+k"
        *flag = true;
        text = trim(text.substr(plus + 1));
    }
    const std::optional<std::string> key = keyNamed(text);
    if (!key) return std::nullopt;
    c.key = *key;
    // Modifiers belong to the keyboard.
    if (c.key.starts_with("Gamepad ") && (c.ctrl || c.alt || c.shift)) return std::nullopt;
    return c;
}

ParsedKeys parseKeys(std::string_view text) {
    ParsedKeys out;
    if (trim(text).empty()) return out;  // no key at all: the action is unbound
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a comma, substr() takes all the remaining text, which is the last item.
        const std::string_view item = trim(text.substr(0, comma));
        const std::optional<Chord> c = parseChord(item);
        if (!c) {
            // One bad item empties the whole list, so a caller never gets half a line. A trailing
            // comma, as in "k,", is such an item too, and `bad` then holds an empty string.
            out.chords.clear();
            out.bad = std::string(item);
            return out;
        }
        // A repeated chord is kept once: "Return, Enter" gives a single chord.
        if (std::find(out.chords.begin(), out.chords.end(), *c) == out.chords.end())
            out.chords.push_back(*c);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

std::string keysText(const std::vector<Chord>& chords) {
    std::string out;
    for (const Chord& c : chords) {
        if (!out.empty()) out += ", ";
        out += c.name();
    }
    return out;
}

}  // namespace forest::controls
