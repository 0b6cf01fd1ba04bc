/*
 * Turns a DOM key event into a controls::Chord and lists the gamepad's button names. chordOfDom
 * has nameOf translate the browser's key and code into a binding name, then passes that through
 * controls::keyNamed for the spelling the chord carries. Either lookup can fail, and then the
 * event gives no chord.
 */
#include "web/controls.h"

namespace forest::web {

// factsJson writes these out in array order, so an entry's position is its button index.
const std::string_view GamepadButtons[17] = {"Gamepad A",
                                             "Gamepad B",
                                             "Gamepad X",
                                             "Gamepad Y",
                                             "Gamepad LeftShoulder",
                                             "Gamepad RightShoulder",
                                             "Gamepad LeftTrigger",
                                             "Gamepad RightTrigger",
                                             "Gamepad Back",
                                             "Gamepad Start",
                                             "Gamepad LeftStick",
                                             "Gamepad RightStick",
                                             "Gamepad Up",
                                             "Gamepad Down",
                                             "Gamepad Left",
                                             "Gamepad Right",
                                             "Gamepad Guide"};

namespace {

// The DOM's names where they are not SDL's.
std::optional<std::string> nameOf(std::string_view key, std::string_view code) {
    // The code is tested before the key because a keypad digit and a top-row digit can give the
    // same key: code "Numpad7" becomes "Keypad 7". Keypad codes not listed here fall through to
    // the key.
    if (code.starts_with("Numpad")) {
        const std::string_view k = code.substr(6);
        if (k.size() == 1 && k[0] >= '0' && k[0] <= '9') return "Keypad " + std::string(k);
        if (k == "Add") return "Keypad +";
        if (k == "Subtract") return "Keypad -";
        if (k == "Multiply") return "Keypad *";
        if (k == "Divide") return "Keypad /";
        if (k == "Decimal") return "Keypad .";
        if (k == "Enter") return "Keypad Enter";
    }
    if (key == " ") return "Space";
    // Drops the five letters of "Arrow": "ArrowUp" becomes "Up".
    if (key.starts_with("Arrow")) return std::string(key.substr(5));
    return controls::keyNamed(key);
}

}  // namespace

std::optional<controls::Chord> chordOfDom(std::string_view key, std::string_view code, int mods) {
    if ((mods & Meta) != 0) return std::nullopt;
    const std::optional<std::string> name = nameOf(key, code);
    if (!name) return std::nullopt;
    const std::optional<std::string> own = controls::keyNamed(*name);
    if (!own) return std::nullopt;
    // Each modifier is its own bit: mods 5 sets Ctrl (1) and Shift (4) and leaves Alt false.
    controls::Chord c{*own, (mods & Ctrl) != 0, (mods & Alt) != 0, (mods & Shift) != 0};
    return c;
}

}  // namespace forest::web
