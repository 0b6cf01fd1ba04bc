/*
 * Turns SDL input into clicks on the machine's buttons by two routes. Mouse events go through
 * handle() straight to the pointer methods inherited from Buttons. Keys and controller buttons are
 * first named as a chord, which actionOf() looks up in the bindings; the action found can then be
 * given to act(). Both routes return a button only when the event completes a click, and an event
 * that means nothing here comes back as nullopt.
 */
#include "platform/buttons.h"

namespace forest {

std::optional<controls::Chord> chordOf(const SDL_Keysym& key) {
    if ((key.mod & KMOD_GUI) != 0) return std::nullopt;
    std::string name;
    switch (key.sym) {
        // SDL's own names for these are not the ones players write.
        case SDLK_KP_ENTER:
            name = "Keypad Enter";
            break;
        default:
            name = SDL_GetKeyName(key.sym);
            break;
    }
    // SDL's name is only a candidate: keyNamed() gives back the bindings' own name for it, and a
    // key it does not know ends here without a chord.
    const std::optional<std::string> own = controls::keyNamed(name);
    if (!own) return std::nullopt;
    // Each KMOD mask covers the left and the right key, so testing for non-zero makes either one
    // count. Caps Lock and Num Lock are ignored and cannot spoil a match.
    return controls::Chord{*own, (key.mod & KMOD_CTRL) != 0, (key.mod & KMOD_ALT) != 0,
                           (key.mod & KMOD_SHIFT) != 0};
}

std::optional<controls::Chord> chordOfButton(SDL_GameControllerButton button) {
    const char* name = nullptr;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            name = "A";
            break;
        case SDL_CONTROLLER_BUTTON_B:
            name = "B";
            break;
        case SDL_CONTROLLER_BUTTON_X:
            name = "X";
            break;
        case SDL_CONTROLLER_BUTTON_Y:
            name = "Y";
            break;
        case SDL_CONTROLLER_BUTTON_BACK:
            name = "Back";
            break;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            name = "Guide";
            break;
        case SDL_CONTROLLER_BUTTON_START:
            name = "Start";
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            name = "LeftStick";
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            name = "RightStick";
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            name = "LeftShoulder";
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            name = "RightShoulder";
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            name = "Up";
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            name = "Down";
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            name = "Left";
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            name = "Right";
            break;
        default:
            return std::nullopt;
    }
    // The default case has already returned, so name is set here; building the string from a null
    // pointer would be undefined. Controller chords carry no modifiers.
    return controls::Chord{std::string("Gamepad ") + name};
}

// SDL reports triggers as axes with a range of positions, not as buttons, so actionOf() has no
// case for them. The caller has to decide how far a trigger must move to count as pressed.
std::optional<controls::Chord> chordOfTrigger(SDL_GameControllerAxis axis) {
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) return controls::Chord{"Gamepad LeftTrigger"};
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return controls::Chord{"Gamepad RightTrigger"};
    return std::nullopt;
}

std::optional<ActionEvent> actionOf(const SDL_Event& e, const controls::Bindings& bindings,
                                    bool counterShown) {
    std::optional<controls::Chord> chord;
    ActionEvent out{};
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            chord = chordOf(e.key.keysym);
            out.down = e.type == SDL_KEYDOWN;
            // Only keys repeat while held. For controller buttons the flag keeps its default,
            // false.
            out.repeat = e.key.repeat != 0;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            chord = chordOfButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            out.down = e.type == SDL_CONTROLLERBUTTONDOWN;
            break;
        default:
            return std::nullopt;
    }
    if (!chord) return std::nullopt;
    auto a = bindings.action(*chord, counterShown);
    // A key let go after its modifier still lets go of what it holds (the space bar).
    if (!a && !out.down) {
        // Say Space is bound alone, is pressed, and Shift is held by the time it is let go:
        // Shift+Space finds nothing, so the release is looked up again as plain Space. Without
        // this the button would stay held down. Presses get no second lookup, so an unbound
        // Shift+Space does not act as Space.
        chord->ctrl = chord->alt = chord->shift = false;
        a = bindings.action(*chord, counterShown);
    }
    if (!a) return std::nullopt;
    out.action = *a;
    return out;
}

std::optional<Group> ButtonPanel::act(controls::Action a, bool down, bool repeat,
                                      const GameForm& form) {
    using controls::Action;
    switch (a) {
        case Action::Start:
        case Action::End:
        case Action::HomePage:
            // These three click at once on the press. Dropping releases and repeats makes a key
            // held down count as one click.
            if (!down || repeat) return std::nullopt;
            return a == Action::Start ? Group::Start
                   : a == Action::End ? Group::End
                                      : Group::Command1;
        case Action::FocusNext:
        case Action::FocusPrevious:
            // Moving the focus completes no click, so the result is dropped. The flag tells the
            // two directions apart.
            if (down) keyDown(form, Key::Tab, a == Action::FocusPrevious, repeat);
            return std::nullopt;
        case Action::Press:
            // Press passes both halves on, so the button model sees the key held and let go, and
            // either half may report the click. Click below passes on only the press.
            return down ? keyDown(form, Key::Space, false, repeat) : keyUp(form, Key::Space);
        case Action::Click:
            return down ? keyDown(form, Key::Enter, false, repeat) : std::nullopt;
        default:
            return std::nullopt;
    }
}

SDL_Rect ButtonPanel::rect(Group button) {
    const Buttons::Rect r = Buttons::rect(button);
    return {r.x, r.y, r.w, r.h};
}

std::optional<Group> ButtonPanel::handle(const SDL_Event& e, const GameForm& form) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Other mouse buttons are ignored here and on release, so a right click neither
            // presses a button nor lets go of one held with the left.
            if (e.button.button == SDL_BUTTON_LEFT)
                return pointerDown(form, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            pointerMove(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) return pointerUp(form, e.button.x, e.button.y);
            break;
        case SDL_WINDOWEVENT:
            // A window that loses the keyboard lets go of a held button.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) blur();
            break;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace forest
