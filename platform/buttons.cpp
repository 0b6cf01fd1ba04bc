/*
 * Turns SDL's mouse, key and focus events into calls on the Buttons base class and passes back the
 * click it reports. The press, move and release must all reach the same panel, because the model
 * behind it follows a button from one event to the next. Events that cannot click, such as motion
 * or lost focus, still update the model but return nothing.
 */
#include "platform/buttons.h"

namespace forest {

namespace {
// Both Enter keys count as one. Unlisted keys become Other instead of being dropped, so the model
// hears of them too.
Buttons::Key keyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_TAB:
            return Buttons::Key::Tab;
        case SDLK_SPACE:
            return Buttons::Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Buttons::Key::Enter;
        default:
            return Buttons::Key::Other;
    }
}
}  // namespace

SDL_Rect ButtonPanel::rect(Group button) {
    const Buttons::Rect r = Buttons::rect(button);
    return {r.x, r.y, r.w, r.h};
}

std::optional<Group> ButtonPanel::handle(const SDL_Event& e, const GameForm& form) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                return pointerDown(form, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            pointerMove(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) return pointerUp(form, e.button.x, e.button.y);
            break;
        case SDL_KEYDOWN:
            // SDL repeats key-down while a key is held, so the repeat flag goes along to tell a
            // held key from a new press. KMOD_SHIFT covers the left and the right Shift.
            return keyDown(form, keyOf(e.key.keysym.sym), (e.key.keysym.mod & KMOD_SHIFT) != 0,
                           e.key.repeat != 0);
        case SDL_KEYUP:
            return keyUp(form, keyOf(e.key.keysym.sym));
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
