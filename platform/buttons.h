#pragma once
#include <SDL2/SDL.h>

#include <array>
#include <optional>

#include "board/game_form.h"

namespace forest {

// Keyboard focus and the pressed state of the three buttons, fed with input events.
// Handling an event yields at most one click, which the caller passes to the game.
class ButtonPanel {
  public:
    // Tab order.
    static constexpr std::array<Group, 3> Order{Group::Start, Group::End, Group::Command1};

    struct Look {
        bool focused = false;
        bool pressed = false;
        bool operator==(const Look&) const = default;
    };

    Look look(Group button) const;
    static SDL_Rect rect(Group button);
    // The button under a point, if any.
    static std::optional<Group> at(int x, int y);

    // The clicked button, if the event completes a click.
    std::optional<Group> handle(const SDL_Event& e, const GameForm& form);
    // Moves the focus off a button that has been disabled (as Start is by its own click).
    void follow(const GameForm& form);

  private:
    static std::size_t position(Group g);
    void moveFocus(const GameForm& form, int step);

    std::size_t focus_ = 0;  // index into Order
    std::optional<Group> mouseDown_;
    bool mouseInside_ = false;
    std::optional<Group> keyDown_;  // the space bar holds this button down
};

}  // namespace forest
