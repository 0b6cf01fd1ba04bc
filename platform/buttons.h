#pragma once
#include <SDL2/SDL.h>

#include <optional>

#include "board/game_form.h"
#include "machine/buttons.h"

namespace forest {

// The three buttons fed with SDL's events: the window's mouse and keys become the button
// model's pointer and key events. Handling an event yields at most one click.
class ButtonPanel : public Buttons {
  public:
    static SDL_Rect rect(Group button);

    // The clicked button, if the event completes a click.
    std::optional<Group> handle(const SDL_Event& e, const GameForm& form);
};

}  // namespace forest
