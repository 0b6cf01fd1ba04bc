#pragma once
// The page's input. The page's script turns nothing into actions itself: it hands the C++ side
// the DOM's key events, its gamepads' buttons and its own controls' actions, and does what the
// answer says. Which key does what, the player's bindings, the volume's steps, the signs and
// the settings changed are all decided here, by the same tables as the desktop's.
//
// Entry points (main.cpp), each answering with the name of the action done ("" if the key
// or name does nothing here: let the browser have the key):
//   forest_key_name(down, now, name, repeat)  a key by its binding name ("Ctrl+Up", "m",
//       "Shift+Tab", "Gamepad A"; controls/keys.h)
//   forest_key_action(down, now, key, code, mods, repeat)  a KeyboardEvent as the DOM gives
//       it: key and code, mods 1 Ctrl | 2 Alt | 4 Shift | 8 Meta, repeat 0/1
//   forest_gamepad(name, down, now)  a gamepad button by its key name (the names in the
//       standard mapping's order are forest_facts().gamepadButtons)
//   forest_action(name, down, now)  an action by its name (forest_facts().actions), from the
//       page's own controls
// Key-ups go in too: press ("Space", "Gamepad A") clicks when let go.
// What the C++ side has done by then: the board's buttons (start, end, home_page, focus,
// press, click), the settings (mute, volume_up/down, mute_in_background, legible, calm,
// data_counter flipped), the machine's speed (faster, slower, fast_forward held, skip; the
// speed kept as a setting) and the sign. What is left to the page, by the name answered:
//   mute, volume_up, volume_down, mute_in_background: set the gain to forest_sound_level()
//   legible, calm: tell the counter (forest_legible, forest_calm)
//   data_counter: show or hide it as forest_settings_get("data_counter") says
//   fullscreen, earlier_day, later_day, today, export_records, screenshot: do it
// After any answer, forest_settings_pending() gives the settings text to keep in the storage
// if an action changed one (empty: nothing). forest_counter_shown(on) tells the C++ side
// whether the counter is shown (its day keys act only then); forest_sign(text, now) shows a
// sign for something the page did (a screenshot saved and its file name). forest_advance()
// counts the sign's end among the times it answers; forest_bindings() gives every action's
// keys now as JSON ({"mute": "k", ...}); forest_board_state() lists it as
// "sign x y w h TEXT".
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
