/*
 * Turns the form's state into canvas calls, redrawing only what differs from the last frame.
 * paint() takes a snapshot (a Look) of each slot that may have changed, compares it with the one
 * kept from the previous frame and collects the rectangles to redraw. paintArea() then draws from
 * the kept snapshots, not from the form, so they must be up to date before it runs. One slot
 * number indexes the element table, the kept arrays and the canvas fonts, and ascending slots are
 * the stacking order.
 */
#include "web/painter.h"

#include <algorithm>

#include "web/canvas.h"
#include "web/faces.h"

namespace forest::web {

namespace {

// The size can drop below zero: a width of 6 inset by 4 becomes -2.
Rect inset(const Rect& r, int by) {
    return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by};
}

// Bottom and right are drawn last, so they own the top-right and bottom-left corner pixels.
void bevel(const Rect& r, Colour topLeft, Colour bottomRight) {
    if (r.empty()) return;
    canvas::fill({r.x, r.y, r.w, 1}, topLeft);
    canvas::fill({r.x, r.y, 1, r.h}, topLeft);
    canvas::fill({r.x, r.y + r.h - 1, r.w, 1}, bottomRight);
    canvas::fill({r.x + r.w - 1, r.y, 1, r.h}, bottomRight);
}

const ElementSpec& specOf(int slot) {
    return ElementTable[static_cast<std::size_t>(slot)];
}

}  // namespace

Painter::Painter() {
    for (int s = 0; s < ElementCount; ++s) {
        const ElementSpec& e = specOf(s);
        if ((e.kind != Kind::Label && e.kind != Kind::Button) || e.font.pixels <= 0) continue;
        canvas::defineFont(s, webFamily(e.font.face), e.font.pixels, e.font.bold, e.font.italic);
        hasFont_[static_cast<std::size_t>(s)] = true;
        if (e.kind == Kind::Label && e.autoSize) {
            // Auto-size once, from the font the page has; Left and Top stay. The line box is
            // one em, grown by descenders that reach below it.
            const int below = canvas::inkBelowBaseline(s, e.caption);
            const int h = std::max(e.font.pixels, emAscent(e.font.pixels) + below);
            // Measured from the table's caption: one the form sets later is drawn in this same
            // box.
            autoSize_[static_cast<std::size_t>(s)] = {0, 0, canvas::textWidth(s, e.caption), h};
        }
    }
}

Rect Painter::rect(const GameForm& form, int slot) const {
    const ElementSpec& e = specOf(slot);
    const Ref r{e.group, e.index};
    // Left and width come from the form and can change during play; top and height are fixed by
    // the table.
    Rect out{pixelsFromTwips(form.left(r)), pixelsFromTwips(e.top), pixelsFromTwips(form.width(r)),
             pixelsFromTwips(e.height)};
    if (e.kind == Kind::Label && e.autoSize) {
        out.w = autoSize_[static_cast<std::size_t>(slot)].w;
        out.h = autoSize_[static_cast<std::size_t>(slot)].h;
    }
    return out;
}

