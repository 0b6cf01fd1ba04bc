#pragma once
// The player's settings: one table of every setting with its default and range, the values,
// and the settings file's text (read and written). Plain C++ with no SDL or system header:
// the page reads and writes the same text in its storage through the same code.
//
// The file is lines of "key = value". Blank lines and lines starting with # or ; are
// comments. A flag is true or false (also on/off, yes/no, 1/0); a number is a whole number in
// its range. A line that cannot be read, an unknown key or a value out of range is a problem
// on that line: the setting keeps its default and the other lines are used.
//
// A line `bind.ACTION = KEY, KEY` puts the player's keys in place of an action's defaults
// (controls/actions.h); a line naming no key, or a key that another action has, is a
// problem like any other and the action keeps its defaults.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/bindings.h"

namespace forest {

enum class SettingKind { Flag, Number };

struct SettingSpec {
    std::string_view key;
    SettingKind kind;
    int fallback;  // the default
    int low, high;
    std::string_view about;  // the comment above it in the file
};

// Every setting the player can keep. A new one is one line here; its key is how code asks for
// it (a key missing here does not compile).
inline constexpr std::array SettingsTable{
    SettingSpec{"zoom", SettingKind::Number, 0, 0, 4,
                "the board 1 to 4 times larger; 0: the desktop's scale"},
    SettingSpec{"fullscreen", SettingKind::Flag, 0, 0, 1, "the board scaled to fit the screen"},
    SettingSpec{"volume", SettingKind::Number, 100, 0, 100, "sound volume, 0 to 100"},
    SettingSpec{"mute", SettingKind::Flag, 0, 0, 1, "every cue silenced"},
    SettingSpec{"legible", SettingKind::Flag, 0, 0, 1, "a halo behind the small texts"},
    SettingSpec{"calm", SettingKind::Flag, 0, 0, 1, "no fast flashing"},
    SettingSpec{"mute_in_background", SettingKind::Flag, 0, 0, 1,
                "silent while the window is not in front"},
    SettingSpec{"data_counter", SettingKind::Flag, 0, 0, 1,
                "the data counter shown beside the board"},
    SettingSpec{"speed", SettingKind::Number, 1, 1, 8,
                "the machine's time 1, 2, 4 or 8 times as fast (3 is taken as 2, 5 to 7 as 4)"},
};
inline constexpr std::size_t SettingCount = SettingsTable.size();

// A setting named by its key, looked up when the program is compiled.
struct SettingId {
    consteval SettingId(const char* key) : index(find(key)) {}  // NOLINT: a key reads as a name
    std::size_t index;

  private:
    static consteval std::size_t find(std::string_view key) {
        for (std::size_t i = 0; i < SettingCount; ++i) {
            if (SettingsTable[i].key == key) return i;
        }
        throw "no such setting";  // not a constant expression: the build stops here
    }
};

// One value for every setting, and the player's keys.
class Settings {
  public:
    Settings();  // every default
    int operator[](SettingId id) const { return values_[id.index]; }
    int at(std::size_t index) const { return values_[index]; }
    // Kept within the setting's range.
    void set(std::size_t index, int value);
    void set(SettingId id, int value) { set(id.index, value); }
    // The player's keys for an action, in place of its defaults; none: the defaults.
    const std::optional<std::vector<controls::Chord>>& bound(controls::Action a) const {
        return binds_[static_cast<std::size_t>(a)];
    }
    void bind(controls::Action a, std::vector<controls::Chord> keys) {
        binds_[static_cast<std::size_t>(a)] = std::move(keys);
    }
    // Every action's keys: the player's where given.
    controls::Bindings bindings() const;
    bool operator==(const Settings&) const = default;

  private:
    std::array<int, SettingCount> values_{};
    std::array<std::optional<std::vector<controls::Chord>>, controls::ActionCount> binds_{};
};

// Values given for one run (the command line, the page's address); the rest come from the file.
class SettingOverrides {
  public:
    void set(SettingId id, int value) { values_[id.index] = value; }
    const std::optional<int>& at(std::size_t index) const { return values_[index]; }
    // `base` with the given values in place.
    Settings over(Settings base) const;

  private:
    std::array<std::optional<int>, SettingCount> values_{};
};

struct SettingsProblem {
    int line;  // from 1
    std::string what;
    bool binding = false;  // a bind. line: an action keeps its default keys
};

struct SettingsRead {
    Settings values;
    std::vector<SettingsProblem> problems;
};

SettingsRead readSettings(std::string_view text);
// The file's text: a header saying what it is, then each setting with its comment.
std::string writeSettings(const Settings& values);

}  // namespace forest
