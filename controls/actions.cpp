#include "controls/actions.h"

namespace forest::controls {

std::optional<Action> actionNamed(std::string_view name) {
    for (const ActionSpec& s : ActionTable) {
        if (s.name == name) return s.action;
    }
    return std::nullopt;
}

}  // namespace forest::controls
