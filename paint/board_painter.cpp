#include "paint/board_painter.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace forest::paint {

namespace {

const ElementSpec& specOf(int slot) {
    return ElementTable[static_cast<std::size_t>(slot)];
}

// A line of the given width just inside r.
void frame(Canvas& canvas, const Rect& r, Colour c, int width) {
    if (r.empty()) return;
    canvas.fill({r.x, r.y, r.w, width}, c);
    canvas.fill({r.x, r.y + r.h - width, r.w, width}, c);
    canvas.fill({r.x, r.y, width, r.h}, c);
    canvas.fill({r.x + r.w - width, r.y, width, r.h}, c);
}

// Every other dot of a line just inside r, as a keyboard focus mark; dots are width square.
void dottedFrame(Canvas& canvas, const Rect& r, Colour c, int width) {
    if (r.empty()) return;
    const int d = width;
    for (int x = r.x; x <= r.x + r.w - d; x += 2 * d) {
        canvas.fill({x, r.y, d, d}, c);
        canvas.fill({x, r.y + r.h - d, d, d}, c);
    }
    for (int y = r.y; y <= r.y + r.h - d; y += 2 * d) {
        canvas.fill({r.x, y, d, d}, c);
        canvas.fill({r.x + r.w - d, y, d, d}, c);
    }
}

void bevel(Canvas& canvas, const Rect& r, Colour topLeft, Colour bottomRight, int u) {
    if (r.empty()) return;
    canvas.fill({r.x, r.y, r.w, u}, topLeft);
    canvas.fill({r.x, r.y, u, r.h}, topLeft);
    canvas.fill({r.x, r.y + r.h - u, r.w, u}, bottomRight);
    canvas.fill({r.x + r.w - u, r.y, u, r.h}, bottomRight);
}

// Labels at or below this pixel height get a halo in legible mode.
constexpr int SmallText = 21;

// A halo that stands out from the text's own colour: light under dark text, dark under light.
Colour haloFor(Colour text) {
    const int luma = 299 * colour::red(text) + 587 * colour::green(text) + 114 * colour::blue(text);
    return luma < 128 * 1000 ? colour::White : colour::Black;
}

}  // namespace

bool Look::operator==(const Look& o) const {
    // Hidden is hidden, whatever a hidden element holds.
    if (!shown && !o.shown) return true;
    return shown == o.shown && rect == o.rect && caption == o.caption && fore == o.fore &&
           back == o.back && fill == o.fill && enabled == o.enabled && button == o.button &&
           halo == o.halo;
}

BoardPainter::BoardPainter() {
    lastShift_.fill(std::numeric_limits<Millis>::min() / 2);
}

void BoardPainter::openFonts(Canvas& canvas) {
    // Once per scale, when first needed: a game opened at zoom 2 never opens the 1× sizes.
    if (fontsOpen_) return;
    fontsOpen_ = true;
    for (int s = 0; s < ElementCount; ++s) {
        const ElementSpec& e = specOf(s);
        if ((e.kind != Kind::Label && e.kind != Kind::Button) || e.font.pixels <= 0) continue;
        // Text is set at the scaled size itself: as sharp as any, never enlarged pixels.
        const int px = view_.pixels(e.font.pixels);
        canvas.setFont(s, e.font, px);
        if (e.kind == Kind::Label && e.autoSize) {
            // Auto-size from the font we really have; Left and Top stay. The line box is one
            // em, grown by descenders that reach below it ("g" of "Spring").
            const int width = canvas.textWidth(s, e.caption, e.fore);
            const int below = canvas.inkBelowBaseline(s, e.caption, e.fore);
            autoSize_[static_cast<std::size_t>(s)] = {width, std::max(px, emAscent(px) + below)};
        }
    }
    canvas.setFont(Signs::Slot, Signs::Font, view_.pixels(Signs::Font.pixels));
}

