#include "platform/buttons.h"

namespace forest {

namespace {

Ref refOf(Group g) {
    return {g, 0};
}

bool inside(const SDL_Rect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

}  // namespace

std::size_t ButtonPanel::position(Group g) {
    for (std::size_t i = 0; i < Order.size(); ++i) {
        if (Order[i] == g) return i;
    }
    return 0;
}

SDL_Rect ButtonPanel::rect(Group button) {
    const ElementSpec& s = GameForm::spec(refOf(button));
    return {s.left / TwipsPerPixel, s.top / TwipsPerPixel, s.width / TwipsPerPixel,
            s.height / TwipsPerPixel};
}

std::optional<Group> ButtonPanel::at(int x, int y) {
    for (Group g : Order) {
        if (inside(rect(g), x, y)) return g;
    }
    return std::nullopt;
}

ButtonPanel::Look ButtonPanel::look(Group button) const {
    Look l;
    l.focused = Order[focus_] == button;
    l.pressed = (mouseDown_ == button && mouseInside_) || keyDown_ == button;
    return l;
}

void ButtonPanel::moveFocus(const GameForm& form, int step) {
    const auto n = static_cast<int>(Order.size());
    for (int k = 1; k <= n; ++k) {
        const auto next =
            static_cast<std::size_t>(((static_cast<int>(focus_) + step * k) % n + n) % n);
        if (form.enabled(refOf(Order[next]))) {
            focus_ = next;
            return;
        }
    }
}

void ButtonPanel::follow(const GameForm& form) {
    if (form.enabled(refOf(Order[focus_]))) return;
    keyDown_.reset();
    moveFocus(form, 1);
}

std::optional<Group> ButtonPanel::handle(const SDL_Event& e, const GameForm& form) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.button != SDL_BUTTON_LEFT) break;
            const auto g = at(e.button.x, e.button.y);
            if (!g || !form.enabled(refOf(*g))) break;
            focus_ = position(*g);
            mouseDown_ = g;
            mouseInside_ = true;
            break;
        }
        case SDL_MOUSEMOTION:
            if (mouseDown_) mouseInside_ = inside(rect(*mouseDown_), e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            const Group g = *mouseDown_;
            mouseDown_.reset();
            // Let go outside the button: no click, as on any push button.
            if (inside(rect(g), e.button.x, e.button.y) && form.enabled(refOf(g))) return g;
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_TAB) {
                moveFocus(form, (e.key.keysym.mod & KMOD_SHIFT) != 0 ? -1 : 1);
                keyDown_.reset();
            } else if (k == SDLK_SPACE && e.key.repeat == 0) {
                if (form.enabled(refOf(Order[focus_]))) keyDown_ = Order[focus_];
            } else if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && e.key.repeat == 0) {
                if (form.enabled(refOf(Order[focus_]))) return Order[focus_];
            }
            break;
        }
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_SPACE && keyDown_) {
                const Group g = *keyDown_;
                keyDown_.reset();
                if (Order[focus_] == g && form.enabled(refOf(g))) return g;
            }
            break;
        case SDL_WINDOWEVENT:
            // A window that loses the keyboard or the pointer lets go of a held button.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                keyDown_.reset();
                mouseDown_.reset();
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace forest
