#pragma once
#include <SDL2/SDL.h>

#include <string_view>

#include "paint/view.h"

namespace forest {

// The painter's view in SDL's rectangles and points.
struct View : paint::View {
    View() = default;
    View(const paint::View& v) : paint::View(v) {}  // NOLINT: the same view, SDL's types

    SDL_Rect rect(const SDL_Rect& board) const;
    SDL_Point boardPoint(int surfaceX, int surfaceY) const;
    SDL_Rect board() const;
};

inline SDL_Rect toSdl(const paint::Rect& r) {
    return {r.x, r.y, r.w, r.h};
}
inline paint::Rect fromSdl(const SDL_Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

inline View fittedView(int w, int h, int panel = 0) {
    return paint::fittedView(w, h, panel);
}
inline View zoomedView(int zoom) {
    return paint::zoomedView(zoom);
}
using paint::MaxZoom;

// The desktop's scale as a whole zoom factor: GDK_SCALE if it is a whole number from 1,
// else Xft.dpi (from the X resources' text) / 96 rounded down; at least 1, at most MaxZoom.
int desktopZoom(const char* gdkScale, std::string_view xResources);

}  // namespace forest
