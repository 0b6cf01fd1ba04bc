#pragma once
// The player's settings kept between runs, over whatever keeps their text: a file on the
// desktop (platform/settings_file.h), the browser's storage in the page (web/settings.cpp).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace forest {

// Where a window keeps the settings text.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // The text kept; nothing when none is kept yet or it cannot be had (the store says why).
    virtual std::optional<std::string> load() = 0;
    // What was wrong with the text load() gave, once, before any save().
    virtual void report(const std::vector<SettingsProblem>& problems) = 0;
    // Keeps `text` in place of what was kept.
    virtual void save(std::string_view text) = 0;
};

// The settings of one run: the kept ones with the run's own (command line, address) on top.
// A change the player makes holds for the run and is kept; the run's own are never kept.
class RunSettings {
  public:
    // Null `store`: every setting starts at its default and nothing is kept.
    RunSettings(SettingsStore* store, const SettingOverrides& overrides);

    int operator[](SettingId id) const { return current_[id]; }
    bool on(SettingId id) const { return current_[id] != 0; }
    int at(std::size_t index) const { return current_.at(index); }
    // The player changed a setting: it holds for this run and is kept.
    void change(std::size_t index, int value);
    void change(SettingId id, int value) { change(id.index, value); }
    // A value for this run only.
    void holdForRun(std::size_t index, int value) { current_.set(index, value); }

  private:
    SettingsStore* store_;
    Settings stored_;
    Settings current_;
};

}  // namespace forest
