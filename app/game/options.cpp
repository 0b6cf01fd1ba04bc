/*
 * Turns the arguments after the program name into an Options value and holds the text that --help
 * prints. parseOptions goes through the arguments once: --seed and --draws go to the shared
 * readDrawsOption, options that stand for a setting go into the overrides, and the others fill
 * plain fields. The first mistake throws, so the caller gets a complete Options or none. The rule
 * that spans two options is checked after the loop, because they may come in any order.
 */
#include "app/game/options.h"

#include <string>

namespace forest::game {

// The ranges and exit statuses named here are enforced elsewhere, in parseOptions below and in the
// game's main, so a change there needs one here too. A const at namespace scope is local to its
// source file by default; the extern declaration in the header is what lets main use it.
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
    "  --mute-in-background\n"
    "                   silence the cues while the window is not in front\n"
    "  --data-counter   show the data counter beside the board\n"
    "  --speed N        play the machine's time N times as fast: 1, 2, 4 or 8 (default 1);\n"
    "                   the run is the same at every speed\n"
    "  --no-settings    neither read nor write the settings file\n"
    "  --seed S         seed of the draws (0 .. 2^64-1), to play a run again\n"
    "  --draws FILE     take the uniform reals behind the draws from FILE, one number in\n"
    "                   [0, 1) a line, as forest-spring-sim does; when they run out the game\n"
    "                   says so and goes on with seeded draws\n"
    "  --board-log FILE write every change on the board to FILE, as forest-spring-sim does\n"
    "  --no-records     keep no record of this game\n"
    "  --export-records FILE\n"
    "                   write every session and jackpot kept so far to FILE and exit:\n"
    "                   JSON when FILE ends in .json, one row per jackpot when it ends in .csv\n"
    "  --help           print this help and exit\n"
    "  --version        print the version and exit\n"
    "\n"
    "Keys: the defaults; a line bind.ACTION = KEY, KEY in the settings file gives your own,\n"
    "and a gamepad's A presses the focused button, Start starts, Back shows the counter:\n"
    "  Tab, Shift+Tab   move the focus between Start, End and HP\n"
    "  Space, Enter     click the focused button\n"
    "  M                mute or unmute\n"
    "  Ctrl+Up/Down     louder or quieter\n"
    "  Ctrl+Plus/Minus  zoom in or out; Ctrl+0 back to the desktop's scale\n"
    "  F11              fullscreen on or off; Esc leaves fullscreen\n"
    "  L                legible mode on or off\n"
    "  C                calm mode on or off\n"
    "  B                mute while the window is in the background, on or off\n"
    "  D                the data counter on or off; Left/Right: an earlier or a later day\n"
    "                   of the records, Home: today\n"
    "  ] and [          the machine's time faster or slower: 1x, 2x, 4x, 8x\n"
    "  F (held)         fast-forward at 8x while held\n"
    "  S                skip the rest of a reach or a jackpot round, to the next spin\n"
    "  F12, P           save a screenshot in the pictures folder's Screenshots\n"
    "  Ctrl+Q           quit, like End\n"
    "\n"
    "Files:\n"
    "  $XDG_CONFIG_HOME/forest-spring/settings.ini (default ~/.config/...): zoom, fullscreen,\n"
    "                   volume, mute, legible, calm, mute in the background, the data\n"
    "                   counter, the speed and the player's keys, kept whenever a key\n"
    "                   changes one and read at the next start;\n"
    "                   an option above holds for one run\n"
    "  $XDG_STATE_HOME/forest-spring/records.sqlite3 (default ~/.local/state/...): the records\n"
    "                   of every session and jackpot, which the game keeps as it plays\n"
    "\n"
    "Exit status: 0 when the game ends with End or the close box (or the export is written),\n"
    "1 when it cannot start (no display) or the records cannot be exported, 2 for a wrong\n"
    "command line or a draws file that cannot be read.\n";

// File names are copied into strings, so they do not depend on the arguments afterwards. A field
// given twice keeps the last value: --board-log a --board-log b logs to b.
Options parseOptions(std::span<const std::string_view> args) {
    Options o;
    ArgumentReader arg(args);
    // For options that switch a setting on. An inline value is refused first, so --mute=0 is an
    // error and not a way to switch the sound on.
    const auto flag = [&](SettingId id) {
        arg.flag();
        o.settings.set(id, 1);
    };
    while (arg.next()) {
        // True means that the option, and its value with it, has been used up, so the chain below
        // must not see it.
        if (readDrawsOption(arg, o.draws)) continue;
        // The name comes without an inline value, so --volume=50 and --volume 50 reach the same
        // branch.
        const std::string_view name = arg.name();
        if (name == "--help" || name == "-h") {
            arg.flag();
            // Parsing goes on after this, so a wrong option later in the line is still reported
            // instead of the help.
            o.help = true;
        } else if (name == "--version") {
            arg.flag();
            o.version = true;
        } else if (name == "--mute") {
            flag("mute");
        } else if (name == "--volume") {
            // number() checks the range before the cast, so the value fits an int; 101, -1 and 5x
            // all throw.
            o.settings.set("volume", static_cast<int>(arg.number(0, 100)));
        } else if (name == "--zoom") {
            o.settings.set("zoom", static_cast<int>(arg.number(1, 4)));
        } else if (name == "--fullscreen") {
            flag("fullscreen");
        } else if (name == "--legible") {
            flag("legible");
        } else if (name == "--calm") {
            flag("calm");
        } else if (name == "--mute-in-background") {
            flag("mute_in_background");
        } else if (name == "--data-counter") {
            flag("data_counter");
        } else if (name == "--speed") {
            // The range alone is not enough: 9 is refused by number(), while 3 passes it and is
            // refused by the next test.
            const auto speed = static_cast<int>(arg.number(1, 8));
            if (speed != 1 && speed != 2 && speed != 4 && speed != 8)
                throw UsageError("--speed is 1, 2, 4 or 8, not " + std::to_string(speed));
            o.settings.set("speed", speed);
        } else if (name == "--no-settings") {
            // Not a setting, so the reader's own flag() is called and the answer kept in a field.
            arg.flag();
            o.noSettings = true;
        } else if (name == "--board-log") {
            // The value is inline or simply the next argument, even one that starts with dashes:
            // --board-log --mute names a file called --mute.
            o.boardLogFile = arg.fileName();
        } else if (name == "--no-records") {
            arg.flag();
            o.noRecords = true;
        } else if (name == "--export-records") {
            o.exportRecords = arg.fileName();
            // The ending chooses the format when the export is written, so it is settled here,
            // before any file is opened. The comparison is case-sensitive: out.CSV is refused.
            if (!o.exportRecords.ends_with(".json") && !o.exportRecords.ends_with(".csv"))
                throw UsageError("--export-records writes a .json or a .csv file, not '" +
                                 o.exportRecords + "'");
        } else {
            // Arguments that are not options at all, such as a stray word, end up here too. raw()
            // keeps an inline value, so --foo=1 is quoted whole, and quoteSafely escapes control
            // bytes and cuts long text.
            throw UsageError("unknown option '" + quoteSafely(arg.raw()) + "'");
        }
    }
    // Left out for --help and --version, which start no game: --help --seed 1 --draws f still
    // prints the help.
    if (!o.help && !o.version) checkDrawsOptions(o.draws);
    return o;
}

}  // namespace forest::game
