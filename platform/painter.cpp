#include "platform/painter.h"

#include <algorithm>
#include <limits>

#include "platform/draw.h"

namespace forest {

namespace {

SDL_Rect inset(const SDL_Rect& r, int by) {
    return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by};
}

void bevel(SDL_Surface* target, const SDL_Rect& r, Colour topLeft, Colour bottomRight, int u) {
    if (r.w <= 0 || r.h <= 0) return;
    draw::fill(target, {r.x, r.y, r.w, u}, topLeft);
    draw::fill(target, {r.x, r.y, u, r.h}, topLeft);
    draw::fill(target, {r.x, r.y + r.h - u, r.w, u}, bottomRight);
    draw::fill(target, {r.x + r.w - u, r.y, u, r.h}, bottomRight);
}

// Labels at or below this pixel height get a halo in legible mode.
constexpr int SmallText = 21;

// A halo that stands out from the text's own colour: light under dark text, dark under light.
Colour haloFor(Colour text) {
    const int luma = 299 * colour::red(text) + 587 * colour::green(text) + 114 * colour::blue(text);
    return luma < 128 * 1000 ? colour::White : colour::Black;
}

// Rows of ink below the baseline of a rendered caption.
int inkBelowBaseline(const SDL_Surface* text, int baseline) {
    if (text == nullptr) return 0;
    for (int y = text->h - 1; y >= baseline; --y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(text->pixels) +
                                                          y * text->pitch);
        for (int x = 0; x < text->w; ++x) {
            if ((row[x] >> 24) != 0) return y - baseline + 1;
        }
    }
    return 0;
}

const SDL_Surface* pictureOf(const Pictures& pictures, PictureId id) {
    const int k = static_cast<int>(id) - static_cast<int>(PictureId::Background0);
    if (k >= 0 && k < 10) return pictures.background(k);
    return pictures.sprite(id);
}

}  // namespace

bool Painter::Look::operator==(const Look& o) const {
    // Hidden is hidden, whatever a hidden element holds.
    if (!shown && !o.shown) return true;
    return shown == o.shown && SDL_RectEquals(&rect, &o.rect) == SDL_TRUE && caption == o.caption &&
           fore == o.fore && back == o.back && fill == o.fill && enabled == o.enabled &&
           button == o.button && halo == o.halo;
}

void mergeDamage(std::vector<SDL_Rect>& rects) {
    std::vector<SDL_Rect> out;
    for (SDL_Rect r : rects) {
        if (r.w <= 0 || r.h <= 0) continue;
        // Grow r by every rectangle it overlaps until it overlaps none of those left.
        for (bool grew = true; grew;) {
            grew = false;
            for (auto it = out.begin(); it != out.end(); ++it) {
                if (draw::intersects(r, *it)) {
                    SDL_UnionRect(&r, &*it, &r);
                    out.erase(it);
                    grew = true;
                    break;
                }
            }
        }
        out.push_back(r);
    }
    rects = std::move(out);
}

Painter::Painter(const Pictures& pictures, FontBook& fonts) : pictures_(pictures), fonts_(fonts) {
    lastShift_.fill(std::numeric_limits<Millis>::min() / 2);
}

void Painter::openFonts() {
    // Once per scale, when first needed: a game opened at zoom 2 never opens the 1× sizes.
    if (fontsOpen_) return;
    fontsOpen_ = true;
    for (int s = 0; s < ElementCount; ++s) {
        const ElementSpec& e = ElementTable[static_cast<std::size_t>(s)];
        if ((e.kind != Kind::Label && e.kind != Kind::Button) || e.font.pixels <= 0) continue;
        // Text is set at the scaled size itself: as sharp as any, never enlarged pixels.
        const int px = view_.pixels(e.font.pixels);
        TTF_Font* f = fonts_.font(e.font, px);
        font_[static_cast<std::size_t>(s)] = f;
        if (e.kind == Kind::Label && e.autoSize) {
            // Auto-size from the font we really have; Left and Top stay. The line box is one
            // em, grown by descenders that reach below it ("g" of "Spring").
            const TextCache::Text& t = texts_.get(f, e.caption, e.fore);
            const int below = inkBelowBaseline(t.surface.get(), t.baseline);
            const int h = std::max(px, emAscent(px) + below);
            autoSize_[static_cast<std::size_t>(s)] = {t.width, h};
        }
    }
}

