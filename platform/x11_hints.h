#pragma once
#include <SDL2/SDL.h>

namespace forest {

// Removes the maximise button and function of an X11 window through _MOTIF_WM_HINTS.
// Returns false where the window is not an X11 one. Window managers may ignore the hint.
bool removeMaximiseButton(SDL_Window* window);

// Keeps a wake-up message SDL sent to a window that has closed since from ending the
// process. Call before SDL starts video: SDL chains to the handler it finds and puts it
// back when it closes its connections.
void tolerateClosedWindowWakeups();

}  // namespace forest
