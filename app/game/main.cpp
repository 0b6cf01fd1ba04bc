// The game: one window, the board on it, and the event loop that runs the timers.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/game/options.h"
#include "platform/game.h"

namespace {

int play(const forest::game::Options& options) {
    forest::GameSetup setup;
    setup.muted = options.mute;
    setup.volume = options.volume;
    setup.window = {options.zoom, options.fullscreen};
    setup.legible = options.legible;
    setup.calm = options.calm;
    forest::Game game(setup);
    game.run();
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
        return 2;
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