void BoardPainter::setView(const View& view) {
    if (view == view_) return;
    const bool newScale = view.scale != view_.scale;
    view_ = view;
    full_ = true;
    // Captions, sprites and the background are all made anew at the new size.
    if (newScale) {
        fontsOpen_ = false;
        counter_.forgetFonts();
        mark_.forgetFont();
    }
}

void BoardPainter::setLegible(bool on) {
    if (on == legible_) return;
    legible_ = on;
    counter_.setLegible(on);
    // The haloed labels' looks change: a rare key press, so the next frame is painted whole.
    full_ = true;
}

bool BoardPainter::haloed(int slot) const {
    // The small texts that sit straight on the pictures: not those on a face of their own.
    const ElementSpec& e = specOf(slot);
    return legible_ && e.kind == Kind::Label && !e.opaque && e.font.pixels > 0 &&
           e.font.pixels <= SmallText;
}

Rect BoardPainter::reach(const Look& look) const {
    int r = 0;
    if (look.halo) r = view_.line();
    if (look.button.focused) r = FocusRing * view_.line();
    if (r == 0) return look.rect;
    return {look.rect.x - r, look.rect.y - r, look.rect.w + 2 * r, look.rect.h + 2 * r};
}

std::optional<Millis> BoardPainter::nextHeldChange() const {
    std::optional<Millis> next;
    if (view_.panel > 0) next = counter_.nextHeldChange();
    if (!calm_ || held_.none()) return next;
    for (int s = 0; s < ElementCount; ++s) {
        if (!held_.test(static_cast<std::size_t>(s))) continue;
        const Millis at = lastShift_[static_cast<std::size_t>(s)] + CalmGap;
        if (!next || at < *next) next = at;
    }
    return next;
}

