/*
 * Turns presses and releases into clicks on the board's buttons and keeps the focus. A click by
 * pointer or space bar takes two events: the down event remembers the button, and the up event
 * returns it if it is still enabled. Enter clicks on the down event alone. The form is passed in
 * on each call and never stored, so a button disabled between the two events gives no click.
 */
#include "machine/buttons.h"

namespace forest {

namespace {

Ref refOf(Group g) {
    return {g, 0};
}

}  // namespace

std::size_t Buttons::position(Group g) {
    for (std::size_t i = 0; i < Order.size(); ++i) {
        if (Order[i] == g) return i;
    }
    // A group outside Order falls back to the first button.
    return 0;
}

Buttons::Rect Buttons::rect(Group button) {
    const ElementSpec& s = GameForm::spec(refOf(button));
    return {pixelsFromTwips(s.left), pixelsFromTwips(s.top), pixelsFromTwips(s.width),
            pixelsFromTwips(s.height)};
}

std::optional<Group> Buttons::at(int x, int y) {
    for (Group g : Order) {
        if (rect(g).contains(x, y)) return g;
    }
    return std::nullopt;
}

Buttons::Look Buttons::look(Group button) const {
    Look l;
    l.focused = focusShown_ && Order[focus_] == button;
    // A pointer press shows only while the pointer is over the button; sliding off and back on
    // shows it again.
    l.pressed = (pointerDown_ == button && pointerInside_) || keyDown_ == button;
    return l;
}

void Buttons::moveFocus(const GameForm& form, int step) {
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

void Buttons::follow(const GameForm& form) {
    if (form.enabled(refOf(Order[focus_]))) return;
    // The held key is dropped so that letting go of the space bar later clicks nothing.
    keyDown_.reset();
    moveFocus(form, 1);
}

bool Buttons::stepFocus(const GameForm& form, int step) {
    for (auto i = static_cast<int>(focus_) + step; i >= 0 && i < static_cast<int>(Order.size());
         i += step) {
        if (form.enabled(refOf(Order[static_cast<std::size_t>(i)]))) {
            focus_ = static_cast<std::size_t>(i);
            keyDown_.reset();
            return true;
        }
    }
    return false;
}

void Buttons::focusOn(const GameForm& form, Group button) {
    if (!form.enabled(refOf(button)) || Order[focus_] == button) return;
    focus_ = position(button);
    keyDown_.reset();
}

std::optional<Group> Buttons::pointerDown(const GameForm& form, int x, int y) {
    const auto g = at(x, y);
    if (!g || !form.enabled(refOf(*g))) return std::nullopt;
    focus_ = position(*g);
    pointerDown_ = g;
    pointerInside_ = true;
    // The press itself never clicks; pointerUp() returns the click.
    return std::nullopt;
}

void Buttons::pointerMove(int x, int y) {
    if (pointerDown_) pointerInside_ = rect(*pointerDown_).contains(x, y);
}

std::optional<Group> Buttons::pointerUp(const GameForm& form, int x, int y) {
    if (!pointerDown_) return std::nullopt;
    const Group g = *pointerDown_;
    pointerDown_.reset();
    // Let go outside the button: no click, as on any push button.
    if (rect(g).contains(x, y) && form.enabled(refOf(g))) return g;
    return std::nullopt;
}

std::optional<Group> Buttons::keyDown(const GameForm& form, Key key, bool shift, bool repeat) {
    switch (key) {
        case Key::Tab:
            moveFocus(form, shift ? -1 : 1);
            keyDown_.reset();
            break;
        case Key::Space:
            // Auto-repeat is ignored, so a space bar held since before a focus change does not
            // press the new button.
            if (!repeat && form.enabled(refOf(Order[focus_]))) keyDown_ = Order[focus_];
            break;
        case Key::Enter:
            if (!repeat && form.enabled(refOf(Order[focus_]))) return Order[focus_];
            break;
        case Key::Other:
            break;
    }
    return std::nullopt;
}

std::optional<Group> Buttons::keyUp(const GameForm& form, Key key) {
    if (key != Key::Space || !keyDown_) return std::nullopt;
    const Group g = *keyDown_;
    keyDown_.reset();
    // A pointer press may have moved the focus while the space bar was down; the release then
    // clicks nothing.
    if (Order[focus_] == g && form.enabled(refOf(g))) return g;
    return std::nullopt;
}

void Buttons::blur() {
    keyDown_.reset();
    pointerDown_.reset();
}

}  // namespace forest
