/*
 * Draws the painter's primitives onto the SDL surface given to setTarget(), which must come before
 * any drawing because the target starts as null. Captions, sprites and the background are prepared
 * once and kept, so a repeated draw is mostly a blit. A slot needs setFont() before its text is
 * measured or drawn. beginClip() and endClip() work as a stack and belong in pairs on the same
 * target.
 */
#include "platform/sdl_canvas.h"

#include "platform/draw.h"
#include "platform/view.h"

namespace forest {

namespace {

// The ten background ids follow one another from Background0, so the distance from it is the
// background's index. An id before it gives a negative k and counts as a sprite.
const SDL_Surface* pictureOf(const Pictures& pictures, PictureId id) {
    const int k = static_cast<int>(id) - static_cast<int>(PictureId::Background0);
    if (k >= 0 && k < 10) return pictures.background(k);
    return pictures.sprite(id);
}

}  // namespace

void SdlCanvas::beginClip(const paint::Rect& r) {
    clips_.push_back(target_->clip_rect);
    const SDL_Rect want = toSdl(r);
    SDL_Rect both;
    // Clips only ever narrow: 0,0,100,100 with 50,50,100,100 inside it leaves 50,50,50,50.
    // Rectangles that do not meet give an empty clip, so nothing is drawn until endClip().
    if (!SDL_IntersectRect(&clips_.back(), &want, &both)) both = {0, 0, 0, 0};
    SDL_SetClipRect(target_, &both);
}

void SdlCanvas::endClip() {
    if (clips_.empty()) return;
    SDL_SetClipRect(target_, &clips_.back());
    clips_.pop_back();
}

void SdlCanvas::fill(const paint::Rect& r, Colour c) {
    draw::fill(target_, toSdl(r), c);
}

void SdlCanvas::lamp(const paint::Rect& r, Colour fillColour, Colour border, int borderPixels) {
    draw::lamp(target_, toSdl(r), fillColour, border, borderPixels);
}

paint::Size SdlCanvas::backgroundSize(int k) {
    const SDL_Surface* bg = pictures_.background(k);
    return bg != nullptr ? paint::Size{bg->w, bg->h} : paint::Size{};
}

void SdlCanvas::background(int k, const paint::Rect& picture, const paint::Rect& part) {
    const SDL_Surface* bg = pictures_.background(k);
    if (bg == nullptr) return;
    if (bg->w != picture.w || bg->h != picture.h) {
        // Only the one on show is kept scaled: a scenery change scales the next one once.
        if (scaledBackgroundOf_ != k || !scaledBackground_ || scaledBackground_->w != picture.w ||
            scaledBackground_->h != picture.h) {
            // Also reached when an earlier scaling left no surface, so that is tried again at the
            // next draw.
            scaledBackground_ = scaleSmooth(bg, picture.w, picture.h);
            scaledBackgroundOf_ = k;
        }
        bg = scaledBackground_.get();
    }
    // The blit wants the part relative to the picture's own corner: a picture at x 10 and a part
    // at x 30 copy from column 20.
    SDL_Rect from{part.x - picture.x, part.y - picture.y, part.w, part.h};
    SDL_Rect to = toSdl(part);
    SDL_BlitSurface(const_cast<SDL_Surface*>(bg), &from, target_, &to);
}

void SdlCanvas::sprite(int slot, PictureId picture, const paint::Rect& r, bool smooth) {
    // The slot remembers size and smoothing but not the picture, so a slot has to keep to one
    // picture until forgetScaled().
    Scaled& sc = scaled_[static_cast<std::size_t>(slot)];
    // Scaled once to the element's size; a new size scales anew.
    if (sc.w != r.w || sc.h != r.h || sc.smooth != smooth) {
        const SDL_Surface* src = pictureOf(pictures_, picture);
        sc.surface = smooth ? scaleSmooth(src, r.w, r.h) : scaleNearest(src, r.w, r.h);
        sc.w = r.w;
        sc.h = r.h;
        sc.smooth = smooth;
    }
    draw::blitClipped(sc.surface.get(), target_, r.x, r.y, toSdl(r));
}

void SdlCanvas::setFont(int slot, const FontSpec& font, int pixels) {
    font_[static_cast<std::size_t>(slot)] = fonts_.font(font, pixels);
}

const TextCache::Text& SdlCanvas::caption(int slot, std::string_view text, Colour c) {
    return texts_.get(font_[static_cast<std::size_t>(slot)], text, c);
}

int SdlCanvas::textWidth(int slot, std::string_view text, Colour c) {
    return caption(slot, text, c).width;
}

// Searches upwards from the bottom row and stops at the first pixel that is not fully transparent,
// reading alpha from the top byte of each 32-bit pixel. The baseline row itself counts as 1: with
// the baseline at 20 and the lowest ink in row 24 the result is 5.
int SdlCanvas::inkBelowBaseline(int slot, std::string_view text, Colour c) {
    const TextCache::Text& t = caption(slot, text, c);
    const SDL_Surface* s = t.surface.get();
    if (s == nullptr) return 0;
    for (int y = s->h - 1; y >= t.baseline; --y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) != 0) return y - t.baseline + 1;
        }
    }
    return 0;
}

void SdlCanvas::text(int slot, std::string_view text, Colour c, int x, int baseline,
                     const paint::Rect& clip) {
    const TextCache::Text& t = caption(slot, text, c);
    draw::blitClipped(t.surface.get(), target_, x, baseline - t.baseline, toSdl(clip));
}

void SdlCanvas::textHalo(int slot, std::string_view text, Colour c, int radius, Colour haloColour,
                         int x, int baseline, const paint::Rect& clip) {
    const int top = baseline - caption(slot, text, c).baseline;
    const SDL_Surface* halo =
        texts_.halo(font_[static_cast<std::size_t>(slot)], text, c, radius, haloColour);
    // The halo's picture reaches radius pixels further out than the caption's, so it starts that
    // much further left and up: x 100 with radius 2 starts at 98.
    draw::blitClipped(halo, target_, x - radius, top - radius, toSdl(clip));
}

// Empties what was rendered or scaled, so the next draw makes it anew. The fonts chosen by
// setFont() stay.
void SdlCanvas::forgetScaled() {
    texts_ = TextCache();
    for (Scaled& sc : scaled_) sc = Scaled{};
    scaledBackground_.reset();
    scaledBackgroundOf_ = -1;
}

}  // namespace forest
