#pragma once
#include <SDL2/SDL.h>

#include <optional>
#include <string_view>

namespace forest {

// How the board lands on the window's surface: scaled by a factor, its top-left corner at
// an origin. At 1× and the origin (0, 0) it is the board as designed.
struct View {
    double scale = 1;
    SDL_Point origin{0, 0};
    // Only the board is painted, the rest of the surface black (fullscreen). Otherwise the
    // background picture and the face colour go on beyond the board, as in a wide window.
    bool letterbox = false;

    // A board x or y in surface pixels. Rectangles map their edges, so neighbours stay
    // neighbours at any scale.
    int x(int boardX) const;
    int y(int boardY) const;
    SDL_Rect rect(const SDL_Rect& board) const;
    // The board point under a surface point.
    SDL_Point boardPoint(int surfaceX, int surfaceY) const;
    // Width of a one-pixel line of the board (bevels, frames).
    int line() const;
    // A font's pixel height at this scale.
    int pixels(int boardPixels) const;
    // The whole board on the surface.
    SDL_Rect board() const;
    bool operator==(const View& o) const {
        return scale == o.scale && origin.x == o.origin.x && origin.y == o.origin.y &&
               letterbox == o.letterbox;
    }
};

// The largest scale at which the board fits a w × h surface, centred there, rest black.
View fittedView(int w, int h);
// The board at a whole zoom factor from the top-left corner.
View zoomedView(int zoom);

inline constexpr int MaxZoom = 4;

// The desktop's scale as a whole zoom factor: GDK_SCALE if it is a whole number from 1,
// else Xft.dpi (from the X resources' text) / 96 rounded down; at least 1, at most MaxZoom.
int desktopZoom(const char* gdkScale, std::string_view xResources);

}  // namespace forest
