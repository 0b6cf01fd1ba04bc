/*
 * Loads the kept settings, lays the run's overrides on top, and saves the player's changes without
 * the overrides.
 */
#include "settings/store.h"

namespace forest {

RunSettings::RunSettings(SettingsStore* store, const SettingOverrides& overrides) : store_(store) {
    if (store_ != nullptr) {
        if (const std::optional<std::string> text = store_->load()) {
            SettingsRead read = readSettings(*text);
            stored_ = read.values;
            if (!read.problems.empty()) store_->report(read.problems);
        }
    }
    current_ = overrides.over(stored_);
}

void RunSettings::change(std::size_t index, int value) {
    const Settings before = stored_;
    current_.set(index, value);
    // Takes the clamped value. If an override hid a stored speed of 1, changing to 1 alters only
    // the run and saves nothing.
    stored_.set(index, current_.at(index));
    if (store_ != nullptr && !(stored_ == before)) store_->save(writeSettings(stored_));
}

}  // namespace forest
