#pragma once
#include <array>
#include <string_view>

#include "board/game_form.h"

namespace forest {

// Every timer of the game with its initial interval and its step, in table order.
extern const std::array<TimerSpec, TimerCount> TimerTable;
// The timer table plus the reel windows' caption-change handler.
const MachineTable& Machine();

// Click handlers.
void StartClick(GameForm& f);
void EndClick(GameForm& f);
void Command1Click(GameForm& f, std::string_view homePage);
// The click handler of a button, by the button clicked.
void ButtonClick(GameForm& f, Group button, std::string_view homePage);

}  // namespace forest
