/*
 * Reads the player's settings text from disk and puts it back so that a failure costs a log line
 * and never the game. Low-level steps throw std::system_error, and load() and save() turn that
 * into a message. What load() and report() find out about the file is carried in keepAsBad_ to the
 * next save(), which then sets the old file aside before writing. A second flag limits the save
 * warnings to one.
 */
#include "platform/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace forest {

namespace fs = std::filesystem;

namespace {

// Larger than any settings file the game writes by far: anything bigger is not one.
constexpr std::size_t MaxFileBytes = 64 * 1024;
// Problems shown one a line; a file with more gets a count of the rest.
constexpr std::size_t MaxProblemsShown = 5;

// The default argument is evaluated at the call, so a caller that has cleaned up since the failing
// call must pass the errno it saved.
[[noreturn]] void fail(const std::string& what, const fs::path& path, int error = errno) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

void makeFolders(const fs::path& folder) {
    if (folder.empty() || fs::is_directory(folder)) return;
    makeFolders(folder.parent_path());
    // EEXIST is accepted because another process may have made the folder since the check above.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) fail("cannot make", folder);
}

// The whole file, or nullopt if there is none. Throws std::system_error if it cannot be read.
std::optional<std::string> readFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is a plain file, so there can be no settings file
        // below it either.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        fail("cannot read", path);
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            fail("cannot read", path, error);
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // The text returned is then over the limit, which is how load() recognises it. Exactly
        // 65536 bytes still passes; with full reads, a larger file stops at 69632 at most.
        if (text.size() > MaxFileBytes) break;
    }
    ::close(fd);
    return text;
}

}  // namespace

fs::path configHome(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') return xdgConfigHome;
    if (home != nullptr && home[0] == '/') return fs::path(home) / ".config";
    return {};
}

fs::path settingsFilePath() {
    const fs::path config = configHome(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    // Appending to an empty path would give a relative one, under whatever the working directory
    // is. PlayerSettings takes the empty path as no file.
    if (config.empty()) return {};
    return config / "forest-spring" / "settings.ini";
}

void writeFileAtomically(const fs::path& path, std::string_view text,
                         const std::function<void()>& beforeRename) {
    makeFolders(path.parent_path());
    // mkostemp() overwrites the six X's in place, so from then on temp holds the real name. It
    // lies in the target's folder because rename() cannot cross file systems.
    std::string temp = path.string() + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) fail("cannot write in", path.parent_path());
    const auto abandon = [&](const std::string& what) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        fail(what, path, error);
    };
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) abandon("cannot write");
        // write() may take only part of the text; the next round goes on from there.
        done += static_cast<std::size_t>(n);
    }
    // Without this flush the rename could reach the disk before the contents, and a power cut
    // would leave a truncated file under the real name.
    if (::fsync(fd) != 0) abandon("cannot flush");
    // abandon() is not used here, since it would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        fail("cannot write", path, error);
    }
    if (beforeRename) beforeRename();
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        fail("cannot replace", path, error);
    }
    // The rename itself reaches the disk with the folder's entry.
    const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // By now the new file is in place, so a failure to open or flush the folder is not reported.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

std::optional<std::string> SettingsFile::load() {
    const std::string name = file_.string();
    std::optional<std::string> text;
    try {
        text = readFile(file_);
    } catch (const std::system_error& e) {
        log_ << "forest-spring: " << e.what() << "; playing with the default settings\n";
        keepAsBad_ = true;
        return std::nullopt;
    }
    if (!text) return std::nullopt;
    if (text->size() > MaxFileBytes) {
        log_ << "forest-spring: " << name << ": larger than " << MaxFileBytes / 1024
             << " KiB, not a settings file; playing with the default settings\n";
        keepAsBad_ = true;
        return std::nullopt;
    }
    return text;
}

void SettingsFile::report(const std::vector<SettingsProblem>& problems) {
    const std::string name = file_.string();
    // This replaces the mark load() may have set: an empty list clears it.
    keepAsBad_ = !problems.empty();
    for (std::size_t i = 0; i < problems.size() && i < MaxProblemsShown; ++i) {
        log_ << "forest-spring: " << name << ":" << problems[i].line << ": " << problems[i].what
             << "\n";
    }
    if (problems.size() > MaxProblemsShown) {
        log_ << "forest-spring: " << name << ": " << problems.size() - MaxProblemsShown
             << " more lines with problems; those settings take their defaults\n";
    }
}

void SettingsFile::save(std::string_view text) {
    try {
        if (keepAsBad_) {
            // The player's file as it was, beside the new one; at no moment is there neither.
            const fs::path bad = file_.string() + ".bad";
            ::unlink(bad.c_str());
            // A hard link keeps the old file under its own name until the new one replaces it; the
            // rename serves file systems without links. ENOENT means there is nothing to keep.
            if (::link(file_.c_str(), bad.c_str()) != 0 &&
                ::rename(file_.c_str(), bad.c_str()) != 0 && errno != ENOENT) {
                fail("cannot keep the unreadable settings as", bad);
            }
            // Cleared before the write, so a later save does not replace the kept copy with a file
            // this run wrote.
            keepAsBad_ = false;
            log_ << "forest-spring: the settings that could not be read are kept in "
                 << bad.string() << "\n";
        }
        writeFileAtomically(file_, text);
    } catch (const std::system_error& e) {
        if (!warned_) {
            log_ << "forest-spring: " << e.what() << "; the settings hold for this run only\n";
        }
        warned_ = true;
    }
}

}  // namespace forest
