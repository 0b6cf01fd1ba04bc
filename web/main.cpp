// The page's entry points: the script calls these with its clock and its input events. How
// its keys, gamepads and controls come in and what it is told to do: web/controls.h.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "board/numeric_text.h"
#include "board/random.h"
#include "controls/actions.h"
#include "controls/volume.h"
#include "records/session_text.h"
#include "web/controls.h"
#include "web/facts.h"
#include "web/game.h"
#include "web/records.h"
#include "web/settings.h"

namespace {

using namespace forest;
using namespace forest::web;

std::unique_ptr<Game> game;
std::string answer;  // the last string handed to the script
bool legible = false, calm = false;
bool counterShown = false;
PageSink pageRecords;

// The data counter (a module of its own, loaded after the first board) follows every change.
// clang-format off
EM_JS(void, jsSessionChanged, (const char* text), { ForestPage.sessionChanged(UTF8ToString(text)); });
// What a neighbour would say, for the page's live region (web/access.js, once it is in).
EM_JS(void, jsNews, (const char* text), { if (typeof ForestAccess !== "undefined") ForestAccess.say(UTF8ToString(text)); });
// A seed from the browser's entropy: std::random_device would bring printf along for its
// error texts.
EM_JS(double, jsRandom32, (), { return crypto.getRandomValues(new Uint32Array(1))[0]; });
// clang-format on

// "0.46,0.125,..." : the opening draws a test asks for, each read as the desktop reads a
// draws file; anything unreadable ends the list.
ScriptedRandom parseDraws(std::string_view text) {
    ScriptedRandom out;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        double v = 0;
        if (!parseDouble(text.substr(0, comma), v) || !(v >= 0 && v < 1)) break;
        out.push(v);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

// What the player's action does on the page; the answer is the script's to act on
// (web/controls.h).
const char* act(controls::Action a, bool down, bool repeat, double now) {
    using controls::Action;
    const controls::ActionSpec& spec = controls::spec(a);
    if (spec.where == controls::Where::Desktop) return "";
    const char* name = spec.name.data();
    if (!game) return name;
    RunSettings& settings = pageSettings();
    const auto sign = [&](int value) { game->sign(controls::signText(a, value), now); };
    if (a == Action::Press) {
        // Held down until let go, as the space bar holds a button.
        if (down) {
            game->keyDown(now, Buttons::Key::Space, false, repeat);
        } else {
            game->keyUp(now, Buttons::Key::Space);
        }
        return name;
    }
    // Fast-forward lasts while its key is held.
    if (a == Action::FastForward) {
        if (!repeat) {
            game->holdFastForward(down, now);
            if (down) sign(MachineClock::FastForward);
        }
        return name;
    }
    if (!down) return name;
    const bool again = repeat && a != Action::VolumeUp && a != Action::VolumeDown &&
                       a != Action::FocusNext && a != Action::FocusPrevious &&
                       a != Action::Faster && a != Action::Slower;
    if (again) return name;
    switch (a) {
        case Action::Start:
            game->clickButton(now, Group::Start);
            return name;
        case Action::End:
            game->clickButton(now, Group::End);
            return name;
        case Action::HomePage:
            game->clickButton(now, Group::Command1);
            return name;
        case Action::FocusNext:
        case Action::FocusPrevious:
            // No going round: past the last button that way the browser takes the focus on
            // to the page's other controls (web/input.js).
            game->advance(now);
            return game->stepFocus(a == Action::FocusNext ? 1 : -1) ? name : "";
        case Action::Click:
            game->keyDown(now, Buttons::Key::Enter, false, false);
            return name;
        case Action::Mute:
            settings.change("mute", !settings.on("mute"));
            sign(settings["mute"]);
            return name;
        case Action::VolumeUp:
        case Action::VolumeDown: {
            const int v = settings["volume"];
            settings.change("volume",
                            a == Action::VolumeUp ? volume::louder(v) : volume::quieter(v));
            sign(settings["volume"]);
            return name;
        }
        case Action::MuteInBackground:
            settings.change("mute_in_background", !settings.on("mute_in_background"));
            sign(settings["mute_in_background"]);
            return name;
        case Action::Legible:
            legible = !legible;
            game->setLegible(legible);
            settings.change("legible", legible);
            sign(legible);
            return name;
        case Action::Calm:
            calm = !calm;
            game->setCalm(calm);
            settings.change("calm", calm);
            sign(calm);
            return name;
        case Action::DataCounter:
            settings.change("data_counter", !settings.on("data_counter"));
            return name;
        case Action::Faster:
        case Action::Slower:
            if (a == Action::Faster ? game->faster(now) : game->slower(now)) {
                settings.change("speed", game->clock().chosenSpeed());
                sign(game->clock().speed());
            }
            return name;
        case Action::Skip:
            game->skip(now);
            return name;
        default:
            // fullscreen, the days, export, screenshot: the page's own.
            return name;
    }
}

const char* actOnChord(const std::optional<controls::Chord>& chord, bool down, bool repeat,
                       double now) {
    if (!chord) return "";
    const auto a = pageSettings().bindings().action(*chord, counterShown);
    if (!a || controls::spec(*a).where == controls::Where::Desktop) return "";
    return act(*a, down, repeat, now);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* forest_key_action(int down, double now, const char* key,
                                                   const char* code, int mods, int repeat) {
    return actOnChord(web::chordOfDom(key != nullptr ? key : "", code != nullptr ? code : "", mods),
                      down != 0, repeat != 0, now);
}

// A key by its name as a binding names it ("Ctrl+Up", "Gamepad A").
EMSCRIPTEN_KEEPALIVE const char* forest_key_name(int down, double now, const char* name,
                                                 int repeat) {
    return actOnChord(controls::parseChord(name != nullptr ? name : ""), down != 0, repeat != 0,
                      now);
}

EMSCRIPTEN_KEEPALIVE const char* forest_gamepad(const char* name, int down, double now) {
    return actOnChord(controls::parseChord(name != nullptr ? name : ""), down != 0, false, now);
}

EMSCRIPTEN_KEEPALIVE const char* forest_action(const char* name, int down, double now) {
    const auto a = controls::actionNamed(name != nullptr ? name : "");
    return a ? act(*a, down != 0, false, now) : "";
}

// Every action's keys now, the player's in place of the defaults: {"mute":"k",...}.
EMSCRIPTEN_KEEPALIVE const char* forest_bindings() {
    const controls::Bindings b = pageSettings().bindings();
    answer = "{";
    for (const controls::ActionSpec& a : controls::ActionTable) {
        if (answer.size() > 1) answer += ",";
        // The backslash key is escaped for JSON.
        std::string keys;
        for (const char c : controls::keysText(b.keys(a.action))) {
            if (c == '\\') keys += c;
            keys += c;
        }
        answer += "\"" + std::string(a.name) + "\":\"" + keys + "\"";
    }
    answer += "}";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* forest_settings_pending() {
    answer = takePendingSettings();
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void forest_counter_shown(int on) {
    counterShown = on != 0;
}

EMSCRIPTEN_KEEPALIVE void forest_sign(const char* text, double now) {
    if (game && text != nullptr) game->sign(text, now);
}

// The gain of the page's mixer for the volume kept, on the desktop's loudness curve.
EMSCRIPTEN_KEEPALIVE double forest_volume_gain(int percent) {
    return volume::gain(percent);
}

// The page's gain now: silent when muted, or hidden with mute_in_background on.
EMSCRIPTEN_KEEPALIVE double forest_sound_level(int hidden) {
    const RunSettings& s = pageSettings();
    if (s.on("mute") || (hidden != 0 && s.on("mute_in_background"))) return 0;
    return volume::gain(s["volume"]);
}

// A new run of the machine on a fresh board. seed < 0: from the browser's entropy.
EMSCRIPTEN_KEEPALIVE void forest_new_game(double seed, const char* draws, double now) {
    std::uint64_t s = 0;
    if (seed >= 0) {
        // The run the game and the simulator play for the same seed.
        s = streamSeed(static_cast<std::uint64_t>(seed));
    } else {
        s = (static_cast<std::uint64_t>(jsRandom32()) << 32) ^
            static_cast<std::uint64_t>(jsRandom32());
    }
    std::unique_ptr<RandomSource> random;
    const std::string script = draws != nullptr ? draws : "";
    if (!script.empty()) {
        random = std::make_unique<OpeningRandom>(parseDraws(script), s);
    } else {
        random = std::make_unique<SeededRandom>(s);
    }
    game.reset();  // its painter's fonts and the new one's are the same slots
    game = std::make_unique<Game>(
        std::move(random), FOREST_HOME_PAGE, now, &pageRecords, [](const records::Session& s) {
            jsSessionChanged(records::sessionText(pageRecords.kept(s)).c_str());
        });
    game->setLegible(legible);
    game->setCalm(calm);
    game->setSpeed(pageSettings()["speed"], now);
    if (const std::string bad = badBindingSign(); !bad.empty()) game->sign(bad, now);
}

// What the page's script and the site's tools need to know of the game, as JSON.
EMSCRIPTEN_KEEPALIVE const char* forest_facts() {
    answer = factsJson();
    return answer.c_str();
}

// The view modes, kept for the games that follow.
EMSCRIPTEN_KEEPALIVE void forest_set_legible(int on) {
    legible = on != 0;
    if (game) game->setLegible(legible);
}

EMSCRIPTEN_KEEPALIVE void forest_set_calm(int on) {
    calm = on != 0;
    if (game) game->setCalm(calm);
}

EMSCRIPTEN_KEEPALIVE int forest_legible() {
    return legible ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int forest_calm() {
    return calm ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double forest_advance(double now) {
    if (!game) return -1;
    const double next = game->advance(now);
    for (const std::string& words : game->takeNews()) jsNews(words.c_str());
    return next;
}

// The page's tab stop for a button (an index into the board's tab order) got the focus, or
// (-1) the focus left the board.
EMSCRIPTEN_KEEPALIVE void forest_focus_button(int index) {
    if (!game) return;
    const bool on = index >= 0 && index < static_cast<int>(Buttons::Order.size());
    if (on) game->focusOn(Buttons::Order[static_cast<std::size_t>(index)]);
    game->showFocus(on);
}

// The buttons as the page's tab stops show them: bit i set when the i-th of the tab order is
// enabled, and the focused one's index from bit 4.
EMSCRIPTEN_KEEPALIVE int forest_buttons() {
    if (!game) return 0;
    int bits = 0;
    for (std::size_t i = 0; i < Buttons::Order.size(); ++i) {
        if (game->form().enabled({Buttons::Order[i], 0})) bits |= 1 << i;
        if (game->buttons().focused() == Buttons::Order[i]) bits |= static_cast<int>(i) << 4;
    }
    return bits;
}

EMSCRIPTEN_KEEPALIVE int forest_needs_paint() {
    return game && game->needsPaint() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int forest_paint() {
    return game && game->paint() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void forest_repaint_all() {
    if (game) game->repaintAll();
}

// Today's local date: the records of the page are read by it.
EMSCRIPTEN_KEEPALIVE const char* forest_records_today() {
    answer = localDay(unixNow());
    return answer.c_str();
}

// Writes the spins and points not written yet (the page is hidden or closing).
EMSCRIPTEN_KEEPALIVE void forest_records_flush() {
    pageRecords.flush();
}

EMSCRIPTEN_KEEPALIVE void forest_pointer(int type, double now, int x, int y) {
    if (!game) return;
    switch (static_cast<Pointer>(type)) {
        case Pointer::Down:
            game->pointerDown(now, x, y);
            break;
        case Pointer::Move:
            game->pointerMove(x, y);
            break;
        case Pointer::Up:
            game->pointerUp(now, x, y);
            break;
        default:
            game->pointerCancel();
            break;
    }
}

EMSCRIPTEN_KEEPALIVE void forest_blur() {
    if (!game) return;
    // The fast-forward key's release goes to another window: it is let go here.
    game->holdFastForward(false, emscripten_get_now());
    game->blur();
}

EMSCRIPTEN_KEEPALIVE int forest_over_button(int x, int y) {
    return Buttons::at(x, y).has_value() ? 1 : 0;
}

// The action of the enabled board button at (x, y) in board pixels ("start", "end",
// "home_page"), or empty: the page asks before a touch on End ends the game.
EMSCRIPTEN_KEEPALIVE const char* forest_button_at(int x, int y) {
    const auto g = Buttons::at(x, y);
    if (!game || !g || !game->form().enabled(Ref{*g, 0})) return "";
    using controls::Action;
    const Action a = *g == Group::Start ? Action::Start
                     : *g == Group::End ? Action::End
                                        : Action::HomePage;
    return controls::spec(a).name.data();
}

EMSCRIPTEN_KEEPALIVE int forest_started() {
    return game && game->started() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int forest_ended() {
    return game && game->ended() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double forest_most_firings() {
    return game ? static_cast<double>(game->takeMostFirings()) : 0;
}

// The board's clock (ms since the game began): the time the painter counts calm mode in.
EMSCRIPTEN_KEEPALIVE double forest_board_now() {
    return game ? static_cast<double>(game->form().now()) : 0;
}

EMSCRIPTEN_KEEPALIVE int forest_board_background() {
    return game ? game->form().background() : 0;
}

// What is on the board, for tests: one line per shown picture or label, "slot kind x y w h
// caption", and the background.
EMSCRIPTEN_KEEPALIVE const char* forest_board_state() {
    answer.clear();
    if (!game) return answer.c_str();
    const GameForm& form = game->form();
    answer = "background " + std::to_string(form.background()) + "\n";
    if (const paint::Rect r = game->painter().signRect(); !r.empty()) {
        answer += "sign " + std::to_string(r.x) + " " + std::to_string(r.y) + " " +
                  std::to_string(r.w) + " " + std::to_string(r.h) + " " +
                  game->painter().signs().shown() + "\n";
    }
    for (int s = 0; s < ElementCount; ++s) {
        const ElementSpec& e = ElementTable[static_cast<std::size_t>(s)];
        const Ref r{e.group, e.index};
        if (e.kind == Kind::Register || e.kind == Kind::Button || !form.visible(r)) continue;
        const paint::Rect at = game->painter().rect(form, s);
        answer += std::to_string(s) + " " + std::string(groupName(e.group)) + "(" +
                  std::to_string(e.index) + ") " +
                  (e.kind == Kind::Picture ? "picture "
                   : e.kind == Kind::Lamp  ? "lamp "
                                           : "label ") +
                  std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.w) +
                  " " + std::to_string(at.h) + " " + form.caption(r) + "\n";
    }
    return answer.c_str();
}

}  // extern "C"
