#pragma once
#include <SDL2/SDL.h>

#include <ctime>
#include <filesystem>
#include <string_view>

namespace forest {

// The pictures folder as `xdg-user-dir PICTURES` finds it: XDG_PICTURES_DIR in the text of
// user-dirs.dirs ("$HOME/..." or an absolute path, shell quoting undone); home/Pictures when
// it is not set there.
std::filesystem::path picturesDir(std::string_view userDirs, const std::filesystem::path& home);
// <pictures folder>/Screenshots for this user; empty without a home folder.
std::filesystem::path screenshotsDir();

// The name of a screenshot taken at `when` (local time): forest-spring-YYYYMMDD-HHMMSS.png,
// with -2, -3, ... before .png for the second and later in the same second.
std::string screenshotName(std::time_t when, int nth);

// Saves the surface as a PNG in `folder` (made if missing) under a name no file has yet.
// Returns its path; throws std::runtime_error saying what failed.
std::filesystem::path saveScreenshot(SDL_Surface* surface, const std::filesystem::path& folder,
                                     std::time_t when);

}  // namespace forest
