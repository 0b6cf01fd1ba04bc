/*
 * Feeds hand-made SDL events to a button panel and checks which group it reports as clicked, with
 * no window or event queue involved. Keys are first turned into actions by the default bindings
 * and then passed to the panel, while mouse events go to the panel directly. Focus and pressed
 * state are read back through the panel's look. The form matters because the panel has to follow
 * which buttons it has enabled.
 */
#include "platform/buttons.h"

#include <gtest/gtest.h>

#include "board/random.h"
#include "machine/machine.h"

namespace forest::test {
namespace {

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event mouse(Uint32 type, SDL_Point p) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = p.x;
        e.motion.y = p.y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = p.x;
        e.button.y = p.y;
    }
    return e;
}

SDL_Point centreOf(Group g) {
    const SDL_Rect r = ButtonPanel::rect(g);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

class Buttons : public ::testing::Test {
  protected:
    // With no focused group in Order this gives Waku, which no test here expects, so a lost focus
    // fails the comparison.
    Group focused() const {
        for (Group g : ButtonPanel::Order) {
            if (panel.look(g).focused) return g;
        }
        return Group::Waku;
    }
    // A key through the default bindings, as the loop takes it.
    std::optional<Group> handle(const SDL_Event& e) {
        const auto a = actionOf(e, controls::Bindings(), false);
        return a ? panel.act(a->action, a->down, a->repeat, form) : std::nullopt;
    }
    // Both halves are sent before either result is looked at, since the click may come from the
    // press (Enter) or from the release (Space).
    std::optional<Group> press(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        const auto down = handle(key(SDL_KEYDOWN, sym, mod));
        const auto up = handle(key(SDL_KEYUP, sym, mod));
        return down ? down : up;
    }

    // Declared before the form, which is given its address: members are built in this order and
    // destroyed in reverse.
    ScriptedRandom random;
    GameForm form{Machine(), Services{&random, nullptr, nullptr, nullptr}};
    ButtonPanel panel;
};

TEST_F(Buttons, TabCyclesStartEndHpAndShiftTabGoesBack) {
    EXPECT_EQ(focused(), Group::Start);
    // Runs one step past Start to show the cycle wraps; Shift+Tab then goes from End to Start and
    // wraps to Command1.
    const Group forward[] = {Group::End, Group::Command1, Group::Start, Group::End};
    for (Group g : forward) {
        press(SDLK_TAB);
        EXPECT_EQ(focused(), g);
    }
    press(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(focused(), Group::Start);
    press(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(focused(), Group::Command1);
}

TEST_F(Buttons, SpaceClicksOnReleaseAndEnterAtOnce) {
    EXPECT_FALSE(handle(key(SDL_KEYDOWN, SDLK_SPACE)));
    EXPECT_TRUE(panel.look(Group::Start).pressed);
    EXPECT_EQ(handle(key(SDL_KEYUP, SDLK_SPACE)), Group::Start);
    EXPECT_FALSE(panel.look(Group::Start).pressed);
    press(SDLK_TAB);
    EXPECT_EQ(handle(key(SDL_KEYDOWN, SDLK_RETURN)), Group::End);
    EXPECT_FALSE(press(SDLK_a));
}

TEST_F(Buttons, AMouseClickCountsOnlyIfReleasedOverTheButton) {
    const SDL_Point hp = centreOf(Group::Command1);
    EXPECT_FALSE(panel.handle(mouse(SDL_MOUSEBUTTONDOWN, hp), form));
    EXPECT_TRUE(panel.look(Group::Command1).pressed);
    EXPECT_EQ(focused(), Group::Command1);
    EXPECT_EQ(panel.handle(mouse(SDL_MOUSEBUTTONUP, hp), form), Group::Command1);

    panel.handle(mouse(SDL_MOUSEBUTTONDOWN, hp), form);
    panel.handle(mouse(SDL_MOUSEMOTION, {10, 10}), form);
    EXPECT_FALSE(panel.look(Group::Command1).pressed);  // pops up while the pointer is away
    EXPECT_FALSE(panel.handle(mouse(SDL_MOUSEBUTTONUP, {10, 10}), form));
    // The reverse case: pressed outside and released over the button, which is no click either.
    EXPECT_FALSE(panel.handle(mouse(SDL_MOUSEBUTTONDOWN, {10, 10}), form));
    EXPECT_FALSE(panel.handle(mouse(SDL_MOUSEBUTTONUP, hp), form));
}

TEST_F(Buttons, ADisabledStartLosesTheFocusAndTakesNoClicks) {
    StartClick(form);
    // StartClick changes only the form; the panel moves its focus off Start when it follows the
    // form.
    panel.follow(form);
    EXPECT_EQ(focused(), Group::End);
    // Two stops are left: End to Command1, then back to End. With Start still in the cycle the
    // second Tab would land there.
    press(SDLK_TAB);
    press(SDLK_TAB);
    EXPECT_EQ(focused(), Group::End);  // Start is skipped
    const SDL_Point start = centreOf(Group::Start);
    panel.handle(mouse(SDL_MOUSEBUTTONDOWN, start), form);
    EXPECT_FALSE(panel.look(Group::Start).pressed);
    EXPECT_FALSE(panel.handle(mouse(SDL_MOUSEBUTTONUP, start), form));
    EXPECT_EQ(ButtonPanel::at(start.x, start.y), Group::Start);  // the pointer still shows the bird
}

}  // namespace
}  // namespace forest::test
