// The game: one window, the board on it, and the event loop that runs the timers.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/game/options.h"
#include "app/game/replay.h"
#include "platform/game.h"
#include "platform/records_db.h"
#include "platform/records_keeper.h"
#include "records/export.h"

namespace {

// Also returned by play() when the draws file or the board log cannot be opened.
constexpr int ExitUsage = 2;

int play(const forest::game::Options& options) {
    namespace game = forest::game;
    // Stays null when neither --draws nor --seed was given. The setup holds only plain pointers to
    // this and to boardLog, so both are declared before the window and outlive it.
    std::unique_ptr<forest::RandomSource> random;
    if (!options.draws.drawsFile.empty()) {
        // Caught here and not in main, so that a bad draws file ends with status 2 and not 1.
        try {
            random = std::make_unique<game::ReplayRandom>(
                forest::readDrawsFile(options.draws.drawsFile), options.draws.drawsFile);
        } catch (const forest::DrawsFileError& e) {
            std::fprintf(stderr, "forest-spring: %s\n", e.what());
            return ExitUsage;
        }
    } else if (options.draws.seed) {
        // The simulator's first job for the same seed.
        random = std::make_unique<forest::SeededRandom>(forest::streamSeed(*options.draws.seed));
    }
    std::unique_ptr<game::BoardLogObserver> boardLog;
    if (!options.boardLogFile.empty()) {
        try {
            boardLog = std::make_unique<game::BoardLogObserver>(options.boardLogFile);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "forest-spring: %s\n", e.what());
            return ExitUsage;
        }
    }
    forest::GameSetup setup;
    setup.random = random.get();
    setup.observer = boardLog.get();
    setup.settings = options.settings;
    if (!options.noSettings) setup.settingsFile = forest::settingsFilePath();
    // Two cases are kept apart: with --no-records the path stays unset and nothing is said, while
    // an empty path means no place was found, which the player is told.
    if (!options.noRecords) {
        setup.records = forest::recordsPath();
        if (setup.records->empty()) {
            std::fprintf(stderr,
                         "forest-spring: records: neither XDG_STATE_HOME nor HOME says where to "
                         "keep them; this game keeps no records\n");
        }
    }
    forest::Game window(setup);
    // The form exists only once the window is built, and attaching before run() lets the log
    // follow the play from its start.
    if (boardLog) boardLog->attach(window.form());
    window.run();
    // A log that could not be written is reported but leaves the exit status at 0, since the game
    // itself ran to its end.
    if (boardLog && !boardLog->finish()) {
        std::fprintf(stderr, "forest-spring: cannot write %s\n", options.boardLogFile.c_str());
    }
    return 0;
}

// Every session kept so far, as JSON or CSV by the file's name.
int exportRecords(const std::string& file) {
    const std::filesystem::path records = forest::recordsPath();
    std::vector<forest::records::Session> sessions;
    std::error_code ec;
    // Having no records is not an error: sessions stays empty and an export without sessions is
    // written.
    if (!records.empty() && std::filesystem::exists(records, ec)) {
        try {
            forest::RecordsDbOptions options;
            options.create = false;
            forest::RecordsDb db(records, options);
            sessions = db.sessions();
        } catch (const forest::RecordsError& e) {
            std::fprintf(stderr, "forest-spring: cannot read the records: %s\n", e.what());
            return 1;
        }
    }
    // Every other ending gives JSON; parseOptions has already refused names that end in neither
    // .json nor .csv.
    const std::string text = file.ends_with(".csv") ? forest::records::exportCsv(sessions)
                                                    : forest::records::exportJson(sessions);
    // Opened only after the records were read, because opening empties the file: a failed read
    // leaves an earlier export as it was.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing writes out what is still buffered, and a failure there sets the stream's state, so
    // the one test below covers opening, writing and closing.
    if (out) out.close();
    if (!out) {
        std::fprintf(stderr, "forest-spring: cannot write %s: %s\n", file.c_str(),
                     std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    namespace game = forest::game;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    game::Options options;
    try {
        options = game::parseOptions(args);
    } catch (const game::UsageError& e) {
        forest::reportUsageError(std::cerr, "forest-spring", e.what());
        return ExitUsage;
    }
    // The order decides when several are given: help comes before the version, and both before an
    // export or a game.
    if (options.help) {
        std::cout << game::Usage;
        return 0;
    }
    if (options.version) {
        std::cout << "forest-spring " FOREST_VERSION "\n";
        return 0;
    }
    if (!options.exportRecords.empty()) return exportRecords(options.exportRecords);
    try {
        return play(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "forest-spring: %s\n", e.what());
        return 1;
    }
}
