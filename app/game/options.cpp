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
    "  --no-records     keep no record of this game\n"
    "  --export-records FILE\n"
    "                   write every session and jackpot kept so far to FILE and exit:\n"
    "                   JSON when FILE ends in .json, one row per jackpot when it ends in .csv\n"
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
    "Files:\n"
    "  $XDG_STATE_HOME/forest-spring/records.sqlite3 (default ~/.local/state/...): the records\n"
    "                   of every session and jackpot, which the game keeps as it plays\n"
    "\n"
    "Exit status: 0 when the game ends with End or the close box (or the export is written),\n"
    "1 when it cannot start (no display) or the records cannot be exported, 2 for a wrong\n"
    "command line.\n";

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
        } else if (name == "--no-records") {
            arg.flag();
            o.noRecords = true;
        } else if (name == "--export-records") {
            o.exportRecords = arg.fileName();
            if (!o.exportRecords.ends_with(".json") && !o.exportRecords.ends_with(".csv"))
                throw UsageError("--export-records writes a .json or a .csv file, not '" +
                                 o.exportRecords + "'");
        } else {
            throw UsageError("unknown option '" + std::string(arg.raw()) + "'");
        }
    }
    return o;
}

}  // namespace forest::game
