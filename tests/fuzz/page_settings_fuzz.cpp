// Any text as the settings the page keeps in the browser's storage, then a setting from the
// address and a key the player pressed: every answer stays within the table's ranges, and the
// text the page would store reads back as what it shows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/settings.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" {
char* forest_settings_text(int size);
const char* forest_settings_load();
const char* forest_settings_override(const char* key, const char* value);
int forest_settings_get(const char* key);
const char* forest_settings_change(const char* key, int value);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace forest;
    using fuzz::check;
    // Stored text, then "key\0value\0" from the address, then one byte for the key's change.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t keyAt = input.find('\x1e');
    const std::string stored = input.substr(0, keyAt);
    std::string key, value;
    int change = 0;
    if (keyAt != std::string::npos) {
        const std::string rest = input.substr(keyAt + 1);
        const std::size_t valueAt = rest.find('\0');
        key = rest.substr(0, valueAt);
        if (valueAt != std::string::npos) value = rest.substr(valueAt + 1);
        if (!value.empty()) {
            change = static_cast<signed char>(value.back());
            value.pop_back();
        }
    }
    stored.copy(forest_settings_text(static_cast<int>(stored.size())), stored.size());
    forest_settings_load();
    forest_settings_override(key.c_str(), value.c_str());
    for (const SettingSpec& spec : SettingsTable) {
        const int v = forest_settings_get(std::string(spec.key).c_str());
        check(v >= spec.low && v <= spec.high);
    }
    const std::string written = forest_settings_change(key.c_str(), change);
    if (!written.empty()) {
        const SettingsRead read = readSettings(written);
        check(read.problems.empty());
        for (std::size_t i = 0; i < SettingCount; ++i) {
            if (SettingsTable[i].key == key) {
                check(read.values.at(i) == forest_settings_get(key.c_str()));
            }
        }
    }
    return 0;
}
