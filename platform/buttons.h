#pragma once
#include <SDL2/SDL.h>

#include <optional>
#include <string>

#include "board/game_form.h"
#include "controls/bindings.h"
#include "controls/keys.h"
#include "machine/buttons.h"

namespace forest {

// The three buttons fed with SDL's mouse events: the window's mouse becomes the button
// model's pointer. Keys and gamepads reach them through actions (the loop). Handling an event
// yields at most one click.
class ButtonPanel : public Buttons {
  public:
    static SDL_Rect rect(Group button);

    // The clicked button, if the event completes a click.
    std::optional<Group> handle(const SDL_Event& e, const GameForm& form);
    // An action on the buttons (start, end, home_page, focus, press, click); the clicked
    // button, if it completes a click. Other actions are not the buttons' business.
    std::optional<Group> act(controls::Action a, bool down, bool repeat, const GameForm& form);
};

// What a key or gamepad event asks for by the bindings: an action, its key down or up.
struct ActionEvent {
    controls::Action action;
    bool down = true;
    bool repeat = false;
};
std::optional<ActionEvent> actionOf(const SDL_Event& e, const controls::Bindings& bindings,
                                    bool counterShown);

// A key as the bindings name it (controls/keys.h); none for a key they cannot name, or one
// held with the system's key (GUI), which is the desktop's.
std::optional<controls::Chord> chordOf(const SDL_Keysym& key);
// A game controller's button or trigger by its binding name ("Gamepad A").
std::optional<controls::Chord> chordOfButton(SDL_GameControllerButton button);
std::optional<controls::Chord> chordOfTrigger(SDL_GameControllerAxis axis);

}  // namespace forest