void Painter::setView(const View& view) {
    if (view == view_) return;
    const bool newScale = view.scale != view_.scale;
    view_ = view;
    full_ = true;
    if (!newScale) return;
    // Captions, sprites and the background are all made anew at the new size.
    texts_ = TextCache();
    for (Scaled& sc : scaled_) sc = Scaled{};
    scaledBackground_.reset();
    scaledBackgroundOf_ = -1;
    fontsOpen_ = false;
}

void Painter::setLegible(bool on) {
    if (on == legible_) return;
    legible_ = on;
    // The haloed labels' looks change: a rare key press, so the next frame is painted whole.
    full_ = true;
}

bool Painter::haloed(int slot) const {
    // The small texts that sit straight on the pictures: not those on a face of their own.
    const ElementSpec& e = ElementTable[static_cast<std::size_t>(slot)];
    return legible_ && e.kind == Kind::Label && !e.opaque && e.font.pixels > 0 &&
           e.font.pixels <= SmallText;
}

SDL_Rect Painter::reach(const Look& look) const {
    if (!look.halo) return look.rect;
    const int r = view_.line();
    return {look.rect.x - r, look.rect.y - r, look.rect.w + 2 * r, look.rect.h + 2 * r};
}

std::optional<Millis> Painter::nextHeldChange() const {
    if (!calm_ || held_.none()) return std::nullopt;
    std::optional<Millis> next;
    for (int s = 0; s < ElementCount; ++s) {
        if (!held_.test(static_cast<std::size_t>(s))) continue;
        const Millis at = lastShift_[static_cast<std::size_t>(s)] + CalmGap;
        if (!next || at < *next) next = at;
    }
    return next;
}

Painter::Look Painter::limited(Look now, int slot, Millis at) {
    const auto i = static_cast<std::size_t>(slot);
    const Look& was = drawn_[i];
    const bool shift =
        now.shown != was.shown ||
        (now.shown && (now.fore != was.fore || now.back != was.back || now.fill != was.fill));
    held_.reset(i);
    if (!shift) return now;
    if (calm_ && at - lastShift_[i] < CalmGap) {
        // Too soon after the last change: colours and visibility stay as drawn; the
        // newest ones are shown once the gap has passed.
        held_.set(i);
        now.shown = was.shown;
        now.fore = was.fore;
        now.back = was.back;
        now.fill = was.fill;
        return now;
    }
    lastShift_[i] = at;
    return now;
}

SDL_Rect Painter::rect(const GameForm& form, int slot) const {
    const ElementSpec& e = ElementTable[static_cast<std::size_t>(slot)];
    const Ref r{e.group, e.index};
    const int left = pixelsFromTwips(form.left(r)), top = pixelsFromTwips(e.top);
    SDL_Rect out =
        view_.rect({left, top, pixelsFromTwips(form.width(r)), pixelsFromTwips(e.height)});
    if (e.kind == Kind::Label && e.autoSize) {
        out.w = autoSize_[static_cast<std::size_t>(slot)].x;
        out.h = autoSize_[static_cast<std::size_t>(slot)].y;
    }
    return out;
}

Painter::Look Painter::lookOf(const GameForm& form, const ButtonPanel& buttons, int slot) const {
    const ElementSpec& e = ElementTable[static_cast<std::size_t>(slot)];
    const Ref r{e.group, e.index};
    Look l;
    if (e.kind == Kind::Register) return l;
    l.shown = e.kind == Kind::Button || form.visible(r);
    // A hidden element's look is still taken in full: calm mode may keep it on a while.
    l.halo = haloed(slot);
    l.rect = rect(form, slot);
    l.caption = form.caption(r);
    l.fore = form.foreColor(r);
    l.back = form.backColor(r);
    l.fill = form.fillColor(r);
    l.enabled = form.enabled(r);
    if (e.kind == Kind::Button) l.button = buttons.look(e.group);
    return l;
}

