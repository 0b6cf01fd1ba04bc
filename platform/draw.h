#pragma once
#include "board/colour.h"
#include "platform/sdl_types.h"

// Drawing on board surfaces. All of them respect the target's clip rectangle.
namespace forest::draw {

Uint32 pixel(const SDL_Surface* target, Colour c);
void fill(SDL_Surface* target, const SDL_Rect& r, Colour c);
// A circle of diameter min(w, h) centred in r: filled, with a border of the given width.
void lamp(SDL_Surface* target, const SDL_Rect& r, Colour fill, Colour border, int borderPixels);
// Blits src with its top-left corner at (x, y), clipped to both the target's clip and clip.
void blitClipped(const SDL_Surface* src, SDL_Surface* target, int x, int y, const SDL_Rect& clip);

bool intersects(const SDL_Rect& a, const SDL_Rect& b);

}  // namespace forest::draw
