// Any text as the settings file: every value lands within its range, and the text written
// back from what was read reads as the same values without a problem.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/settings.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace forest;
    using fuzz::check;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SettingsRead read = readSettings(text);
    for (std::size_t i = 0; i < SettingCount; ++i) {
        const int v = read.values.at(i);
        check(v >= SettingsTable[i].low && v <= SettingsTable[i].high);
    }
    for (const SettingsProblem& p : read.problems) check(p.line >= 1 && !p.what.empty());
    const SettingsRead again = readSettings(writeSettings(read.values));
    check(again.problems.empty());
    check(again.values == read.values);
    return 0;
}
