#include "app/game/options.h"

namespace forest::game {

const char* const Usage =
    "usage: forest-spring [OPTION]...\n"
    "\n"
    "Forest Spring (森の湧水SP): a Japanese digital pachinko machine. Click Start once and the\n"
    "machine plays by itself, spin after spin, until you click End or close the window.\n"
    "\n"
    "Options:\n"
    "  --mute           start with the sound muted\n"
    "  --volume N       sound volume, 0 to 100 (default 100)\n"
    "  --zoom N         draw the board N times larger, 1 to 4 (default: the desktop's scale,\n"
    "                   GDK_SCALE or Xft.dpi / 96, as far as the screen holds it)\n"
    "  --fullscreen     start in fullscreen: the board scaled to fit, the rest black\n"
    "  --legible        draw a halo behind the small texts so they read on every picture\n"
    "  --calm           no element changes colour or shows and hides more than three times\n"
    "                   a second (the machine plays exactly the same)\n"
    "  --help           print this help and exit\n"
    "  --version        print the version and exit\n"
    "\n"
    "Keys:\n"
    "  Tab              move the focus between Start, End and HP\n"
    "  Space, Enter     click the focused button\n"
    "  M                mute or unmute\n"
    "  Ctrl+Up/Down     louder or quieter\n"
    "  Ctrl+Plus/Minus  zoom in or out; Ctrl+0 back to the desktop's scale\n"
    "  F11              fullscreen on or off; Esc leaves fullscreen\n"
    "  L                legible mode on or off\n"
    "  C                calm mode on or off\n"
    "  Ctrl+Q           quit, like End\n"
    "\n"
    "Exit status: 0 when the game ends with End or the close box, 1 when it cannot start\n"
    "(no display), 2 for a wrong command line.\n";

Options parseOptions(std::span<const std::string_view> args) {
    Options o;
    ArgumentReader arg(args);
    while (arg.next()) {
        const std::string_view name = arg.name();
        if (name == "--help" || name == "-h") {
            arg.flag();
            o.help = true;
        } else if (name == "--version") {
            arg.flag();
            o.version = true;
        } else if (name == "--mute") {
            arg.flag();
            o.mute = true;
        } else if (name == "--volume") {
            o.volume = static_cast<int>(arg.number(0, 100));
        } else if (name == "--zoom") {
            o.zoom = static_cast<int>(arg.number(1, 4));
        } else if (name == "--fullscreen") {
            arg.flag();
            o.fullscreen = true;
        } else if (name == "--legible") {
            arg.flag();
            o.legible = true;
        } else if (name == "--calm") {
            arg.flag();
            o.calm = true;
        } else {
            throw UsageError("unknown option '" + std::string(arg.raw()) + "'");
        }
    }
    return o;
}

}  // namespace forest::game