Painter::Look Painter::lookOf(const GameForm& form, const Buttons& buttons, int slot) const {
    const ElementSpec& e = specOf(slot);
    const Ref r{e.group, e.index};
    Look l;
    if (e.kind == Kind::Register) return l;
    l.shown = e.kind == Kind::Button || form.visible(r);
    // A hidden element yields the default Look, so changes to its caption or colours compare equal
    // and cause no repaint until it is shown.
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

std::vector<Rect> Painter::paint(GameForm& form, const Buttons& buttons) {
    std::vector<Rect> damage;
    // Setting the background that is already drawn does not force a full repaint.
    const bool newBackground = form.backgroundChanged() && form.background() != drawnBackground_;
    if (full_ || newBackground) {
        for (int s = 0; s < ElementCount; ++s)
            drawn_[static_cast<std::size_t>(s)] = lookOf(form, buttons, s);
        drawnBackground_ = form.background();
        damage.push_back({0, 0, ClientWidthPixels, ClientHeightPixels});
    } else {
        const auto& changed = form.changedSlots();
        for (int s = 0; s < ElementCount; ++s) {
            // Buttons also change with focus and presses, which the form does not see.
            if (!changed.test(static_cast<std::size_t>(s)) && specOf(s).kind != Kind::Button)
                continue;
            Look now = lookOf(form, buttons, s);
            Look& was = drawn_[static_cast<std::size_t>(s)];
            if (now == was) continue;
            // An element that appears has no old rectangle to redraw, and one that vanishes has no
            // new one.
            if (was.shown) damage.push_back(was.rect);
            if (now.shown) damage.push_back(now.rect);
            was = std::move(now);
        }
    }
    const Rect bounds{0, 0, ClientWidthPixels, ClientHeightPixels};
    // Cuts off what hangs over the board's edge: x -4 with width 10 becomes x 0 with width 6.
    for (Rect& r : damage) r = intersection(r, bounds);
    mergeDamage(damage);
    for (const Rect& area : damage) paintArea(area);
    // Must follow the loop above, which reads these marks; cleared sooner, changes would be lost.
    form.clearChanges();
    full_ = false;
    return damage;
}

void Painter::paintArea(const Rect& area) {
    // Elements that only partly overlap the area are still drawn whole; the clip keeps them from
    // covering their neighbours outside it.
    canvas::beginClip(area);
    canvas::background(drawnBackground_, area);
    for (int s = 0; s < ElementCount; ++s) {
        const Look& l = drawn_[static_cast<std::size_t>(s)];
        if (!l.shown || !intersects(l.rect, area)) continue;
        const ElementSpec& e = specOf(s);
        switch (e.kind) {
            case Kind::Label:
                paintLabel(s, l);
                break;
            case Kind::Picture:
                canvas::sprite(static_cast<int>(e.picture), l.rect);
                break;
            case Kind::Lamp:
                canvas::lamp(l.rect, l.fill, e.border, e.borderPixels);
                break;
            case Kind::Button:
                paintButton(s, l);
                break;
            case Kind::Register:
                break;
        }
    }
    canvas::endClip();
}

void Painter::paintLabel(int slot, const Look& look) {
    const ElementSpec& e = specOf(slot);
    if (e.opaque) canvas::fill(look.rect, look.back);
    if (e.singleBorder) canvas::frame(look.rect, colour::LabelBorder);
    // Fill and border come first, so a label without text or font still shows its box.
    if (look.caption.empty() || !hasFont_[static_cast<std::size_t>(slot)]) return;
    // From the top edge, on one line, clipped to the label.
    const int x = e.align == Align::Left
                      ? look.rect.x
                      : look.rect.x + (look.rect.w - canvas::textWidth(slot, look.caption)) / 2;
    // A centred caption wider than its label starts left of it (120 in 100 starts 10 outside), so
    // the clip trims both ends.
    canvas::beginClip(look.rect);
    canvas::text(slot, look.caption, look.fore, x, look.rect.y + emAscent(e.font.pixels));
    canvas::endClip();
}

void Painter::paintButton(int slot, const Look& look) {
    const ElementSpec& e = specOf(slot);
    const Rect& r = look.rect;
    canvas::fill(r, look.back);
    const bool pressed = look.button.pressed;
    if (pressed) {
        canvas::frame(r, colour::ButtonFrame);
        canvas::frame(inset(r, 1), colour::ButtonShadow);
    } else {
        Rect edge = r;
        if (look.button.focused) {
            canvas::frame(r, colour::ButtonFrame);
            // The focus frame takes the outermost pixel, so both bevel rings move in by one.
            edge = inset(r, 1);
        }
        bevel(edge, colour::ButtonHighlight, colour::ButtonDarkShadow);
        bevel(inset(edge, 1), colour::ButtonLight, colour::ButtonShadow);
    }
    // A pressed button's caption moves one pixel right and down with it.
    const int shift = pressed ? 1 : 0;
    const int x = r.x + (r.w - canvas::textWidth(slot, look.caption)) / 2 + shift;
    // Centres the em box, then goes down to the baseline: height 30 and a 16 pixel font leave 7
    // above the box.
    const int baseline = r.y + (r.h - e.font.pixels) / 2 + emAscent(e.font.pixels) + shift;
    canvas::beginClip(inset(r, 2));
    if (look.enabled) {
        canvas::text(slot, look.caption, colour::ButtonText, x, baseline);
    } else {
        // Greyed: an embossed caption, light below right, shadow on top.
        canvas::text(slot, look.caption, colour::ButtonHighlight, x + 1, baseline + 1);
        canvas::text(slot, look.caption, colour::ButtonShadow, x, baseline);
    }
    canvas::endClip();
    // Drawn after the clip ends, over the caption.
    if (look.button.focused) canvas::dottedFrame(inset(r, 4), colour::ButtonFrame);
}

}  // namespace forest::web
