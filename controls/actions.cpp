/*
 * Finds an action by its settings name and words the sign for an action's new value.
 */
#include "controls/actions.h"

namespace forest::controls {

std::optional<Action> actionNamed(std::string_view name) {
    for (const ActionSpec& s : ActionTable) {
        // The match is exact and case-sensitive: "mute" is found, "Mute" is not.
        if (s.name == name) return s.action;
    }
    return std::nullopt;
}

std::string signText(Action a, int value) {
    // Any nonzero value counts as on. For Mute that means muted, so 1 reads "Sound off".
    const bool on = value != 0;
    switch (a) {
        case Action::Mute:
            return on ? "Sound off" : "Sound on";
        case Action::VolumeUp:
        case Action::VolumeDown:
            return "Volume " + std::to_string(value);
        case Action::ZoomIn:
        case Action::ZoomOut:
        case Action::ZoomReset:
            return value == 0 ? "Zoom: the desktop's" : "Zoom " + std::to_string(value) + "x";
        case Action::Legible:
            return on ? "Legible on" : "Legible off";
        case Action::Calm:
            return on ? "Calm on" : "Calm off";
        case Action::Faster:
        case Action::Slower:
            return "Speed " + std::to_string(value) + "x";
        case Action::FastForward:
            return "Fast-forward " + std::to_string(value) + "x";
        case Action::MuteInBackground:
            return on ? "Silent in the background" : "Sound in the background too";
        case Action::Skip:
            return "Skip";
        // An action without a case above gives an empty sign, so a new one that needs words must
        // get its own case.
        default:
            return {};
    }
}

}  // namespace forest::controls
