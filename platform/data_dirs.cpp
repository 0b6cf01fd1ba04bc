/*
 * Works out where the game's files lie, from the folder of the running binary and paths fixed at
 * build time. dataDirs() builds the ordered search list and findDataFile() takes the first match
 * in it, while homePageAddress() has its own short list of candidates. A place that cannot be told
 * is an empty path, which is skipped and not treated as an error. Nothing is cached: each call
 * asks again.
 */
#include "platform/data_dirs.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <system_error>
#include <utility>

// Set by the build: where the data folder and the documentation lie relative to the folder
// of the installed binary, and the home page in the build tree.
#ifndef FOREST_DATA_FROM_BIN
#define FOREST_DATA_FROM_BIN "../share/games/forest-spring"
#endif
#ifndef FOREST_DOC_FROM_BIN
#define FOREST_DOC_FROM_BIN "../share/doc/forest-spring"
#endif
#ifndef FOREST_HOME_PAGE_BUILD
#define FOREST_HOME_PAGE_BUILD ""
#endif
#ifndef FOREST_SOUNDS_SOURCE
#define FOREST_SOUNDS_SOURCE ""
#endif
#ifndef FOREST_BUILD_TREE
#define FOREST_BUILD_TREE ""
#endif

namespace forest {

namespace fs = std::filesystem;

fs::path binaryDir() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) return {};
    fs::path dir(base);
    // SDL allocates this string and the caller must free it; dir already holds a copy.
    SDL_free(base);
    return dir;
}

fs::path installedDataDir() {
    const fs::path bin = binaryDir();
    // Without the test for an empty bin, the relative path would be resolved from the working
    // folder. With the default above, /usr/games/ gives /usr/share/games/forest-spring.
    return bin.empty() ? fs::path() : (bin / FOREST_DATA_FROM_BIN).lexically_normal();
}

std::vector<fs::path> dataDirs() {
    std::vector<fs::path> dirs{fs::path(".")};
    const auto add = [&dirs](fs::path dir) {
        if (dir.empty()) return;
        dir = dir.lexically_normal();
        // Compares spellings, not folders on disk: a binary folder that is also the working folder
        // is listed both as "." and by its full path.
        if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(std::move(dir));
    };
    const fs::path bin = binaryDir();
    add(bin);
    add(installedDataDir());
    // A game run from its build tree plays the cues of the sources it was built from; an
    // installed one never reaches back into them.
    const fs::path fromBuild = bin.lexically_relative(FOREST_BUILD_TREE);
    // A binary outside the tree gets a relative path that starts with "..": for a tree /src/build,
    // /src/build/bin gives bin, but /usr/games gives ../../usr/games. The test for an empty path
    // must come before begin() is read.
    if (!bin.empty() && fs::path(FOREST_BUILD_TREE).is_absolute() && !fromBuild.empty() &&
        *fromBuild.begin() != "..") {
        add(FOREST_SOUNDS_SOURCE);
    }
    return dirs;
}

std::string namedDirs(const std::vector<fs::path>& dirs) {
    std::string out;
    for (const fs::path& dir : dirs) {
        if (!out.empty()) out += ", ";
        std::error_code ec;
        fs::path shown = (dir == "." ? fs::current_path(ec) : dir).lexically_normal();
        if (!shown.has_filename()) shown = shown.parent_path();  // no trailing slash
        // If the working folder cannot be read, the path is shown as it was given.
        out += ec || shown.empty() ? dir.string() : shown.string();
        if (dir == ".") out += " (the working folder)";
    }
    return out;
}

std::string findDataFile(std::string_view name) {
    for (const fs::path& dir : dataDirs()) {
        const fs::path p = dir / name;
        std::error_code ec;
        // The error_code form returns false where the other would throw, so an unreadable folder
        // does not stop the search.
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::string fileUrl(const fs::path& absolutePath) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char ch : absolutePath.string()) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        if (plain) {
            url += ch;
        } else {
            // Works byte by byte: a space (0x20) becomes %20, and a UTF-8 é becomes %C3%A9. The
            // unsigned copy matters, as a negative char would index outside Hex.
            url += '%';
            url += Hex[c >> 4];
            url += Hex[c & 15];
        }
    }
    return url;
}

std::string homePageAddress(std::string_view configured) {
    // A configured address is passed on as written, with no check that it exists.
    if (!configured.empty()) return std::string(configured);
    std::vector<fs::path> pages;
    if (const fs::path bin = binaryDir(); !bin.empty()) {
        pages.push_back((bin / FOREST_DOC_FROM_BIN / "index.html").lexically_normal());
    }
    pages.emplace_back(FOREST_HOME_PAGE_BUILD);
    for (const fs::path& page : pages) {
        std::error_code ec;
        if (!page.empty() && page.is_absolute() && fs::is_regular_file(page, ec)) {
            return fileUrl(page);
        }
    }
    return {};
}

}  // namespace forest
