// The settings file: kept and replaced as the player changes settings, and the atomic write.

#include "settings/settings.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/screenshot.h"
#include "platform/settings_file.h"

namespace forest::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own directory, removed with everything in it when the object goes out of
// scope, so it must outlive every use of the paths below it.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "forest-settings-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, which is why it gets a mutable buffer; path
        // takes its own copy before pattern is gone.
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

// Reads in binary so comparisons are byte for byte. A file that cannot be opened gives an empty
// string, so comparing with non-empty text also fails when the file is missing.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the caller goes on. The parent folder must already exist.
void spit(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(PlayerSettings, AKeyWritesTheFileAndTheNextRunStartsAsItWasLeft) {
    TempDir dir;
    const fs::path file = dir.path / "config" / "forest-spring" / "settings.ini";
    std::ostringstream log;
    SettingOverrides commandLine;
    commandLine.set("mute", 1);
    {
        PlayerSettings first(file, commandLine, log);
        EXPECT_TRUE(first.on("mute"));
        EXPECT_FALSE(fs::exists(file));  // nothing changed yet
        // Neither config nor forest-spring exists yet, so the first change has to create both
        // levels before it can write.
        first.change("zoom", 2);
        first.change("legible", 1);
        EXPECT_EQ(first["zoom"], 2);
    }
    // Masking with perms::all leaves the nine rwx bits; they must equal 0700, so group and others
    // have no access to the folder.
    EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    PlayerSettings next(file, {}, log);
    EXPECT_EQ(next["zoom"], 2);
    EXPECT_TRUE(next.on("legible"));
    EXPECT_FALSE(next.on("mute"));  // the command line's held for its run only
    // Both runs share this log, so it also shows that starting without a file is not reported as a
    // problem.
    EXPECT_EQ(log.str(), "");
}

TEST(PlayerSettings, ABadFileIsReportedLeftAloneAndKeptAsBadOnceAKeyChangesASetting) {
    TempDir dir;
    const fs::path file = dir.path / "settings.ini";
    // Only the second line is bad. The good lines on either side of it show that reading continues
    // past a problem.
    const std::string garbage = "volume = 30\nmute = loud\nlegible = true\n";
    spit(file, garbage);
    std::ostringstream log;
    PlayerSettings settings(file, {}, log);
    EXPECT_EQ(log.str(), "forest-spring: " + file.string() +
                             ":2: 'mute' takes true or false, not 'loud'; it stays at its "
                             "default\n");
    EXPECT_EQ(settings["volume"], 30);
    EXPECT_TRUE(settings.on("legible"));
    EXPECT_EQ(slurp(file), garbage);  // read, not rewritten

    settings.change("calm", 1);
    EXPECT_EQ(slurp(dir.path / "settings.ini.bad"), garbage);
    // The rewritten file must parse cleanly, with volume carried over from the bad file and calm
    // from the change.
    const SettingsRead now = readSettings(slurp(file));
    EXPECT_TRUE(now.problems.empty());
    EXPECT_EQ(now.values["volume"], 30);
    EXPECT_EQ(now.values["calm"], 1);
}

TEST(PlayerSettings, ManyBadLinesGiveAFewLinesAndACount) {
    TempDir dir;
    const fs::path file = dir.path / "settings.ini";
    std::string junk;
    for (int i = 0; i < 40; ++i) junk += "junk\n";
    spit(file, junk);
    std::ostringstream log;
    PlayerSettings settings(file, {}, log);
    std::istringstream lines(log.str());
    int count = 0;
    std::string last;
    for (std::string line; std::getline(lines, line); ++count) last = line;
    // Of the 40 bad lines, 5 are reported one by one and the sixth line sums up the rest: 40 - 5 =
    // 35.
    EXPECT_EQ(count, 6);
    EXPECT_NE(last.find("35 more lines with problems"), std::string::npos) << last;
}

TEST(PlayerSettings, AFileThatCannotBeReadOrAFolderThatCannotBeWrittenCostsOnlyTheFile) {
    TempDir dir;
    // A folder where the file should be: it cannot be read.
    const fs::path folder = dir.path / "settings.ini";
    // Reading a directory fails even for root, which removing read permission would not achieve.
    fs::create_directory(folder);
    std::ostringstream log;
    PlayerSettings unreadable(folder, {}, log);
    EXPECT_EQ(log.str(), "forest-spring: cannot read " + folder.string() +
                             ": Is a directory; playing with the default settings\n");
    EXPECT_EQ(unreadable["volume"], 100);

    // A file where a folder should be: nothing can be written. One warning, and the values
    // hold for the run.
    spit(dir.path / "plain", "");
    // Empties the log so that the line count below covers the second object alone.
    log.str("");
    PlayerSettings unwritable(dir.path / "plain" / "forest-spring" / "settings.ini", {}, log);
    unwritable.change("volume", 20);
    // A second failed write, which must not add a second warning.
    unwritable.change("mute", 1);
    EXPECT_EQ(unwritable["volume"], 20);
    EXPECT_TRUE(unwritable.on("mute"));
    std::istringstream lines(log.str());
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_NE(line.find("cannot make " + (dir.path / "plain" / "forest-spring").string()),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("the settings hold for this run only"), std::string::npos) << line;
    EXPECT_FALSE(std::getline(lines, line)) << line;
}

TEST(WriteFileAtomically, AWriterKilledBeforeTheRenameLeavesTheOldFile) {
    TempDir dir;
    const fs::path file = dir.path / "settings.ini";
    spit(file, "volume = 10\n");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL cannot be caught, so no destructor or cleanup runs in the child, as in a real
        // crash. If the callback were not called, the child would reach _exit(0) and the
        // WIFSIGNALED check would fail.
        writeFileAtomically(file, std::string(100000, 'x'), [] { raise(SIGKILL); });
        // _exit skips the exit handlers and stdio buffers the child inherited from the test
        // process.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(slurp(file), "volume = 10\n");

    // Whatever the killed writer left behind must not block the next write.
    writeFileAtomically(file, "volume = 20\n");
    EXPECT_EQ(slurp(file), "volume = 20\n");
}

TEST(Screenshot, TheFolderIsTheDesktopsPicturesFolder) {
    const fs::path home = "/home/ann";
    struct Case {
        std::string userDirs;
        fs::path folder;
    };
    // $HOME is replaced by home, so "$HOME/Bilder" gives /home/ann/Bilder. An entry that is
    // missing or not accepted falls back to Pictures under home.
    const Case cases[] = {
        {"", "/home/ann/Pictures"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/ann/Bilder"},
        {"# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"/data/photos\"\n", "/data/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"pics\\\"\"", "/home/ann/My \"pics\""},
        {"XDG_PICTURES_DIR=\"$HOME/\"", "/home/ann/"},
        {"XDG_PICTURES_DIR=\"pics\"", "/home/ann/Pictures"},         // not allowed: relative
        {"XDG_PICTURES_DIR=$HOME/pics", "/home/ann/Pictures"},       // not quoted
        {"XDG_PICTURES_DIR=\"$(rm -rf ~)\"", "/home/ann/Pictures"},  // read, never run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userDirs);
        EXPECT_EQ(picturesDir(c.userDirs, home), c.folder);
    }
}

TEST(Screenshot, IsSavedAsAPngUnderANewNameEachTime) {
    // The name is built from local time, so the zone is fixed to get the same digits on every
    // machine; tzset makes the C library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t when = 1781500000;  // 2026-06-15 05:06:40 UTC
    EXPECT_EQ(screenshotName(when, 1), "forest-spring-20260615-050640.png");
    EXPECT_EQ(screenshotName(when, 3), "forest-spring-20260615-050640-3.png");

    TempDir dir;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_XRGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 255, 128));
    const fs::path folder = dir.path / "Pictures" / "Screenshots";
    const fs::path first = saveScreenshot(s, folder, when);
    // The same time gives the same base name, so the second save must find the first file and move
    // on to -2.
    const fs::path second = saveScreenshot(s, folder, when);
    // The surface still belongs to the caller after both saves.
    SDL_FreeSurface(s);
    EXPECT_EQ(first.filename(), "forest-spring-20260615-050640.png");
    EXPECT_EQ(second.filename(), "forest-spring-20260615-050640-2.png");
    // Decoding the file shows it is a real image; the unequal sides would reveal swapped width and
    // height.
    SDL_Surface* back = IMG_Load(first.c_str());
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, 30);
    EXPECT_EQ(back->h, 20);
    SDL_FreeSurface(back);
}

}  // namespace
}  // namespace forest::test
