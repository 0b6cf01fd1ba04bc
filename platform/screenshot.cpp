/*
 * Works out where screenshots go and saves a surface there as a PNG named after the time.
 * screenshotsDir() reads the user's folder list and hands its text to picturesDir(), which parses
 * it without touching the disk. An empty folder, which screenshotsDir() gives without a usable
 * HOME, makes saveScreenshot() throw. saveScreenshot() takes names from screenshotName() one after
 * another until one is free.
 */
#include "platform/screenshot.h"

#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/settings_file.h"

namespace forest {

namespace fs = std::filesystem;

// Each usable line replaces what an earlier one gave, so the last one counts, as it would in a
// shell. With home /home/a, the line XDG_PICTURES_DIR="$HOME/Bilder" gives /home/a/Bilder. A line
// of another form is passed over and leaves an earlier find in place.
fs::path picturesDir(std::string_view userDirs, const fs::path& home) {
    fs::path found;
    while (!userDirs.empty()) {
        const std::size_t end = userDirs.find('\n');
        std::string_view line = userDirs.substr(0, end);
        userDirs.remove_prefix(end == userDirs.npos ? userDirs.size() : end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        constexpr std::string_view Key = "XDG_PICTURES_DIR=";
        if (!line.starts_with(Key)) continue;
        line.remove_prefix(Key.size());
        // The size check keeps a lone quote, which is both front and back, from passing as a pair.
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') continue;
        line = line.substr(1, line.size() - 2);
        std::string path;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // The backslash is dropped and the character after it taken as it is; a backslash at
            // the very end stays.
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            path += line[i];
        }
        // Only "$HOME/..." and absolute paths are allowed in the file.
        if (path == "$HOME" || path.starts_with("$HOME/")) {
            // Six is the length of "$HOME/": a rest that kept its slash would be absolute, and
            // joining it would drop home. Plain "$HOME" is only five long, and substr(6) on it
            // would throw.
            found = home / path.substr(std::min<std::size_t>(path.size(), 6));
        } else if (path.starts_with('/')) {
            found = path;
        }
    }
    if (found.empty()) return home / "Pictures";
    return found.lexically_normal();
}

fs::path screenshotsDir() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    std::string userDirs;
    const fs::path config = configHome(std::getenv("XDG_CONFIG_HOME"), home);
    // A missing file leaves the text empty, and picturesDir() then falls back to Pictures.
    if (std::ifstream in(config / "user-dirs.dirs"); in) {
        std::ostringstream text;
        text << in.rdbuf();
        userDirs = text.str();
    }
    return picturesDir(userDirs, home) / "Screenshots";
}

std::string screenshotName(std::time_t when, int nth) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = std::string("forest-spring-") + stamp;
    if (nth > 1) {
        name += '-';
        name += std::to_string(nth);
    }
    return name + ".png";
}

fs::path saveScreenshot(SDL_Surface* surface, const fs::path& folder, std::time_t when) {
    if (folder.empty()) throw std::runtime_error("no home folder to save a screenshot in");
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw std::runtime_error("cannot make " + folder.string() + ": " + error.message());
    // Written under a temporary name, then given its own without replacing any file: the
    // picture appears whole, and an earlier one is never written over.
    std::string temp = (folder / ".forest-spring-XXXXXX").string();
    // Made in the target folder itself, so the rename below stays within one file system. mkostemp
    // puts the real name into temp.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot write in " + folder.string() + ": " +
                                 std::strerror(errno));
    FILE* file = fdopen(fd, "wb");
    SDL_RWops* out = file != nullptr ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
    // The final 1 closes the stream whether or not the save worked, and SDL_TRUE above makes that
    // close the FILE and its descriptor too.
    const bool saved = out != nullptr && IMG_SavePNG_RW(surface, out, 1) == 0;
    // Without a stream nothing has taken the file over, so it is closed here: through the FILE if
    // fdopen made one, else by its descriptor.
    if (out == nullptr) file != nullptr ? std::fclose(file) : ::close(fd);
    if (!saved) {
        ::unlink(temp.c_str());
        throw std::runtime_error("cannot write " + temp + ": " + SDL_GetError());
    }
    ::chmod(temp.c_str(), 0644);
    for (int nth = 1; nth < 1000; ++nth) {
        const fs::path path = folder / screenshotName(when, nth);
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
            return path;
        // Folders that cannot rename without replacing can still link without replacing.
        if (errno == EINVAL && ::link(temp.c_str(), path.c_str()) == 0) {
            ::unlink(temp.c_str());
            return path;
        }
        // errno comes from the last call that failed, the rename or the link. EEXIST means the
        // name is taken and the next number is tried; another error ends the search.
        if (errno != EEXIST) {
            const int failed = errno;
            ::unlink(temp.c_str());
            throw std::runtime_error("cannot write " + path.string() + ": " +
                                     std::strerror(failed));
        }
    }
    ::unlink(temp.c_str());
    throw std::runtime_error("too many screenshots this second in " + folder.string());
}

}  // namespace forest
