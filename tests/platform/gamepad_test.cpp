// A gamepad as SDL's game controller API gives it, here SDL's own virtual one: its buttons
// become the bindings' names and their actions, the same as the keys'.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "board/random.h"
#include "machine/machine.h"
#include "platform/buttons.h"

namespace forest::test {
namespace {

using controls::Action;

// Attaches a virtual controller for each test and turns its button changes into actions through
// SDL's real event queue.
class Gamepad : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // Empties the queue, so that the added event looked for below comes from the attach and
        // not from the start of the subsystem.
        drain();
        // Plugged in with the game already running: it says so with an event.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                                    SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        bool added = false;
        for (const SDL_Event& e : drain()) added = added || e.type == SDL_CONTROLLERDEVICEADDED;
        EXPECT_TRUE(added);
        // SDL reports a controller's buttons only once it is open; the drain that follows drops
        // whatever opening it queued.
        pad = SDL_GameControllerOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        drain();
    }
    // Runs even when an ASSERT in SetUp has failed, so pad may still be null. The controller is
    // closed before its device is detached, and the subsystem goes last.
    void TearDown() override {
        if (pad != nullptr) SDL_GameControllerClose(pad);
        SDL_JoystickDetachVirtual(0);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    std::vector<SDL_Event> drain() {
        // A virtual button's new state becomes an event only when SDL updates its controllers, so
        // the update has to come before the polling.
        SDL_GameControllerUpdate();
        SDL_PumpEvents();
        std::vector<SDL_Event> out;
        for (SDL_Event e; SDL_PollEvent(&e) == 1;) out.push_back(e);
        return out;
    }
    // The actions one push and release of a button gives.
    std::vector<ActionEvent> push(SDL_GameControllerButton b, bool counterShown = false) {
        std::vector<ActionEvent> out;
        // Drained after the press and again after the release: set back to back without an update
        // between them, the two states would cancel out and give no event. Events without a
        // binding are dropped.
        for (const int down : {1, 0}) {
            SDL_JoystickSetVirtualButton(SDL_GameControllerGetJoystick(pad), b,
                                         static_cast<Uint8>(down));
            for (const SDL_Event& e : drain()) {
                if (auto a = actionOf(e, controls::Bindings(), counterShown)) out.push_back(*a);
            }
        }
        return out;
    }

    SDL_GameController* pad = nullptr;
};

TEST_F(Gamepad, TheAButtonStartsTheGame) {
    ScriptedRandom random;
    GameForm form{Machine(), Services{&random, nullptr, nullptr, nullptr}};
    ButtonPanel panel;
    ASSERT_TRUE(form.enabled(StartButton));
    // The focus begins on Start, so A needs no move first. Press and release both go to the panel,
    // and whichever yields a click is passed on to the form. Should no action arrive, the loop
    // does nothing and the last check fails, as Start stays enabled.
    for (const ActionEvent& a : push(SDL_CONTROLLER_BUTTON_A)) {
        EXPECT_EQ(a.action, Action::Press);
        if (auto clicked = panel.act(a.action, a.down, a.repeat, form)) {
            ButtonClick(form, *clicked, "");
        }
    }
    EXPECT_FALSE(form.enabled(StartButton));  // clicked: play has begun
}

TEST_F(Gamepad, ItsButtonsDoWhatTheTableSays) {
    struct Case {
        SDL_GameControllerButton button;
        bool counterShown;
        Action action;
    };
    // D-pad left is listed twice: it moves the focus back while the counter is hidden and goes to
    // the earlier day while it is shown.
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_START, false, Action::Start},
        {SDL_CONTROLLER_BUTTON_BACK, false, Action::DataCounter},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false, Action::VolumeDown},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false, Action::VolumeUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, false, Action::FocusNext},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, false, Action::FocusPrevious},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, true, Action::EarlierDay},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, Action::LaterDay},
    };
    for (const Case& c : cases) {
        const auto got = push(c.button, c.counterShown);
        // Exactly one action for the press and one for the release; an ASSERT, because the lines
        // below index both.
        ASSERT_EQ(got.size(), 2U) << c.button;
        EXPECT_EQ(got[0].action, c.action) << c.button;
        EXPECT_TRUE(got[0].down);
        EXPECT_FALSE(got[1].down);
    }
}

}  // namespace
}  // namespace forest::test
