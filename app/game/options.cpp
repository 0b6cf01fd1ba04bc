#include "app/game/options.h"

#include <charconv>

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

namespace {

int parseRange(std::string_view option, std::string_view text, int low, int high) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < low ||
        v > high) {
        throw UsageError(std::string(option) + " needs a whole number from " + std::to_string(low) +
                         " to " + std::to_string(high) + ", not '" + std::string(text) + "'");
    }
    return v;
}

}  // namespace

Options parseOptions(std::span<const std::string_view> args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view value;
        bool inlineValue = false;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const auto takeValue = [&]() -> std::string_view {
            if (inlineValue) return value;
            if (i + 1 >= args.size()) throw UsageError(std::string(arg) + " needs a value");
            return args[++i];
        };
        const auto flag = [&] {
            if (inlineValue) throw UsageError(std::string(arg) + " takes no value");
        };
        if (arg == "--help" || arg == "-h") {
            flag();
            o.help = true;
        } else if (arg == "--version") {
            flag();
            o.version = true;
        } else if (arg == "--mute") {
            flag();
            o.mute = true;
        } else if (arg == "--volume") {
            o.volume = parseRange(arg, takeValue(), 0, 100);
        } else if (arg == "--zoom") {
            o.zoom = parseRange(arg, takeValue(), 1, 4);
        } else if (arg == "--fullscreen") {
            flag();
            o.fullscreen = true;
        } else if (arg == "--legible") {
            flag();
            o.legible = true;
        } else if (arg == "--calm") {
            flag();
            o.calm = true;
        } else {
            throw UsageError("unknown option '" + std::string(args[i]) + "'");
        }
    }
    return o;
}

}  // namespace forest::game
