#pragma once
// Everything a player can do, once for both windows: each action's name (as the settings
// bind it), its default keys and what it does. A window only turns its raw input (keys,
// pointer, gamepad) into key names (keys.h) and acts on the actions they are bound to.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace forest::controls {

// In the order of ActionTable. A new action is a value here and a row there.
enum class Action {
    Start,
    End,
    HomePage,
    FocusNext,
    FocusPrevious,
    Press,
    Click,
    Mute,
    VolumeUp,
    VolumeDown,
    ZoomIn,
    ZoomOut,
    ZoomReset,
    Fullscreen,
    LeaveFullscreen,
    Legible,
    Calm,
    MuteInBackground,
    DataCounter,
    EarlierDay,
    LaterDay,
    Today,
    ExportRecords,
    Screenshot,
    Quit,
    Faster,
    Slower,
    FastForward,
    Skip,
    SpeakCounter,
};

// Which window has the action; the other reads its bindings and does nothing.
enum class Where { Both, Desktop, Page };

// When a key bound to the action acts.
enum class When {
    Always,
    // Only while the data counter is shown: its keys may also be bound to an action of
    // another kind, which they do while it is hidden.
    CounterShown,
};

struct ActionSpec {
    Action action;
    std::string_view name;  // `bind.NAME = KEY, ...` in the settings
    std::string_view keys;  // the default keys, as a bind line gives them
    Where where;
    When when;
    std::string_view about;
};

inline constexpr std::array ActionTable{
    ActionSpec{Action::Start, "start", "Gamepad Start", Where::Both, When::Always, "clicks Start"},
    ActionSpec{Action::End, "end", "", Where::Both, When::Always, "clicks End"},
    ActionSpec{Action::HomePage, "home_page", "", Where::Both, When::Always,
               "clicks HP: the game's home page"},
    ActionSpec{Action::FocusNext, "focus_next", "Tab, Gamepad Down, Gamepad Right", Where::Both,
               When::Always, "moves the focus to the next button"},
    ActionSpec{Action::FocusPrevious, "focus_previous", "Shift+Tab, Gamepad Up, Gamepad Left",
               Where::Both, When::Always, "moves the focus to the button before"},
    ActionSpec{Action::Press, "press", "Space, Gamepad A", Where::Both, When::Always,
               "holds the focused button down; it clicks when let go"},
    ActionSpec{Action::Click, "click", "Return, Keypad Enter", Where::Both, When::Always,
               "clicks the focused button at once"},
    ActionSpec{Action::Mute, "mute", "m", Where::Both, When::Always, "mutes or unmutes every cue"},
    ActionSpec{Action::VolumeUp, "volume_up", "Ctrl+Up, Gamepad RightShoulder", Where::Both,
               When::Always, "the volume a step up"},
    ActionSpec{Action::VolumeDown, "volume_down", "Ctrl+Down, Gamepad LeftShoulder", Where::Both,
               When::Always, "the volume a step down"},
    ActionSpec{Action::ZoomIn, "zoom_in", "Ctrl+=, Ctrl++, Ctrl+Keypad +", Where::Desktop,
               When::Always, "the board one size larger"},
    ActionSpec{Action::ZoomOut, "zoom_out", "Ctrl+-, Ctrl+Keypad -", Where::Desktop, When::Always,
               "the board one size smaller"},
    ActionSpec{Action::ZoomReset, "zoom_reset", "Ctrl+0, Ctrl+Keypad 0", Where::Desktop,
               When::Always, "the board at the desktop's scale"},
    ActionSpec{Action::Fullscreen, "fullscreen", "F11", Where::Both, When::Always,
               "fullscreen on or off"},
    ActionSpec{Action::LeaveFullscreen, "leave_fullscreen", "Escape", Where::Desktop, When::Always,
               "leaves fullscreen"},
    ActionSpec{Action::Legible, "legible", "l", Where::Both, When::Always,
               "legible mode on or off: a halo under the small texts"},
    ActionSpec{Action::Calm, "calm", "c", Where::Both, When::Always,
               "calm mode on or off: no fast flashing"},
    ActionSpec{Action::MuteInBackground, "mute_in_background", "b", Where::Both, When::Always,
               "silent while the window is not in front, or not"},
    ActionSpec{Action::DataCounter, "data_counter", "d, Gamepad Back", Where::Both, When::Always,
               "shows or hides the data counter"},
    ActionSpec{Action::EarlierDay, "earlier_day", "Left, Gamepad Left", Where::Both,
               When::CounterShown, "the counter shows the day before"},
    ActionSpec{Action::LaterDay, "later_day", "Right, Gamepad Right", Where::Both,
               When::CounterShown, "the counter shows the day after"},
    ActionSpec{Action::Today, "today", "Home", Where::Both, When::CounterShown,
               "the counter shows today"},
    ActionSpec{Action::ExportRecords, "export_records", "e", Where::Page, When::Always,
               "downloads the records"},
    ActionSpec{Action::Screenshot, "screenshot", "F12, p", Where::Both, When::Always,
               "saves the board as a picture"},
    ActionSpec{Action::Quit, "quit", "Ctrl+q", Where::Desktop, When::Always, "quits, like End"},
    ActionSpec{Action::Faster, "faster", "]", Where::Both, When::Always,
               "the machine's time a step faster: 1x, 2x, 4x, 8x"},
    ActionSpec{Action::Slower, "slower", "[", Where::Both, When::Always,
               "the machine's time a step slower"},
    ActionSpec{Action::FastForward, "fast_forward", "f, Gamepad RightTrigger", Where::Both,
               When::Always, "the machine's time at 8x while held"},
    ActionSpec{Action::Skip, "skip", "s, Gamepad LeftTrigger", Where::Both, When::Always,
               "plays the rest of a reach or a jackpot round at once, to the next spin"},
    ActionSpec{Action::SpeakCounter, "speak_counter", "r", Where::Page, When::Always,
               "says the data counter's figures aloud: spins since the last jackpot, today's "
               "spins and jackpots"},
};
inline constexpr std::size_t ActionCount = ActionTable.size();

constexpr const ActionSpec& spec(Action a) {
    return ActionTable[static_cast<std::size_t>(a)];
}

// The table is in the enum's order: spec() is an index.
static_assert([] {
    for (std::size_t i = 0; i < ActionCount; ++i) {
        if (static_cast<std::size_t>(ActionTable[i].action) != i) return false;
    }
    return true;
}());

std::optional<Action> actionNamed(std::string_view name);

// What the board's sign says once an action has set `value` (a flag, the volume, the zoom
// with 0 for the desktop's); empty for an action whose effect is seen anyway.
std::string signText(Action a, int value);

}  // namespace forest::controls
