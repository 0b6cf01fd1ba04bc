#include "web/facts.h"

#include <cstdio>
#include <set>
#include <string_view>

#include "board/colour.h"
#include "board/element_table.h"
#include "board/services.h"
#include "controls/actions.h"
#include "machine/buttons.h"
#include "paint/data_counter.h"
#include "paint/picture_files.h"
#include "web/controls.h"
#include "web/faces.h"

namespace forest::web {

namespace {

// Every string here is a plain name: no character needs escaping.
std::string quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    out += s;
    out += '"';
    return out;
}

std::string css(Colour c) {
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", colour::red(c), colour::green(c),
                  colour::blue(c));
    return out;
}

int code(Buttons::Key k) {
    return static_cast<int>(k);
}

int code(Pointer p) {
    return static_cast<int>(p);
}

}  // namespace

std::string factsJson() {
    std::string j = "{\"board\":{\"width\":" + std::to_string(ClientWidthPixels) +
                    ",\"height\":" + std::to_string(ClientHeightPixels) + "}";
    j += ",\"counter\":{\"width\":" + std::to_string(paint::DataCounter::Width) +
         ",\"height\":" + std::to_string(paint::DataCounter::Height) +
         ",\"firstSlot\":" + std::to_string(paint::DataCounter::FirstSlot) + "}";
    j += ",\"faceColour\":" + quoted(css(colour::Face));
    j += ",\"pictures\":[";
    const auto first = static_cast<int>(PictureId::Background0);
    for (const paint::PictureFile& p : paint::pictureFiles()) {
        const int id = static_cast<int>(p.id);
        if (id != first) j += ",";
        const int k = id - first;
        j += "{\"id\":" + std::to_string(id) + ",\"file\":" + quoted(p.file) +
             ",\"width\":" + std::to_string(p.width) + ",\"height\":" + std::to_string(p.height);
        // Backgrounds are the scenery, by number; the rest sprites.
        if (k < 10) j += ",\"background\":" + std::to_string(k);
        j += "}";
    }
    j += "],\"cues\":[";
    bool firstCue = true;
    for (std::string_view cue : SoundCueNames) {
        if (!firstCue) j += ",";
        firstCue = false;
        j += quoted(cue);
    }
    // The faces the board's captions are set in, as the page asks the browser for them.
    std::set<std::string> fonts;
    for (const ElementSpec& e : ElementTable) {
        if (e.font.pixels <= 0 || webFamily(e.font.face).empty()) continue;
        fonts.insert(std::string(e.font.italic ? "italic " : "") + (e.font.bold ? "700" : "400") +
                     " 16px \\\"" + std::string(webFamily(e.font.face)) + "\\\"");
    }
    j += "],\"fonts\":[";
    bool firstFont = true;
    for (const std::string& f : fonts) {
        if (!firstFont) j += ",";
        firstFont = false;
        j += quoted(f);
    }
    // The words the data counter sets: the page's fonts must carry them.
    j += "],\"counterTexts\":[";
    bool firstText = true;
    for (std::string_view text : paint::CounterTexts) {
        if (!firstText) j += ",";
        firstText = false;
        j += quoted(text);
    }
    // Every action with its default keys, and a gamepad's buttons by the standard mapping's
    // index, as key names (web/controls.h).
    j += "],\"actions\":[";
    for (const controls::ActionSpec& a : controls::ActionTable) {
        if (a.action != controls::ActionTable[0].action) j += ",";
        const char* where = a.where == controls::Where::Both      ? "both"
                            : a.where == controls::Where::Desktop ? "desktop"
                                                                  : "page";
        j += "{\"name\":" + quoted(a.name) + ",\"keys\":" + quoted(a.keys) +
             ",\"where\":" + quoted(where) + "}";
    }
    // The board's buttons in their tab order: the caption each is named by and the action
    // that clicks it (the page's tab stops for them).
    j += "],\"buttons\":[";
    for (std::size_t i = 0; i < Buttons::Order.size(); ++i) {
        const Group g = Buttons::Order[i];
        const controls::Action click = g == Group::Start ? controls::Action::Start
                                       : g == Group::End ? controls::Action::End
                                                         : controls::Action::HomePage;
        if (i > 0) j += ",";
        j += "{\"name\":" + quoted(GameForm::spec({g, 0}).caption) +
             ",\"action\":" + quoted(controls::spec(click).name) + "}";
    }
    j += "],\"gamepadButtons\":[";
    for (std::size_t i = 0; i < std::size(GamepadButtons); ++i) {
        if (i > 0) j += ",";
        j += quoted(GamepadButtons[i]);
    }
    j += "],\"keys\":{\"Tab\":" + std::to_string(code(Buttons::Key::Tab)) +
         ",\"Space\":" + std::to_string(code(Buttons::Key::Space)) +
         ",\"Enter\":" + std::to_string(code(Buttons::Key::Enter)) + "}";
    j += ",\"pointer\":{\"down\":" + std::to_string(code(Pointer::Down)) +
         ",\"move\":" + std::to_string(code(Pointer::Move)) +
         ",\"up\":" + std::to_string(code(Pointer::Up)) +
         ",\"cancel\":" + std::to_string(code(Pointer::Cancel)) + "}}";
    return j;
}

}  // namespace forest::web