Look BoardPainter::limited(Look now, int slot, Millis at) {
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

Rect BoardPainter::rect(const GameForm& form, int slot) const {
    const ElementSpec& e = specOf(slot);
    const Ref r{e.group, e.index};
    const int left = pixelsFromTwips(form.left(r)), top = pixelsFromTwips(e.top);
    Rect out = view_.rect({left, top, pixelsFromTwips(form.width(r)), pixelsFromTwips(e.height)});
    if (e.kind == Kind::Label && e.autoSize) {
        out.w = autoSize_[static_cast<std::size_t>(slot)].w;
        out.h = autoSize_[static_cast<std::size_t>(slot)].h;
    }
    return out;
}

Look BoardPainter::lookOf(const GameForm& form, const Buttons& buttons, int slot) const {
    const ElementSpec& e = specOf(slot);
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

std::vector<Rect> BoardPainter::paint(GameForm& form, const Buttons& buttons, Canvas& canvas) {
    if (!fontsOpen_) canvas.forgetScaled();
    openFonts(canvas);
    std::vector<Rect> damage;
    const Millis at = form.now();
    const Size size = canvas.size();
    const bool newSize = size != lastSize_;
    const bool newBackground = form.backgroundChanged() && form.background() != drawnBackground_;
    if (full_ || newSize || newBackground) {
        for (int s = 0; s < ElementCount; ++s)
            drawn_[static_cast<std::size_t>(s)] = limited(lookOf(form, buttons, s), s, at);
        drawnBackground_ = form.background();
        damage.push_back({0, 0, size.w, size.h});
    } else {
        const auto& changed = form.changedSlots();
        const auto held = held_;
        for (int s = 0; s < ElementCount; ++s) {
            const auto i = static_cast<std::size_t>(s);
            // Buttons also change with focus and presses, which the form does not see.
            if (!changed.test(i) && !held.test(i) && specOf(s).kind != Kind::Button) continue;
            Look now = limited(lookOf(form, buttons, s), s, at);
            Look& was = drawn_[i];
            if (now == was) continue;
            if (was.shown) damage.push_back(reach(was));
            if (now.shown) damage.push_back(reach(now));
            was = std::move(now);
        }
    }
    if (view_.panel > 0 && counter_.due(at)) damage.push_back(view_.panelRect());
    if (full_ || newSize || signs_.shown() != drawnSign_) {
        if (!drawnSign_.empty()) damage.push_back(signRect_);
        drawnSign_ = signs_.shown();
        if (!drawnSign_.empty()) {
            signRect_ = placeSign(canvas, drawnSign_);
            damage.push_back(signRect_);
        }
    }
    if (std::exchange(markChanged_, false)) damage.push_back(mark_.rect(view_));
    const Rect bounds{0, 0, size.w, size.h};
    for (Rect& r : damage) r = intersection(r, bounds);
    mergeDamage(damage);
    for (const Rect& area : damage) paintArea(canvas, area, at);

    form.clearChanges();
    full_ = false;
    lastSize_ = size;
    return damage;
}

void BoardPainter::paintArea(Canvas& canvas, const Rect& area, Millis at) {
    canvas.beginClip(area);
    paintBackground(canvas, area);
    // Fullscreen: nothing of the board is drawn outside it.
    Rect inBoard = area;
    if (view_.letterbox) inBoard = intersection(area, view_.board());
    // Nothing of the board is drawn under the panel, which covers it.
    if (const Rect panel = view_.panelRect(); !panel.empty())
        inBoard = intersection(inBoard, {0, 0, panel.x, panel.y + panel.h});
    if (!inBoard.empty()) {
        canvas.beginClip(inBoard);
        for (int s = 0; s < ElementCount; ++s) {
            const Look& l = drawn_[static_cast<std::size_t>(s)];
            if (!l.shown || !intersects(reach(l), inBoard)) continue;
            const ElementSpec& e = specOf(s);
            switch (e.kind) {
                case Kind::Label:
                    paintLabel(canvas, s, l);
                    break;
                case Kind::Picture:
                    // At the board's own size sprites keep their hard pixels; enlarged, they
                    // are scaled smoothly.
                    canvas.sprite(s, e.picture, l.rect, view_.scale != 1);
                    break;
                case Kind::Lamp:
                    canvas.lamp(l.rect, l.fill, e.border, view_.pixels(e.borderPixels));
                    break;
                case Kind::Button:
                    paintButton(canvas, s, l);
                    break;
                case Kind::Register:
                    break;
            }
        }
        if (mark_.shown() && intersects(mark_.rect(view_), inBoard)) mark_.paint(canvas, view_);
        if (!drawnSign_.empty() && intersects(signRect_, inBoard)) paintSign(canvas);
        canvas.endClip();
    }
    // The panel beside the board goes over whatever reaches into it.
    if (const Rect panel = intersection(area, view_.panelRect()); !panel.empty()) {
        canvas.fill(panel, colour::Black);
        counter_.paint(canvas, view_.panelView(), panel, at);
    }
    canvas.endClip();
}

void BoardPainter::paintBackground(Canvas& canvas, const Rect& area) {
    Rect paintable = area;
    if (view_.letterbox) {
        const Rect board = view_.board();
        if (area != board) canvas.fill(area, colour::Black);
        paintable = intersection(area, board);
        if (paintable.empty()) return;
    }
    const Size natural = canvas.backgroundSize(drawnBackground_);
    const View at{view_.scale, {0, 0}, false};
    const Rect picture{view_.origin.x, view_.origin.y, at.x(natural.w), at.y(natural.h)};
    const Rect covered = intersection(paintable, picture);
    // Beyond the picture, only in a window widened past it, the face colour shows.
    if (covered != paintable) canvas.fill(paintable, colour::Face);
    if (!covered.empty()) canvas.background(drawnBackground_, picture, covered);
}

void BoardPainter::paintLabel(Canvas& canvas, int slot, const Look& look) {
    const ElementSpec& e = specOf(slot);
    if (e.opaque) canvas.fill(look.rect, look.back);
    if (e.singleBorder) frame(canvas, look.rect, colour::LabelBorder, view_.line());
    if (look.caption.empty()) return;
    // From the top edge, on one line, clipped to the label.
    const int width = canvas.textWidth(slot, look.caption, look.fore);
    const int x = e.align == Align::Left ? look.rect.x : look.rect.x + (look.rect.w - width) / 2;
    const int baseline = look.rect.y + emAscent(view_.pixels(e.font.pixels));
    if (look.halo) {
        canvas.textHalo(slot, look.caption, look.fore, view_.line(), haloFor(look.fore), x,
                        baseline, reach(look));
    }
    canvas.text(slot, look.caption, look.fore, x, baseline, look.rect);
}

namespace {
constexpr Colour SignFace = 0x202020;
constexpr Colour SignText = colour::White;
constexpr int SignPadding = 10, SignHeight = 28;
}  // namespace

Rect BoardPainter::placeSign(Canvas& canvas, const std::string& text) const {
    const int pad = view_.pixels(SignPadding);
    const int width = canvas.textWidth(Signs::Slot, text, SignText) + 2 * pad;
    const int w = std::min(width, view_.pixels(Signs::MaxWidth));
    const int top = view_.y(Signs::Anchor.y);
    return {view_.x(Signs::Anchor.x) - w / 2, top, w, view_.y(Signs::Anchor.y + SignHeight) - top};
}

void BoardPainter::paintSign(Canvas& canvas) {
    const Rect& r = signRect_;
    const int u = view_.line();
    canvas.fill(r, SignFace);
    // Legible: a frame twice as thick and a halo under the words, as the small texts get.
    frame(canvas, r, colour::White, legible_ ? 2 * u : u);
    const int px = view_.pixels(Signs::Font.pixels);
    const int x = r.x + (r.w - canvas.textWidth(Signs::Slot, drawnSign_, SignText)) / 2;
    const int baseline = r.y + (r.h - px) / 2 + emAscent(px);
    const Rect inner = inset(r, 2 * u);
    if (legible_) {
        canvas.textHalo(Signs::Slot, drawnSign_, SignText, u, colour::Black, x, baseline, inner);
    }
    canvas.text(Signs::Slot, drawnSign_, SignText, x, baseline, inner);
}

void BoardPainter::paintButton(Canvas& canvas, int slot, const Look& look) {
    const ElementSpec& e = specOf(slot);
    const Rect& r = look.rect;
    const int u = view_.line();  // one pixel of the board
    canvas.fill(r, look.back);
    const bool pressed = look.button.pressed;
    if (pressed) {
        frame(canvas, r, colour::ButtonFrame, u);
        frame(canvas, inset(r, u), colour::ButtonShadow, u);
    } else {
        Rect edge = r;
        if (look.button.focused) {
            frame(canvas, r, colour::ButtonFrame, u);
            edge = inset(r, u);
        }
        bevel(canvas, edge, colour::ButtonHighlight, colour::ButtonDarkShadow, u);
        bevel(canvas, inset(edge, u), colour::ButtonLight, colour::ButtonShadow, u);
    }

    const int px = view_.pixels(e.font.pixels);
    const int shift = pressed ? u : 0;
    const int x =
        r.x + (r.w - canvas.textWidth(slot, look.caption, colour::ButtonText)) / 2 + shift;
    const int baseline = r.y + (r.h - px) / 2 + emAscent(px) + shift;
    const Rect inner = inset(r, 2 * u);
    if (look.enabled) {
        canvas.text(slot, look.caption, colour::ButtonText, x, baseline, inner);
    } else {
        // Greyed: an embossed caption, light below right, shadow on top.
        canvas.text(slot, look.caption, colour::ButtonHighlight, x + u, baseline + u, inner);
        canvas.text(slot, look.caption, colour::ButtonShadow, x, baseline, inner);
    }
    if (look.button.focused) {
        dottedFrame(canvas, inset(r, 4 * u), colour::ButtonFrame, u);
        // Around the button a light band inside a dark one, both two pixels wide, then the
        // button's own dark frame: on any photograph one or the other stands out.
        frame(canvas, inset(r, -FocusRing * u), FocusRingDark, FocusRing * u);
        frame(canvas, inset(r, -FocusRing / 2 * u), FocusRingLight, FocusRing / 2 * u);
    }
}

}  // namespace forest::paint
