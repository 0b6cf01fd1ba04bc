// The player's settings on the page: the desktop's table and settings text, which settings.js
// keeps in the browser's storage. The address's parameters hold for one visit.
#include "platform/settings.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

namespace {

using namespace forest;

Settings stored;   // as kept in the storage
Settings current;  // with the address's on top
std::string answer;

int indexOf(const char* key) {
    const std::string_view k = key != nullptr ? key : "";
    const auto spec = std::find_if(SettingsTable.begin(), SettingsTable.end(),
                                   [&](const SettingSpec& s) { return s.key == k; });
    return spec == SettingsTable.end() ? -1 : static_cast<int>(spec - SettingsTable.begin());
}

}  // namespace

extern "C" {

// Reads the stored text; returns its problems, "LINE: what" one a line (empty: none).
EMSCRIPTEN_KEEPALIVE const char* forest_settings_load(const char* text) {
    const SettingsRead read = readSettings(text != nullptr ? text : "");
    stored = current = read.values;
    answer.clear();
    for (const SettingsProblem& p : read.problems) {
        answer += std::to_string(p.line) + ": " + p.what + "\n";
    }
    return answer.c_str();
}

// A setting from the address for this visit; returns what is wrong with it (empty: nothing).
// Keys that are not settings are not this table's business (?seed, ?draws).
EMSCRIPTEN_KEEPALIVE const char* forest_settings_override(const char* key, const char* value) {
    answer.clear();
    const int i = indexOf(key);
    if (i < 0) return answer.c_str();
    const SettingsRead read =
        readSettings(std::string(key) + " = " + (value != nullptr ? value : ""));
    if (!read.problems.empty()) {
        answer = read.problems[0].what;
    } else {
        current.set(static_cast<std::size_t>(i), read.values.at(static_cast<std::size_t>(i)));
    }
    return answer.c_str();
}

// The value for this visit; -1 for a key that is not a setting.
EMSCRIPTEN_KEEPALIVE int forest_settings_get(const char* key) {
    const int i = indexOf(key);
    return i < 0 ? -1 : current.at(static_cast<std::size_t>(i));
}

// The player changed a setting with a key: the text to store, or empty if nothing changed.
EMSCRIPTEN_KEEPALIVE const char* forest_settings_change(const char* key, int value) {
    answer.clear();
    const int i = indexOf(key);
    if (i < 0) return answer.c_str();
    const auto index = static_cast<std::size_t>(i);
    const Settings before = stored;
    current.set(index, value);
    stored.set(index, current.at(index));
    if (!(stored == before)) answer = writeSettings(stored);
    return answer.c_str();
}

}  // extern "C"
