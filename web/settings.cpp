// The player's settings on the page: the same table, text and rules as the desktop's, kept by
// settings.js in the browser's storage. The address's parameters hold for one visit.
#include "settings/settings.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "settings/store.h"

namespace {

using namespace forest;

// The browser's storage as settings.js hands it over: the text it read, and back the text
// to keep and the problems to show.
class PageStore : public SettingsStore {
  public:
    std::string given;
    std::string answer;
    std::optional<std::string> load() override { return given; }
    void report(const std::vector<SettingsProblem>& problems) override {
        for (const SettingsProblem& p : problems) {
            answer += std::to_string(p.line) + ": " + p.what + "\n";
        }
        badBinding = bindingSign(problems);
    }
    std::string badBinding;
    void save(std::string_view text) override { answer = pending = text; }
    std::string pending;  // kept by an action, for the script to store
};

PageStore store;
std::unique_ptr<RunSettings> run = std::make_unique<RunSettings>(&store, SettingOverrides{});

int indexOf(const char* key) {
    const std::string_view k = key != nullptr ? key : "";
    const auto spec = std::find_if(SettingsTable.begin(), SettingsTable.end(),
                                   [&](const SettingSpec& s) { return s.key == k; });
    return spec == SettingsTable.end() ? -1 : static_cast<int>(spec - SettingsTable.begin());
}

}  // namespace

namespace forest::web {

RunSettings& pageSettings() {
    return *run;
}

std::string badBindingSign() {
    return store.badBinding;
}

std::string takePendingSettings() {
    return std::exchange(store.pending, {});
}

}  // namespace forest::web

extern "C" {

// Room for the stored text, every byte of it (a NUL too, which a C string would end at):
// settings.js copies the text in, then calls forest_settings_load().
EMSCRIPTEN_KEEPALIVE char* forest_settings_text(int size) {
    store.given.assign(static_cast<std::size_t>(std::max(size, 0)), '\0');
    return store.given.data();
}

// Reads the stored text; returns its problems, "LINE: what" one a line (empty: none).
EMSCRIPTEN_KEEPALIVE const char* forest_settings_load() {
    store.answer.clear();
    store.badBinding.clear();
    run = std::make_unique<RunSettings>(&store, SettingOverrides{});
    return store.answer.c_str();
}

// A setting from the address for this visit; returns what is wrong with it (empty: nothing).
// Keys that are not settings are not this table's business (?seed, ?draws).
EMSCRIPTEN_KEEPALIVE const char* forest_settings_override(const char* key, const char* value) {
    store.answer.clear();
    const int i = indexOf(key);
    if (i < 0) return store.answer.c_str();
    const SettingsRead read =
        readSettings(std::string(key) + " = " + (value != nullptr ? value : ""));
    if (!read.problems.empty()) {
        store.answer = read.problems[0].what;
    } else {
        const auto index = static_cast<std::size_t>(i);
        run->holdForRun(index, read.values.at(index));
    }
    return store.answer.c_str();
}

// The value for this visit; -1 for a key that is not a setting.
EMSCRIPTEN_KEEPALIVE int forest_settings_get(const char* key) {
    const int i = indexOf(key);
    return i < 0 ? -1 : run->at(static_cast<std::size_t>(i));
}

// The player changed a setting with a key: the text to store, or empty if nothing changed.
EMSCRIPTEN_KEEPALIVE const char* forest_settings_change(const char* key, int value) {
    store.answer.clear();
    const int i = indexOf(key);
    if (i < 0) return store.answer.c_str();
    run->change(static_cast<std::size_t>(i), value);
    store.pending.clear();  // handed over here
    return store.answer.c_str();
}

}  // extern "C"
