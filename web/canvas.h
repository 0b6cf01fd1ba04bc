#pragma once
#include <string_view>

#include "board/colour.h"
#include "web/rect.h"

// The page's 2D canvas, in board pixels: the page scales them to the device's pixels.
// Every call draws inside the current clip.
namespace forest::web::canvas {

// Everything drawn until endClip() stays inside r.
void beginClip(const Rect& r);
void endClip();

// The part of background picture k under r (face colour beyond the picture).
void background(int k, const Rect& r);
void fill(const Rect& r, Colour c);
// A one-pixel line just inside r.
void frame(const Rect& r, Colour c);
// Every other pixel of a one-pixel line just inside r, as a keyboard focus mark.
void dottedFrame(const Rect& r, Colour c);
// A circle of diameter min(w, h) centred in r, with a border of the given width.
void lamp(const Rect& r, Colour fill, Colour border, int borderPixels);
// A sprite (picture id) stretched to r, transparent pixels kept, pixels not smoothed.
void sprite(int picture, const Rect& r);

// Fonts are given once by slot; captions are drawn with their baseline at y.
void defineFont(int slot, std::string_view family, int pixels, bool bold, bool italic);
void text(int slot, std::string_view caption, Colour c, int x, int baseline);
int textWidth(int slot, std::string_view caption);
// Rows of ink below the baseline.
int inkBelowBaseline(int slot, std::string_view caption);

}  // namespace forest::web::canvas
