#pragma once
// Key names as the player writes them in a bind line and as both windows name what was
// pressed: SDL's names for keys ("k", "F2", "Up", "Keypad +", "Return"), "Gamepad A" and the
// like for a gamepad's buttons, with "Ctrl+", "Alt+" and "Shift+" before them. Letters are
// lower case; any case is read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forest::controls {

struct Chord {
    std::string key;  // as named in KeyNames
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool operator==(const Chord&) const = default;
    // "Ctrl+Shift+Up"
    std::string name() const;
};

// Every key a binding may name, in its own spelling.
const std::vector<std::string>& keyNames();
// A key's own spelling, whatever case and alias ("Enter" is "Return", "Esc" is "Escape").
std::optional<std::string> keyNamed(std::string_view name);
// Keys that type a symbol: a keyboard may need Shift for them, so a chord with Shift also
// acts as one without ("Ctrl+Shift+=" as "Ctrl+=").
bool isSymbolKey(std::string_view key);

std::optional<Chord> parseChord(std::string_view text);

// "k, F2, Ctrl+Up": the chords, or the first item that names no key. An empty list binds
// no key.
struct ParsedKeys {
    std::vector<Chord> chords;
    std::optional<std::string> bad;
};
ParsedKeys parseKeys(std::string_view text);
// The chords as a bind line gives them.
std::string keysText(const std::vector<Chord>& chords);

}  // namespace forest::controls
