#pragma once
#include "paint/geometry.h"

namespace forest::paint {

// How the board lands on what it is painted on: scaled by a factor, its top-left corner at
// an origin. At 1× and the origin (0, 0) it is the board as designed.
struct View {
    double scale = 1;
    Point origin{0, 0};
    // Only the board is painted, the rest of the surface black (fullscreen). Otherwise the
    // background picture and the face colour go on beyond the board, as in a wide window.
    bool letterbox = false;
    // Board pixels of a panel beside the board, on its right (the data counter); 0: none.
    int panel = 0;

    // A board x or y in surface pixels. Rectangles map their edges, so neighbours stay
    // neighbours at any scale.
    int x(int boardX) const;
    int y(int boardY) const;
    Rect rect(const Rect& board) const;
    // The board point under a surface point.
    Point boardPoint(int surfaceX, int surfaceY) const;
    // Width of a one-pixel line of the board (bevels, frames).
    int line() const;
    // A font's pixel height at this scale.
    int pixels(int boardPixels) const;
    // The whole board on the surface.
    Rect board() const;
    // The panel beside it (empty without one), and the view that places the panel's own
    // pixels: its top-left corner at the origin, at the board's scale.
    Rect panelRect() const;
    View panelView() const;
    bool operator==(const View&) const = default;
};

// The largest scale at which the board (and a panel of that many board pixels beside it)
// fits a w × h surface, centred there, rest black.
View fittedView(int w, int h, int panel = 0);
// The board at a whole zoom factor from the top-left corner.
View zoomedView(int zoom);

inline constexpr int MaxZoom = 4;

// A listed pixel height is the em: the fonts the table names have cells one em tall,
// ideographs filling 0.88 em above the baseline and 0.12 em below. Our substitutes carry
// more leading, so a caption's line box is the em box, not the font's own cell, and its
// baseline lies emAscent() below the line's top.
constexpr int emAscent(int pixels) {
    return (pixels * 88 + 50) / 100;
}

}  // namespace forest::paint
