// The game: one window, the board on it, and the event loop that runs the timers.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "app/game/options.h"
#include "app/game/replay.h"
#include "platform/game.h"

namespace {

constexpr int ExitUsage = 2;

int play(const forest::game::Options& options) {
    namespace game = forest::game;
    std::unique_ptr<forest::RandomSource> random;
    if (!options.draws.drawsFile.empty()) {
        try {
            random = std::make_unique<game::ReplayRandom>(
                forest::readDrawsFile(options.draws.drawsFile), options.draws.drawsFile);
        } catch (const forest::DrawsFileError& e) {
            std::fprintf(stderr, "forest-spring: %s\n", e.what());
            return ExitUsage;
        }
    } else if (options.draws.seed) {
        random = std::make_unique<forest::SeededRandom>(*options.draws.seed);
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
    forest::Game window(setup);
    if (boardLog) boardLog->attach(window.form());
    window.run();
    if (boardLog && !boardLog->finish()) {
        std::fprintf(stderr, "forest-spring: cannot write %s\n", options.boardLogFile.c_str());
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
        std::cerr << "forest-spring: " << e.what() << "\n\n" << game::Usage;
        return ExitUsage;
    }
    if (options.help) {
        std::cout << game::Usage;
        return 0;
    }
    if (options.version) {
        std::cout << "forest-spring " FOREST_VERSION "\n";
        return 0;
    }
    try {
        return play(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "forest-spring: %s\n", e.what());
        return 1;
    }
}
