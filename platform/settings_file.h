#pragma once
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "settings/settings.h"
#include "settings/store.h"

namespace forest {

// $XDG_CONFIG_HOME, or ~/.config when it is unset or not an absolute path; empty without either.
std::filesystem::path configHome(const char* xdgConfigHome, const char* home);
// Where the game keeps the player's settings: <config home>/forest-spring/settings.ini.
std::filesystem::path settingsFilePath();

// Replaces `path` with `text` so that a crash or a power cut at any moment leaves either the
// old file or the new one: a temporary file in the same folder, written, flushed to the disk,
// then renamed over it. Missing folders are made (0700). `beforeRename` runs between the flush
// and the rename (tests stop a writer there). Throws std::system_error naming what failed.
void writeFileAtomically(const std::filesystem::path& path, std::string_view text,
                         const std::function<void()>& beforeRename = {});

// The settings file. Problems with it are reported to `log` on one line each, naming the file
// and the line; the file is not touched until the player changes a setting with a key. A file
// that had problems is then first kept beside it as settings.ini.bad. A file that cannot be
// written is reported once; play goes on.
class SettingsFile : public SettingsStore {
  public:
    SettingsFile(std::filesystem::path file, std::ostream& log)
        : file_(std::move(file)), log_(log) {}
    const std::filesystem::path& path() const { return file_; }

    std::optional<std::string> load() override;
    void report(const std::vector<SettingsProblem>& problems) override;
    void save(std::string_view text) override;

  private:
    std::filesystem::path file_;
    std::ostream& log_;
    bool keepAsBad_ = false;  // the file as it is had problems: kept aside before a write
    bool warned_ = false;
};

// The settings of one run: the file's as read at the start, with the command line's on top.
// When the player changes a setting with a key, the values kept (not the command line's) are
// written.
class PlayerSettings {
  public:
    // An empty `file`: nothing is read or written (--no-settings, the demo, the probes).
    PlayerSettings(std::filesystem::path file, const SettingOverrides& overrides, std::ostream& log)
        : file_(std::move(file), log), run_(file_.path().empty() ? nullptr : &file_, overrides) {}

    int operator[](SettingId id) const { return run_[id]; }
    bool on(SettingId id) const { return run_.on(id); }
    // The player changed a setting with a key: it holds for this run and is written.
    void change(SettingId id, int value) { run_.change(id, value); }

  private:
    SettingsFile file_;
    RunSettings run_;
};

}  // namespace forest
