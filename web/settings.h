#pragma once
// The page's settings for this visit (settings.cpp): what the page's actions read and change.
#include <string>

#include "settings/store.h"

namespace forest::web {

RunSettings& pageSettings();
// The settings text an action changed, for the script to keep; empty if none. Taken once.
std::string takePendingSettings();
// What the board's sign says of a key binding in the stored settings that was left out;
// empty if none was.
std::string badBindingSign();

}  // namespace forest::web
