#pragma once
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/common/arguments.h"

namespace forest::game {

// What the player can set on the command line. Unset values take the desktop's defaults.
struct Options {
    bool help = false;
    bool version = false;
    bool mute = false;          // --mute: start with every cue silenced
    std::optional<int> volume;  // --volume 0..100
    std::optional<int> zoom;    // --zoom 1..4; unset: the desktop's scale
    bool fullscreen = false;    // --fullscreen
    bool legible = false;       // --legible: a halo behind the small texts
    bool calm = false;          // --calm: no fast flashing
    bool noRecords = false;     // --no-records: keep nothing of this game
    std::string exportRecords;  // --export-records FILE.json|FILE.csv: write them and exit
};

using forest::UsageError;

// What --help prints: the game, its options and its keys.
extern const char* const Usage;

// The arguments after the program name. Throws UsageError.
Options parseOptions(std::span<const std::string_view> args);

}  // namespace forest::game
