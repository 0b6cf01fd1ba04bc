#pragma once
#include <string_view>

#include "board/colour.h"
#include "board/element_table.h"
#include "paint/geometry.h"

namespace forest::paint {

// A slot names what a caption's font or a sprite belongs to: the board's elements, then the
// panels beside the board, then the sign of the player's last action (signs.h), then the
// speed mark (speed_mark.h).
inline constexpr int PanelSlots = 4;
inline constexpr int CanvasSlots = ElementCount + PanelSlots + 2;

// The drawing primitives the board painter needs, in the pixels of what is painted on. Each
// window implements them over its own surface and keeps its own caches (captions rendered
// once, sprites scaled once, backgrounds decoded once). Everything drawn stays inside the
// current clip.
class Canvas {
  public:
    virtual ~Canvas() = default;

    // What is painted on: a new size repaints everything.
    virtual Size size() const = 0;
    // Everything drawn until endClip() stays inside r (and inside any clip around it).
    virtual void beginClip(const Rect& r) = 0;
    virtual void endClip() = 0;

    virtual void fill(const Rect& r, Colour c) = 0;
    // A circle of diameter min(w, h) centred in r: filled, with a border of the given width.
    virtual void lamp(const Rect& r, Colour fill, Colour border, int borderPixels) = 0;

    // Background picture k at its own size, and the part of it under `part` with its
    // top-left corner at picture.x, picture.y and scaled to picture.w × picture.h.
    virtual Size backgroundSize(int k) = 0;
    virtual void background(int k, const Rect& picture, const Rect& part) = 0;
    // The element's picture stretched to r, transparent pixels kept; smooth or by the
    // nearest pixel. The slot names the element, whose picture keeps one size at a time.
    virtual void sprite(int slot, PictureId picture, const Rect& r, bool smooth) = 0;

    // The element's font at a pixel em; captions of the slot are set in it.
    virtual void setFont(int slot, const FontSpec& font, int pixels) = 0;
    // A caption's advance width and its rows of ink below the baseline, as drawn in colour c.
    virtual int textWidth(int slot, std::string_view caption, Colour c) = 0;
    virtual int inkBelowBaseline(int slot, std::string_view caption, Colour c) = 0;
    // A caption with its baseline at y, drawn inside clip.
    virtual void text(int slot, std::string_view caption, Colour c, int x, int baseline,
                      const Rect& clip) = 0;
    // The caption's ink (in colour c) grown by radius pixels all round, in haloColour, to
    // go under the caption drawn at (x, baseline).
    virtual void textHalo(int slot, std::string_view caption, Colour c, int radius,
                          Colour haloColour, int x, int baseline, const Rect& clip) = 0;

    // The scale changed: what was rendered for the old one may go.
    virtual void forgetScaled() {}
};

}  // namespace forest::paint
