// The machine never knows how the player plays: the same draws give the same firings, cues
// and board whatever keys, bindings, gamepads, signs and view modes carry the same clicks.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/sim/board_log.h"
#include "board/random.h"
#include "machine/machine.h"
#include "paint/board_painter.h"
#include "platform/buttons.h"
#include "settings/settings.h"

namespace forest::test {
namespace {

// Everything the machine does, as text: the board log and the firings, cues and clicks.
class Log final : public Observer {
  public:
    Log() : board(boardText) {}
    bool wantsChanges() const override { return true; }
    void onChange(std::int64_t ms, int slot, Property p) override {
        board.change(*form, ms, slot, p);
    }
    void onTimer(std::int64_t ms, TimerId id, bool changed) override {
        if (changed) trace << ms << " " << TimerTable[static_cast<int>(id)].name << "\n";
    }
    void onSound(std::int64_t ms, bool play, std::string_view name) override {
        trace << ms << (play ? " play " : " close ") << name << "\n";
    }
    void onClick(std::int64_t ms, std::string_view button) override {
        trace << ms << " click " << button << "\n";
    }
    std::string text() {
        board.flush();
        return boardText.str() + trace.str();
    }

    const GameForm* form = nullptr;
    std::ostringstream boardText, trace;
    sim::BoardLogWriter board;
};

class NullCanvas final : public paint::Canvas {
  public:
    paint::Size size() const override { return {ClientWidthPixels, ClientHeightPixels}; }
    void beginClip(const paint::Rect&) override {}
    void endClip() override {}
    void fill(const paint::Rect&, Colour) override {}
    void lamp(const paint::Rect&, Colour, Colour, int) override {}
    paint::Size backgroundSize(int) override { return size(); }
    void background(int, const paint::Rect&, const paint::Rect&) override {}
    void sprite(int, PictureId, const paint::Rect&, bool) override {}
    void setFont(int, const FontSpec&, int) override {}
    int textWidth(int, std::string_view s, Colour) override { return static_cast<int>(s.size()); }
    int inkBelowBaseline(int, std::string_view, Colour) override { return 0; }
    void text(int, std::string_view, Colour, int, int, const paint::Rect&) override {}
    void textHalo(int, std::string_view, Colour, int, Colour, int, int,
                  const paint::Rect&) override {}
};

SDL_Event keyEvent(bool down, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event padEvent(bool down, SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

SDL_Event mouseEvent(bool down, Group button) {
    const SDL_Rect r = ButtonPanel::rect(button);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = r.x + r.w / 2;
    e.button.y = r.y + r.h / 2;
    return e;
}

constexpr Millis Played = 90000;
constexpr Millis Frame = 16;

// A seeded run with the player's events at their times; the painter paints every frame.
std::string play(const std::vector<std::pair<Millis, SDL_Event>>& script,
                 const controls::Bindings& bindings, bool legible, bool calm) {
    SeededRandom random(4242);
    Log log;
    GameForm form(Machine(), Services{&random, nullptr, nullptr, &log});
    log.form = &form;
    ButtonPanel panel;
    paint::BoardPainter painter;
    painter.setLegible(legible);
    painter.setCalm(calm);
    NullCanvas canvas;
    std::size_t next = 0;
    for (Millis t = 0; t <= Played; t += Frame) {
        form.engine().advanceTo(t, TimerEngine::Catchup::Exact);
        for (; next < script.size() && script[next].first <= t; ++next) {
            const SDL_Event& e = script[next].second;
            std::optional<Group> clicked = panel.handle(e, form);
            if (const auto a = actionOf(e, bindings, false)) {
                clicked = panel.act(a->action, a->down, a->repeat, form);
                // What is not the buttons' is the view's and the sound's: a sign at most.
                if (a->down) painter.signs().show(controls::spec(a->action).name, t);
            }
            if (clicked) ButtonClick(form, *clicked, "");
            panel.follow(form);
        }
        painter.signs().tick(t);
        painter.paint(form, panel, canvas);
    }
    return log.text();
}

TEST(Input, TheSameDrawsGiveTheSameRunWhateverCarriesTheClicks) {
    // The mouse on Start, nothing else.
    const std::string byMouse =
        play({{1000, mouseEvent(true, Group::Start)}, {1000, mouseEvent(false, Group::Start)}},
             controls::Bindings(), false, false);
    ASSERT_NE(byMouse.find(" click Start\n"), std::string::npos);
    ASSERT_NE(byMouse.find(" Timer8\n"), std::string::npos);

    // The default keys and the gamepad: every view and sound key in play, A on Start.
    const std::vector<std::pair<Millis, SDL_Event>> keys = {
        {200, keyEvent(true, SDLK_m)},
        {210, keyEvent(false, SDLK_m)},
        {300, keyEvent(true, SDLK_l)},
        {400, keyEvent(true, SDLK_c)},
        {500, keyEvent(true, SDLK_d)},
        {600, keyEvent(true, SDLK_LEFT)},
        {700, padEvent(true, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)},
        {1000, padEvent(true, SDL_CONTROLLER_BUTTON_A)},
        {1000, padEvent(false, SDL_CONTROLLER_BUTTON_A)},
        {5000, keyEvent(true, SDLK_b)},
        {7000, keyEvent(true, SDLK_F12)},
        {9000, padEvent(true, SDL_CONTROLLER_BUTTON_BACK)},
        {20000, keyEvent(true, SDLK_HOME)}};
    EXPECT_EQ(play(keys, controls::Bindings(), true, true), byMouse);

    // The player's own keys: focus walks round to Start with n, x presses it.
    const SettingsRead read = readSettings("bind.focus_next = n\nbind.press = x\n");
    ASSERT_TRUE(read.problems.empty());
    std::vector<std::pair<Millis, SDL_Event>> mine;
    for (const Millis t : {400, 500, 600}) mine.push_back({t, keyEvent(true, SDLK_n)});
    mine.push_back({1000, keyEvent(true, SDLK_x)});
    mine.push_back({1000, keyEvent(false, SDLK_x)});
    mine.push_back({3000, keyEvent(true, SDLK_SPACE)});  // no longer a key of the buttons
    EXPECT_EQ(play(mine, read.values.bindings(), false, true), byMouse);
}

}  // namespace
}  // namespace forest::test
