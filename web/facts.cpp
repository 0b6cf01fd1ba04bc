#include "web/facts.h"

#include <set>
#include <string_view>
#include <utility>

#include "board/colour.h"
#include "board/element_table.h"
#include "board/game_form.h"
#include "board/services.h"
#include "controls/actions.h"
#include "machine/buttons.h"
#include "paint/data_counter.h"
#include "paint/picture_files.h"
#include "web/controls.h"
#include "web/faces.h"

namespace forest::web {

namespace {

// The JSON is appended a piece at a time, each piece by one small call: the module that
// carries it stays small. A comma goes before every piece but the first of its object or array.
class Json {
  public:
    std::string take() { return std::move(out_); }

    // Every string here is a plain name: no character needs escaping.
    Json& text(std::string_view s) {
        comma();
        out_ += '"';
        out_ += s;
        out_ += '"';
        return *this;
    }
    Json& key(std::string_view name) {
        text(name);
        out_ += ':';
        return *this;
    }
    Json& number(std::string_view name, long long v) {
        key(name);
        out_ += std::to_string(v);
        return *this;
    }
    Json& text(std::string_view name, std::string_view v) { return key(name).text(v); }
    Json& open(char bracket) {
        comma();
        out_ += bracket;
        return *this;
    }
    Json& open(std::string_view name, char bracket) { return key(name).open(bracket); }
    Json& close(char bracket) {
        out_ += bracket;
        return *this;
    }

  private:
    void comma() {
        if (!out_.empty() && out_.back() != '{' && out_.back() != '[' && out_.back() != ':')
            out_ += ',';
    }

    std::string out_;
};

std::string css(Colour c) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out = "#";
    for (const unsigned v : {colour::red(c), colour::green(c), colour::blue(c)}) {
        out += Hex[v >> 4];
        out += Hex[v & 15];
    }
    return out;
}

// Down is 0, Move 1, Up 2 and Cancel 3, by their order in the enum; reordering it changes the
// numbers the page is given.
int code(Pointer p) {
    return static_cast<int>(p);
}

}  // namespace

std::string factsJson() {
    Json j;
    j.open('{');
    j.open("board", '{')
        .number("width", ClientWidthPixels)
        .number("height", ClientHeightPixels)
        .close('}');
    j.open("counter", '{')
        .number("width", paint::DataCounter::Width)
        .number("height", paint::DataCounter::Height)
        .number("firstSlot", paint::DataCounter::FirstSlot)
        .close('}');
    j.text("faceColour", css(colour::Face));
    j.open("pictures", '[');
    const auto first = static_cast<int>(PictureId::Background0);
    for (const paint::PictureFile& p : paint::pictureFiles()) {
        const int id = static_cast<int>(p.id);
        j.open('{')
            .number("id", id)
            .text("file", p.file)
            .number("width", p.width)
            .number("height", p.height);
        // Backgrounds are the scenery, by number; the rest sprites.
        if (id - first < 10) j.number("background", id - first);
        j.close('}');
    }
    j.close(']').open("cues", '[');
    for (std::string_view cue : SoundCueNames) j.text(cue);
    j.close(']');
    // The faces the board's captions are set in, as the page asks the browser for them.
    std::set<std::string> fonts;
    for (const ElementSpec& e : ElementTable) {
        if (e.font.pixels <= 0 || webFamily(e.font.face).empty()) continue;
        fonts.insert(std::string(e.font.italic ? "italic " : "") + (e.font.bold ? "700" : "400") +
                     " 16px \\\"" + std::string(webFamily(e.font.face)) + "\\\"");
    }
    j.open("fonts", '[');
    for (const std::string& f : fonts) j.text(f);
    j.close(']');
    // The words the data counter sets: the page's fonts must carry them.
    j.open("counterTexts", '[');
    for (std::string_view text : paint::CounterTexts) j.text(text);
    j.close(']');
    // Every action with its default keys, and a gamepad's buttons by the standard mapping's
    // index, as key names (web/controls.h).
    j.open("actions", '[');
    for (const controls::ActionSpec& a : controls::ActionTable) {
        const char* where = a.where == controls::Where::Both      ? "both"
                            : a.where == controls::Where::Desktop ? "desktop"
                                                                  : "page";
        j.open('{').text("name", a.name).text("keys", a.keys).text("where", where).close('}');
    }
    // The board's buttons in their tab order: the caption each is named by and the action
    // that clicks it (the page's tab stops for them).
    j.close(']').open("buttons", '[');
    for (const Group g : Buttons::Order) {
        const controls::Action click = g == Group::Start ? controls::Action::Start
                                       : g == Group::End ? controls::Action::End
                                                         : controls::Action::HomePage;
        j.open('{')
            .text("name", GameForm::spec({g, 0}).caption)
            .text("action", controls::spec(click).name)
            .close('}');
    }
    j.close(']').open("gamepadButtons", '[');
    for (std::string_view button : GamepadButtons) j.text(button);
    j.close(']');
    j.open("pointer", '{')
        .number("down", code(Pointer::Down))
        .number("move", code(Pointer::Move))
        .number("up", code(Pointer::Up))
        .number("cancel", code(Pointer::Cancel))
        .close('}');
    return j.close('}').take();
}

}  // namespace forest::web
