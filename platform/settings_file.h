#pragma once
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/settings.h"

namespace forest {

// $XDG_CONFIG_HOME, or ~/.config when it is unset or not an absolute path; empty without either.
std::filesystem::path configHome(const char* xdgConfigHome, const char* home);
// Where the game keeps the player's settings: <config home>/forest-spring/settings.ini.
std::filesystem::path settingsFilePath();

// Replaces `path` with `text` so that a crash or a power cut at any moment leaves either the
// old file or the new one: a temporary file in the same folder, written, flushed to the disk,
// then renamed over it, with the old file's permissions (0600 for a new one). Missing folders
// are made (0700). `beforeRename` runs between the flush
// and the rename (tests stop a writer there). Throws std::system_error naming what failed.
void writeFileAtomically(const std::filesystem::path& path, std::string_view text,
                         const std::function<void()>& beforeRename = {});

// The settings of one run: the file's as read at the start, with the command line's on top.
// Problems with the file are reported to `log` on one line each, naming the file and the
// line; the file is not touched until the player changes a setting with a key. Then the values
// kept (not the command line's) are written, and a file that had problems is first kept
// beside it as settings.ini.bad (settings.ini.bad-2 and on when that is taken). A file that cannot
// be written is reported once; play goes on.
class PlayerSettings {
  public:
    // An empty `file`: nothing is read or written (--no-settings, the demo, the probes).
    PlayerSettings(std::filesystem::path file, const SettingOverrides& overrides,
                   std::ostream& log);

    int operator[](SettingId id) const { return current_[id]; }
    bool on(SettingId id) const { return current_[id] != 0; }
    // The player changed a setting with a key: it holds for this run and is written.
    void change(SettingId id, int value);

  private:
    void read();
    void save();

    std::filesystem::path file_;
    std::ostream& log_;
    Settings stored_;
    Settings current_;
    bool keepAsBad_ = false;  // the file as it is had problems: kept aside before a write
    bool warned_ = false;
};

}  // namespace forest
