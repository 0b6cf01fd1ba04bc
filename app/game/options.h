#pragma once
#include <span>
#include <string>
#include <string_view>

#include "app/common/arguments.h"
#include "app/common/draws.h"
#include "settings/settings.h"

namespace forest::game {

// What the player can set on the command line. The settings given here hold for this run
// over the settings file's and are not written to it.
struct Options {
    bool help = false;
    bool version = false;
    SettingOverrides settings;  // --mute, --volume, --zoom, --fullscreen, --legible, --calm, ...
    bool noSettings = false;    // --no-settings: the settings file is neither read nor written
    DrawsOptions draws;         // --seed, --draws: a run to watch again
    std::string boardLogFile;   // --board-log FILE
    bool noRecords = false;     // --no-records: keep nothing of this game
    std::string exportRecords;  // --export-records FILE.json|FILE.csv: write them and exit
};

using forest::UsageError;

// What --help prints: the game, its options and its keys.
extern const char* const Usage;

// The arguments after the program name. Throws UsageError.
Options parseOptions(std::span<const std::string_view> args);

}  // namespace forest::game