std::vector<SDL_Rect> Painter::paint(GameForm& form, const ButtonPanel& buttons,
                                     SDL_Surface* target) {
    openFonts();
    std::vector<SDL_Rect> damage;
    const Millis at = form.now();
    const bool newTarget = target != lastTarget_ || target->w != lastW_ || target->h != lastH_;
    const bool newBackground = form.backgroundChanged() && form.background() != drawnBackground_;
    if (full_ || newTarget || newBackground) {
        for (int s = 0; s < ElementCount; ++s)
            drawn_[static_cast<std::size_t>(s)] = limited(lookOf(form, buttons, s), s, at);
        drawnBackground_ = form.background();
        damage.push_back({0, 0, target->w, target->h});
    } else {
        const auto& changed = form.changedSlots();
        const auto held = held_;
        for (int s = 0; s < ElementCount; ++s) {
            const auto i = static_cast<std::size_t>(s);
            const ElementSpec& e = ElementTable[i];
            // Buttons also change with focus and presses, which the form does not see.
            if (!changed.test(i) && !held.test(i) && e.kind != Kind::Button) continue;
            Look now = limited(lookOf(form, buttons, s), s, at);
            Look& was = drawn_[i];
            if (now == was) continue;
            if (was.shown) damage.push_back(reach(was));
            if (now.shown) damage.push_back(reach(now));
            was = std::move(now);
        }
    }
    const SDL_Rect bounds{0, 0, target->w, target->h};
    for (SDL_Rect& r : damage) {
        if (!SDL_IntersectRect(&r, &bounds, &r)) r = {0, 0, 0, 0};
    }
    mergeDamage(damage);
    for (const SDL_Rect& area : damage) paintArea(target, area);

    form.clearChanges();
    full_ = false;
    lastTarget_ = target;
    lastW_ = target->w;
    lastH_ = target->h;
    return damage;
}

void Painter::paintArea(SDL_Surface* target, const SDL_Rect& area) {
    SDL_SetClipRect(target, &area);
    paintBackground(target, area);
    // Fullscreen: nothing of the board is drawn outside it.
    SDL_Rect inBoard = area;
    if (view_.letterbox) {
        const SDL_Rect board = view_.board();
        if (!SDL_IntersectRect(&area, &board, &inBoard)) {
            SDL_SetClipRect(target, nullptr);
            return;
        }
        SDL_SetClipRect(target, &inBoard);
    }
    for (int s = 0; s < ElementCount; ++s) {
        const Look& l = drawn_[static_cast<std::size_t>(s)];
        if (!l.shown || !draw::intersects(reach(l), inBoard)) continue;
        const ElementSpec& e = ElementTable[static_cast<std::size_t>(s)];
        switch (e.kind) {
            case Kind::Label:
                paintLabel(s, l, target);
                break;
            case Kind::Picture:
                paintPicture(s, l, target);
                break;
            case Kind::Lamp:
                draw::lamp(target, l.rect, l.fill, e.border, view_.pixels(e.borderPixels));
                break;
            case Kind::Button:
                paintButton(s, l, target);
                break;
            case Kind::Register:
                break;
        }
    }
    SDL_SetClipRect(target, nullptr);
}

const SDL_Surface* Painter::backgroundAtScale() {
    const SDL_Surface* bg = pictures_.background(drawnBackground_);
    if (bg == nullptr || view_.scale == 1) return bg;
    // Only the one on show is kept scaled: a scenery change scales the next one once.
    if (scaledBackgroundOf_ != drawnBackground_ || !scaledBackground_) {
        const View at{view_.scale, {0, 0}, false};
        scaledBackground_ = scaleSmooth(bg, at.x(bg->w), at.y(bg->h));
        scaledBackgroundOf_ = drawnBackground_;
    }
    return scaledBackground_.get();
}

void Painter::paintBackground(SDL_Surface* target, const SDL_Rect& area) {
    SDL_Rect paintable = area;
    if (view_.letterbox) {
        const SDL_Rect board = view_.board();
        if (!SDL_RectEquals(&area, &board)) draw::fill(target, area, colour::Black);
        if (!SDL_IntersectRect(&area, &board, &paintable)) return;
    }
    const SDL_Surface* bg = backgroundAtScale();
    const SDL_Rect picture{view_.origin.x, view_.origin.y, bg != nullptr ? bg->w : 0,
                           bg != nullptr ? bg->h : 0};
    SDL_Rect covered;
    const bool any = SDL_IntersectRect(&paintable, &picture, &covered) == SDL_TRUE;
    // Beyond the picture, only in a window widened past it, the face colour shows.
    if (!any || !SDL_RectEquals(&covered, &paintable)) draw::fill(target, paintable, colour::Face);
    if (!any) return;
    SDL_Rect from{covered.x - picture.x, covered.y - picture.y, covered.w, covered.h};
    SDL_Rect to = covered;
    SDL_BlitSurface(const_cast<SDL_Surface*>(bg), &from, target, &to);
}

