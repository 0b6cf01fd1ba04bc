#pragma once
#include <SDL2/SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace forest {

// Removes the maximise button and function of an X11 window through _MOTIF_WM_HINTS.
// Returns false where the window is not an X11 one. Window managers may ignore the hint.
bool removeMaximiseButton(SDL_Window* window);

// Sets the window's legacy WM_NAME in the compound-text encoding old window managers read
// (SDL leaves raw UTF-8 there, which they show as mojibake). False where it cannot.
bool setLegacyTitle(SDL_Window* window, std::string_view title);

// The X resources of the window's screen as text ("Xft.dpi:\t192" a line); empty if none.
std::string xResources(SDL_Window* window);

// Asks the X server to tell when the window is wholly covered or uncovered, through SDL's
// window-manager events (switched on here).
bool watchCoverage(SDL_Window* window);
// True when the event says the window is now wholly covered, false when it is visible
// again; nothing for any other event.
std::optional<bool> coveredBy(const SDL_Event& e);

// Keeps a wake-up message SDL sent to a window that has closed since from ending the
// process. Call before SDL starts video: SDL chains to the handler it finds and puts it
// back when it closes its connections.
void tolerateClosedWindowWakeups();

}  // namespace forest
