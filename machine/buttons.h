#pragma once
#include <array>
#include <optional>

#include "board/game_form.h"

namespace forest {

// Keyboard focus and the pressed state of the three buttons, fed with pointer (mouse or
// touch) and key events in board pixels by whichever platform shows the board. An event
// yields at most one click, which the caller passes to the game.
class Buttons {
  public:
    // Tab order.
    static constexpr std::array<Group, 3> Order{Group::Start, Group::End, Group::Command1};
    enum class Key { Tab, Space, Enter, Other };

    struct Look {
        bool focused = false;
        bool pressed = false;
        bool operator==(const Look&) const = default;
    };

    // A button's place in board pixels.
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
        bool contains(int px, int py) const {
            return px >= x && py >= y && px < x + w && py < y + h;
        }
    };

    Look look(Group button) const;
    static Rect rect(Group button);
    static std::optional<Group> at(int x, int y);

    std::optional<Group> pointerDown(const GameForm& form, int x, int y);
    void pointerMove(int x, int y);
    std::optional<Group> pointerUp(const GameForm& form, int x, int y);
    // The pointer was taken away (a touch cancelled): no click.
    void pointerCancel() { pointerDown_.reset(); }
    std::optional<Group> keyDown(const GameForm& form, Key key, bool shift, bool repeat);
    std::optional<Group> keyUp(const GameForm& form, Key key);
    // The page lost the keyboard: a held button is let go without a click.
    void blur();
    // Moves the focus off a button that has been disabled (as Start is by its own click).
    void follow(const GameForm& form);

    // The page's way through its tab stops: the focus moves to the next (step 1) or previous
    // (-1) enabled button without going round; false at the last one that way, where the
    // browser takes the focus on to the page's other controls.
    bool stepFocus(const GameForm& form, int step);
    // The focus put on a button from outside (the page's tab stop for it got the focus); a
    // disabled button keeps it where it is.
    void focusOn(const GameForm& form, Group button);
    Group focused() const { return Order[focus_]; }
    // Whether the focus is drawn: not while the page's focus is elsewhere (the desktop's
    // window always shows it).
    void showFocus(bool on) { focusShown_ = on; }

  private:
    static std::size_t position(Group g);
    void moveFocus(const GameForm& form, int step);

    std::size_t focus_ = 0;  // index into Order
    std::optional<Group> pointerDown_;
    bool pointerInside_ = false;
    std::optional<Group> keyDown_;  // the space bar holds this button down
    bool focusShown_ = true;
};

}  // namespace forest
