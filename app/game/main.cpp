// The game: one window, the board on it, and the event loop that runs the timers.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/game/options.h"
#include "board/random.h"
#include "embedded_pictures.h"
#include "machine/machine.h"
#include "platform/data_dirs.h"
#include "platform/fonts.h"
#include "platform/game_loop.h"
#include "platform/painter.h"
#include "platform/pictures.h"
#include "platform/window.h"
#if FOREST_HAVE_SOUND_CUE
#include "platform/sound_cue.h"
#endif
#if FOREST_HAVE_BROWSER
#include "platform/browser.h"
#endif

namespace {

int play(const forest::game::Options& options) {
    using namespace forest;
    VideoSession video;
    const Pictures pictures(embedded_pictures());
    FontBook fonts(findFontConfig());
    SeededRandom random;
#if FOREST_HAVE_SOUND_CUE
    MixerSoundCue sound;  // after video: it opens audio on its own and never throws
#else
    NullSound sound;
#endif
#if FOREST_HAVE_BROWSER
    BrowserShell shell;
#else
    NullShell shell;
#endif
    GameForm form(Machine(), Services{&random, &sound, &shell, nullptr});
    Painter painter(pictures, fonts);
    painter.setLegible(options.legible);
    painter.setCalm(options.calm);
    GameWindow window(pictures, WindowOptions{options.zoom, options.fullscreen});
    GameLoop loop(form, window, painter, homePageAddress(FOREST_HOME_PAGE));
#if FOREST_HAVE_SOUND_CUE
    sound.setMuted(options.mute);
    if (options.volume) sound.setVolume(*options.volume);
    loop.controlSound(&sound);
    // The cues are decoded once the board is up, while the player has yet to click Start.
    loop.onFirstFrame([&sound](double) { sound.preload(SoundCueNames); });
#else
    (void)options;
#endif
    loop.run();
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