void Painter::drawCaption(int slot, const Look& look, Colour colour, int x, int baseline,
                          SDL_Surface* target, const SDL_Rect& clip) {
    const TextCache::Text& t =
        texts_.get(font_[static_cast<std::size_t>(slot)], look.caption, colour);
    draw::blitClipped(t.surface.get(), target, x, baseline - t.baseline, clip);
}

void Painter::paintLabel(int slot, const Look& look, SDL_Surface* target) {
    const ElementSpec& e = ElementTable[static_cast<std::size_t>(slot)];
    if (e.opaque) draw::fill(target, look.rect, look.back);
    if (e.singleBorder) draw::frame(target, look.rect, colour::LabelBorder, view_.line());
    if (look.caption.empty()) return;
    TTF_Font* font = font_[static_cast<std::size_t>(slot)];
    const TextCache::Text& t = texts_.get(font, look.caption, look.fore);
    // From the top edge, on one line, clipped to the label.
    const int x = e.align == Align::Left ? look.rect.x : look.rect.x + (look.rect.w - t.width) / 2;
    const int y = look.rect.y + emAscent(view_.pixels(e.font.pixels)) - t.baseline;
    if (look.halo) {
        const int r = view_.line();
        const SDL_Surface* halo = texts_.halo(font, look.caption, look.fore, r, haloFor(look.fore));
        draw::blitClipped(halo, target, x - r, y - r, reach(look));
    }
    draw::blitClipped(t.surface.get(), target, x, y, look.rect);
}

void Painter::paintPicture(int slot, const Look& look, SDL_Surface* target) {
    const ElementSpec& e = ElementTable[static_cast<std::size_t>(slot)];
    Scaled& sc = scaled_[static_cast<std::size_t>(slot)];
    // Sprites are scaled once to their element's size; a new size scales anew. At the
    // board's own size they keep their hard pixels; enlarged, they are scaled smoothly.
    if (sc.w != look.rect.w || sc.h != look.rect.h) {
        const SDL_Surface* src = pictureOf(pictures_, e.picture);
        sc.surface = view_.scale == 1 ? scaleNearest(src, look.rect.w, look.rect.h)
                                      : scaleSmooth(src, look.rect.w, look.rect.h);
        sc.w = look.rect.w;
        sc.h = look.rect.h;
    }
    draw::blitClipped(sc.surface.get(), target, look.rect.x, look.rect.y, look.rect);
}

void Painter::paintButton(int slot, const Look& look, SDL_Surface* target) {
    const ElementSpec& e = ElementTable[static_cast<std::size_t>(slot)];
    const SDL_Rect& r = look.rect;
    const int u = view_.line();  // one pixel of the board
    draw::fill(target, r, look.back);
    const bool pressed = look.button.pressed;
    if (pressed) {
        draw::frame(target, r, colour::ButtonFrame, u);
        draw::frame(target, inset(r, u), colour::ButtonShadow, u);
    } else {
        SDL_Rect edge = r;
        if (look.button.focused) {
            draw::frame(target, r, colour::ButtonFrame, u);
            edge = inset(r, u);
        }
        bevel(target, edge, colour::ButtonHighlight, colour::ButtonDarkShadow, u);
        bevel(target, inset(edge, u), colour::ButtonLight, colour::ButtonShadow, u);
    }

    const TextCache::Text& probe =
        texts_.get(font_[static_cast<std::size_t>(slot)], look.caption, colour::ButtonText);
    const int px = view_.pixels(e.font.pixels);
    const int shift = pressed ? u : 0;
    const int x = r.x + (r.w - probe.width) / 2 + shift;
    const int baseline = r.y + (r.h - px) / 2 + emAscent(px) + shift;
    const SDL_Rect inner = inset(r, 2 * u);
    if (look.enabled) {
        drawCaption(slot, look, colour::ButtonText, x, baseline, target, inner);
    } else {
        // Greyed: an embossed caption, light below right, shadow on top.
        drawCaption(slot, look, colour::ButtonHighlight, x + u, baseline + u, target, inner);
        drawCaption(slot, look, colour::ButtonShadow, x, baseline, target, inner);
    }
    if (look.button.focused) draw::dottedFrame(target, inset(r, 4 * u), colour::ButtonFrame, u);
}

}  // namespace forest
