#include "platform/painter.h"

#include <algorithm>

#include "platform/draw.h"

namespace forest {

namespace {

// Classic three-dimensional edges of a push button, and the label border.
constexpr Colour Highlight = 0xFFFFFF;
constexpr Colour Light = 0xE3E3E3;
constexpr Colour Shadow = 0xA0A0A0;
constexpr Colour DarkShadow = 0x696969;
constexpr Colour Frame = 0x000000;
constexpr Colour LabelBorder = 0x000000;

// Twips to pixels, rounding down also for the negative Lefts of sprites out at the left.
int pixels(int twips) {
    return twips >= 0 ? twips / TwipsPerPixel : -((-twips + TwipsPerPixel - 1) / TwipsPerPixel);
}

SDL_Rect inset(const SDL_Rect& r, int by) {
    return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by};
}

void bevel(SDL_Surface* target, const SDL_Rect& r, Colour topLeft, Colour bottomRight) {
    if (r.w <= 0 || r.h <= 0) return;
    draw::fill(target, {r.x, r.y, r.w, 1}, topLeft);
    draw::fill(target, {r.x, r.y, 1, r.h}, topLeft);
    draw::fill(target, {r.x, r.y + r.h - 1, r.w, 1}, bottomRight);
    draw::fill(target, {r.x + r.w - 1, r.y, 1, r.h}, bottomRight);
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
    return shown == o.shown && SDL_RectEquals(&rect, &o.rect) == SDL_TRUE && caption == o.caption &&
           fore == o.fore && back == o.back && fill == o.fill && enabled == o.enabled &&
           button == o.button;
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
    for (int s = 0; s < ElementCount; ++s) {
        const ElementSpec& e = ElementTable[static_cast<std::size_t>(s)];
        if ((e.kind != Kind::Label && e.kind != Kind::Button) || e.font.pixels <= 0) continue;
        TTF_Font* f = fonts_.font(e.font);
        font_[static_cast<std::size_t>(s)] = f;
        if (e.kind == Kind::Label && e.autoSize) {
            // Auto-size once, from the font we really have; Left and Top stay. The line box
            // is one em, grown by descenders that reach below it ("g" of "Spring").
            const TextCache::Text& t = texts_.get(f, e.caption, e.fore);
            const int below = inkBelowBaseline(t.surface.get(), t.baseline);
            const int h = std::max(e.font.pixels, emAscent(e.font.pixels) + below);
            autoSize_[static_cast<std::size_t>(s)] = {t.width, h};
        }
    }
}

SDL_Rect Painter::rect(const GameForm& form, int slot) const {
    const ElementSpec& e = ElementTable[static_cast<std::size_t>(slot)];
    const Ref r{e.group, e.index};
    SDL_Rect out{pixels(form.left(r)), pixels(e.top), pixels(form.width(r)), pixels(e.height)};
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
    if (!l.shown) return l;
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
    std::vector<SDL_Rect> damage;
    const bool newTarget = target != lastTarget_ || target->w != lastW_ || target->h != lastH_;
    const bool newBackground = form.backgroundChanged() && form.background() != drawnBackground_;
    if (full_ || newTarget || newBackground) {
        for (int s = 0; s < ElementCount; ++s)
            drawn_[static_cast<std::size_t>(s)] = lookOf(form, buttons, s);
        drawnBackground_ = form.background();
        damage.push_back({0, 0, target->w, target->h});
    } else {
        const auto& changed = form.changedSlots();
        for (int s = 0; s < ElementCount; ++s) {
            const ElementSpec& e = ElementTable[static_cast<std::size_t>(s)];
            // Buttons also change with focus and presses, which the form does not see.
            if (!changed.test(static_cast<std::size_t>(s)) && e.kind != Kind::Button) continue;
            Look now = lookOf(form, buttons, s);
            Look& was = drawn_[static_cast<std::size_t>(s)];
            if (now == was) continue;
            if (was.shown) damage.push_back(was.rect);
            if (now.shown) damage.push_back(now.rect);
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
    for (int s = 0; s < ElementCount; ++s) {
        const Look& l = drawn_[static_cast<std::size_t>(s)];
        if (!l.shown || !draw::intersects(l.rect, area)) continue;
        const ElementSpec& e = ElementTable[static_cast<std::size_t>(s)];
        switch (e.kind) {
            case Kind::Label:
                paintLabel(s, l, target);
                break;
            case Kind::Picture:
                paintPicture(s, l, target);
                break;
            case Kind::Lamp:
                draw::lamp(target, l.rect, l.fill, e.border, e.borderPixels);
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

void Painter::paintBackground(SDL_Surface* target, const SDL_Rect& area) {
    const SDL_Surface* bg = pictures_.background(drawnBackground_);
    const SDL_Rect picture{0, 0, bg != nullptr ? bg->w : 0, bg != nullptr ? bg->h : 0};
    SDL_Rect covered;
    const bool any = SDL_IntersectRect(&area, &picture, &covered) == SDL_TRUE;
    // Beyond the picture, only in a window widened past it, the face colour shows.
    if (!any || !SDL_RectEquals(&covered, &area)) draw::fill(target, area, colour::Face);
    if (!any) return;
    SDL_Rect to = covered;
    SDL_BlitSurface(const_cast<SDL_Surface*>(bg), &covered, target, &to);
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
    if (e.singleBorder) draw::frame(target, look.rect, LabelBorder);
    if (look.caption.empty()) return;
    const TextCache::Text& t =
        texts_.get(font_[static_cast<std::size_t>(slot)], look.caption, look.fore);
    // From the top edge, on one line, clipped to the label.
    const int x = e.align == Align::Left ? look.rect.x : look.rect.x + (look.rect.w - t.width) / 2;
    const int baseline = look.rect.y + emAscent(e.font.pixels);
    draw::blitClipped(t.surface.get(), target, x, baseline - t.baseline, look.rect);
}

void Painter::paintPicture(int slot, const Look& look, SDL_Surface* target) {
    const ElementSpec& e = ElementTable[static_cast<std::size_t>(slot)];
    Scaled& sc = scaled_[static_cast<std::size_t>(slot)];
    // Sprites are scaled once to their element's size; a new size scales anew.
    if (sc.w != look.rect.w || sc.h != look.rect.h) {
        sc.surface = scaleNearest(pictureOf(pictures_, e.picture), look.rect.w, look.rect.h);
        sc.w = look.rect.w;
        sc.h = look.rect.h;
    }
    draw::blitClipped(sc.surface.get(), target, look.rect.x, look.rect.y, look.rect);
}

void Painter::paintButton(int slot, const Look& look, SDL_Surface* target) {
    const ElementSpec& e = ElementTable[static_cast<std::size_t>(slot)];
    const SDL_Rect& r = look.rect;
    draw::fill(target, r, look.back);
    const bool pressed = look.button.pressed;
    if (pressed) {
        draw::frame(target, r, Frame);
        draw::frame(target, inset(r, 1), Shadow);
    } else {
        SDL_Rect edge = r;
        if (look.button.focused) {
            draw::frame(target, r, Frame);
            edge = inset(r, 1);
        }
        bevel(target, edge, Highlight, DarkShadow);
        bevel(target, inset(edge, 1), Light, Shadow);
    }

    const TextCache::Text& probe =
        texts_.get(font_[static_cast<std::size_t>(slot)], look.caption, colour::ButtonText);
    const int shift = pressed ? 1 : 0;
    const int x = r.x + (r.w - probe.width) / 2 + shift;
    const int baseline = r.y + (r.h - e.font.pixels) / 2 + emAscent(e.font.pixels) + shift;
    const SDL_Rect inner = inset(r, 2);
    if (look.enabled) {
        drawCaption(slot, look, colour::ButtonText, x, baseline, target, inner);
    } else {
        // Greyed: an embossed caption, light below right, shadow on top.
        drawCaption(slot, look, Highlight, x + 1, baseline + 1, target, inner);
        drawCaption(slot, look, Shadow, x, baseline, target, inner);
    }
    if (look.button.focused) draw::dottedFrame(target, inset(r, 4), Frame);
}

}  // namespace forest
