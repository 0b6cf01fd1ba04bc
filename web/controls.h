#pragma once
// The page's input. The page's script turns nothing into actions itself: it hands the C++ side
// the DOM's key events, its gamepads' buttons and its own controls' actions, and does what the
// answer says. Which key does what, the player's bindings, the volume's steps, the signs and
// the settings changed are all decided here, by the same tables as the desktop's.
//
// Entry points (main.cpp), each answering with one word:
//   forest_key_action(down, now, key, code, mods, repeat)  a KeyboardEvent: key and code as the DOM
//       gives them, mods 1 Ctrl | 2 Alt | 4 Shift | 8 Meta, repeat 0/1
//   forest_gamepad(name, down, now)  a gamepad button by its key name ("Gamepad A"; the names
//       in the standard mapping's order are forest_facts().gamepadButtons)
//   forest_action(name, down, now)  an action by its name (forest_facts().actions), from the
//       page's own controls
// The answer:
//   ""            no action has this key here: let the browser have it
//   "done"        done (the board, its buttons, a sign): paint
//   "sound"       mute, volume or mute_in_background changed: read them again
//                 (forest_settings_get, forest_volume_gain) and apply them, then paint
//   "modes"       legible or calm changed (forest_legible, forest_calm): tell the counter
//   "fullscreen", "data_counter", "earlier_day", "later_day", "today", "export_records",
//   "screenshot"  the page's own to do; data_counter is already flipped in the settings
//                 (forest_settings_get("data_counter") says whether to show it)
// After any answer, forest_settings_pending() gives the settings text to keep in the storage
// if an action changed one (empty: nothing to keep). forest_counter_shown(on) tells the C++
// side whether the counter is shown (its day keys act only then); forest_sign(text, now)
// shows a sign for something the page did (a screenshot saved and its file name).
#include <optional>
#include <string>
#include <string_view>

#include "controls/keys.h"

namespace forest::web {

enum Mods { Ctrl = 1, Alt = 2, Shift = 4, Meta = 8 };

// The key a DOM KeyboardEvent names, as a binding names it; none for a key no binding can
// name, or one held with Meta (the system's).
std::optional<controls::Chord> chordOfDom(std::string_view key, std::string_view code, int mods);

// A gamepad's buttons in the standard mapping's order, by their key names.
extern const std::string_view GamepadButtons[17];

}  // namespace forest::web
