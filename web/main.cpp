// The page's entry points: the script calls these with its clock and its input events.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "board/random.h"
#include "records/session_text.h"
#include "web/facts.h"
#include "web/game.h"
#include "web/records.h"

namespace {

using namespace forest;
using namespace forest::web;

std::unique_ptr<Game> game;
std::string answer;  // the last string handed to the script
bool legible = false, calm = false;
PageSink pageRecords;

// The data counter (a module of its own, loaded after the first board) follows every change.
// clang-format off
EM_JS(void, jsSessionChanged, (const char* text), { ForestPage.sessionChanged(UTF8ToString(text)); });
// clang-format on

// The page sends the codes the facts give it (facts.cpp).
Buttons::Key keyOf(int code) {
    const auto k = static_cast<Buttons::Key>(code);
    switch (k) {
        case Buttons::Key::Tab:
        case Buttons::Key::Space:
        case Buttons::Key::Enter:
            return k;
        default:
            return Buttons::Key::Other;
    }
}

// "0.46,0.125,..." : the opening draws a test asks for; anything unreadable ends the list.
ScriptedRandom parseDraws(const std::string& text) {
    ScriptedRandom out;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        try {
            const double v = std::stod(item);
            if (!(v >= 0 && v < 1)) break;
            out.push(v);
        } catch (const std::exception&) {
            break;
        }
    }
    return out;
}

}  // namespace

extern "C" {

// A new run of the machine on a fresh board. seed < 0: from the browser's entropy.
EMSCRIPTEN_KEEPALIVE void forest_new_game(double seed, const char* draws, double now) {
    std::uint64_t s = 0;
    if (seed >= 0) {
        // The run the game and the simulator play for the same seed.
        s = streamSeed(static_cast<std::uint64_t>(seed));
    } else {
        std::random_device device;
        s = (static_cast<std::uint64_t>(device()) << 32) ^ device();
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
    return game ? game->advance(now) : -1;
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

EMSCRIPTEN_KEEPALIVE void forest_key(int down, double now, int code, int shift, int repeat) {
    if (!game) return;
    if (down != 0) {
        game->keyDown(now, keyOf(code), shift != 0, repeat != 0);
    } else {
        game->keyUp(now, keyOf(code));
    }
}

EMSCRIPTEN_KEEPALIVE void forest_blur() {
    if (game) game->blur();
}

EMSCRIPTEN_KEEPALIVE int forest_over_button(int x, int y) {
    return Buttons::at(x, y).has_value() ? 1 : 0;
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
