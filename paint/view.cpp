/*
 * Maps board pixels to surface pixels and back, and builds the views for a fitted surface, a whole
 * zoom and the side panel. Positions go forward through x() and y(), which round down, and
 * boardPoint() searches that same mapping, so a pointer hits the pixel that was drawn there.
 */
#include "paint/view.h"

#include <algorithm>
#include <cmath>

#include "board/element_table.h"

namespace forest::paint {

namespace {

int scaled(int v, double scale) {
    // A hair above the exact product: 3 × (1/3 scale) must land on 1, not 0.
    return static_cast<int>(std::floor(v * scale + 1e-9));
}

}  // namespace

int View::x(int boardX) const {
    return origin.x + scaled(boardX, scale);
}

int View::y(int boardY) const {
    return origin.y + scaled(boardY, scale);
}

// Widths come from the mapped edges and may differ by a pixel: at 1.5×, the columns at 1 and 2 map
// to 1..3 and 3..4, so they are 2 and 1 wide without a gap.
Rect View::rect(const Rect& r) const {
    const int left = x(r.x), top = y(r.y);
    return {left, top, x(r.x + r.w) - left, y(r.y + r.h) - top};
}

// The scale must be above 0, as the loops end only because the mapping rises. Below 1×, several
// board pixels may share a surface pixel and the last one is returned: at 0.5×, surface 0 gives
// board 1.
Point View::boardPoint(int surfaceX, int surfaceY) const {
    // The board pixel whose mapped span holds the point: estimated, then settled exactly
    // against the same mapping that draws it.
    const auto back = [this](int s, int o, auto map) {
        int b = static_cast<int>(std::floor((s - o) / scale));
        while (map(b + 1) <= s) ++b;
        while (map(b) > s) --b;
        return b;
    };
    return {back(surfaceX, origin.x, [this](int b) { return x(b); }),
            back(surfaceY, origin.y, [this](int b) { return y(b); })};
}

int View::line() const {
    return std::max(1, static_cast<int>(std::floor(scale + 1e-9)));
}

int View::pixels(int boardPixels) const {
    return std::max(1, static_cast<int>(std::lround(boardPixels * scale)));
}

Rect View::board() const {
    return rect({0, 0, ClientWidthPixels, ClientHeightPixels});
}

Rect View::panelRect() const {
    if (panel <= 0) return {};
    return rect({ClientWidthPixels, 0, panel, ClientHeightPixels});
}

View View::panelView() const {
    View v;
    v.scale = scale;
    v.origin = {x(ClientWidthPixels), y(0)};
    return v;
}

View fittedView(int w, int h, int panel) {
    View v;
    panel = std::max(panel, 0);
    v.scale = std::min(static_cast<double>(w) / (ClientWidthPixels + panel),
                       static_cast<double>(h) / ClientHeightPixels);
    // A surface without width or height would give scale 0, by which boardPoint() would divide.
    if (v.scale <= 0) v.scale = 1;
    v.panel = panel;
    // Board and panel together, centred.
    const Rect both = v.rect({0, 0, ClientWidthPixels + panel, ClientHeightPixels});
    v.origin = {(w - both.w) / 2, (h - both.h) / 2};
    v.letterbox = true;
    return v;
}

View zoomedView(int zoom) {
    View v;
    v.scale = std::clamp(zoom, 1, MaxZoom);
    return v;
}

}  // namespace forest::paint
