/*
 * Draws solid fills, bordered circles and clipped blits on SDL surfaces, with colours first
 * converted to the target's pixel format. SDL does the clipping for fills and blits, while lamp()
 * writes the pixels itself and so limits its loops to the clip rectangle.
 */
#include "platform/draw.h"

#include <algorithm>
#include <cmath>

namespace forest::draw {

Uint32 pixel(const SDL_Surface* target, Colour c) {
    return SDL_MapRGB(target->format, colour::red(c), colour::green(c), colour::blue(c));
}

void fill(SDL_Surface* target, const SDL_Rect& r, Colour c) {
    SDL_FillRect(target, &r, pixel(target, c));
}

void lamp(SDL_Surface* target, const SDL_Rect& r, Colour fillColour, Colour border,
          int borderPixels) {
    // Pixels may be written directly only on a surface that needs no lock; on others nothing is
    // drawn.
    if (SDL_MUSTLOCK(target)) return;
    const int d = std::min(r.w, r.h);
    if (d <= 0) return;
    const double cx = r.x + r.w / 2.0, cy = r.y + r.h / 2.0, radius = d / 2.0;
    // A border as wide as the radius or wider leaves no inner disc to fill.
    const double inner = std::max(0.0, radius - borderPixels);
    const Uint32 f = pixel(target, fillColour), b = pixel(target, border);
    const int x0 = static_cast<int>(std::floor(cx - radius)),
              y0 = static_cast<int>(std::floor(cy - radius));
    const SDL_Rect& clip = target->clip_rect;
    // The extra row and column are needed when the centre falls between pixels: in a 5 × 4
    // rectangle the circle spans x 0.5 to 4.5 and touches 5 columns, though d is 4.
    for (int y = std::max(y0, clip.y); y < std::min(y0 + d + 1, clip.y + clip.h); ++y) {
        // Pixels are written as Uint32, so the target must have 32 bits per pixel. The pitch
        // counts bytes, hence the step through Uint8.
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
        // Distances are measured from pixel centres, which keeps the circle symmetric.
        const double dy = y + 0.5 - cy;
        for (int x = std::max(x0, clip.x); x < std::min(x0 + d + 1, clip.x + clip.w); ++x) {
            const double dx = x + 0.5 - cx;
            const double dist = std::sqrt(dx * dx + dy * dy);
            if (dist > radius) continue;
            row[x] = dist > inner ? b : f;
        }
    }
}

void blitClipped(const SDL_Surface* src, SDL_Surface* target, int x, int y, const SDL_Rect& clip) {
    if (src == nullptr) return;
    const SDL_Rect saved = target->clip_rect;
    SDL_Rect both;
    // Without common ground there is nothing to draw, and the target's clip has not been touched
    // yet.
    if (!SDL_IntersectRect(&saved, &clip, &both)) return;
    SDL_SetClipRect(target, &both);
    SDL_Rect at{x, y, src->w, src->h};
    // SDL_BlitSurface takes a non-const source but does not change it.
    SDL_BlitSurface(const_cast<SDL_Surface*>(src), nullptr, target, &at);
    SDL_SetClipRect(target, &saved);
}

bool intersects(const SDL_Rect& a, const SDL_Rect& b) {
    return SDL_HasIntersection(&a, &b) == SDL_TRUE;
}

}  // namespace forest::draw
