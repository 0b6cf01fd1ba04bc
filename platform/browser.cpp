#include "platform/browser.h"

#include <SDL2/SDL.h>

#include <string>

namespace forest {

void BrowserShell::open(std::string_view address) {
    if (address.empty()) return;
    // SDL runs xdg-open with an argument vector in a detached grandchild and only waits for the
    // middle process, which exits at once: no shell, no stall, no zombie.
    SDL_OpenURL(std::string(address).c_str());
}

}  // namespace forest
