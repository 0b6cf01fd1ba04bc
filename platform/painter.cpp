#include "platform/painter.h"

namespace forest {

std::vector<SDL_Rect> Painter::paint(GameForm& form, const ButtonPanel& buttons,
                                     SDL_Surface* target) {
    // A new surface (the window's after a resize) holds nothing of the board yet.
    if (target != lastTarget_) board_.invalidateAll();
    lastTarget_ = target;
    canvas_.setTarget(target);
    std::vector<SDL_Rect> out;
    for (const paint::Rect& r : board_.paint(form, buttons, canvas_)) out.push_back(toSdl(r));
    return out;
}

}  // namespace forest
