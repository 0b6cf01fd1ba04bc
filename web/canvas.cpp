/*
 * Turns paint primitives into calls of the page's script, with rectangles spread into integers and
 * captions passed as C strings. The script has one current surface shared by the canvases, so the
 * calls that draw or measure select theirs first. Fonts are set by slot, and later text calls name
 * the slot. Captions and halos are drawn between a beginClip and an endClip of their own.
 */
#include "web/canvas.h"

#include <emscripten.h>

#include <string>

#include "web/faces.h"

// The page's script (page.js) holds the canvas and does the drawing; these forward to it.
// Colours go over as 0xRRGGBB.

namespace {

int rgb(forest::Colour c) {
    // Red 0x12, green 0x34 and blue 0x56 give 0x123456.
    return (forest::colour::red(c) << 16) | (forest::colour::green(c) << 8) |
           forest::colour::blue(c);
}

// clang-format off
EM_JS(void, jsUse, (int surface), { ForestPage.use(surface); });
EM_JS(void, jsBeginClip, (int x, int y, int w, int h), { ForestPage.beginClip(x, y, w, h); });
EM_JS(void, jsEndClip, (), { ForestPage.endClip(); });
EM_JS(int, jsBackgroundSize, (int k), { return ForestPage.backgroundSize(k); });
EM_JS(void, jsBackground, (int k, int px, int py, int pw, int ph, int x, int y, int w, int h), {
    ForestPage.background(k, px, py, pw, ph, x, y, w, h);
});
EM_JS(void, jsFill, (int x, int y, int w, int h, int c), { ForestPage.fill(x, y, w, h, c); });
EM_JS(void, jsLamp, (int x, int y, int w, int h, int f, int b, int bw), { ForestPage.lamp(x, y, w, h, f, b, bw); });
EM_JS(void, jsSprite, (int id, int x, int y, int w, int h, int smooth), { ForestPage.sprite(id, x, y, w, h, smooth != 0); });
// UTF8ToString copies the bytes into a script string during the call, so the C string needs to
// live only until the call returns.
EM_JS(void, jsDefineFont, (int slot, const char* family, int px, int bold, int italic), {
    ForestPage.defineFont(slot, UTF8ToString(family), px, bold != 0, italic != 0);
});
EM_JS(void, jsText, (int slot, const char* s, int c, int x, int y), { ForestPage.text(slot, UTF8ToString(s), c, x, y); });
EM_JS(void, jsTextHalo, (int slot, const char* s, int r, int c, int x, int y), {
    ForestPage.textHalo(slot, UTF8ToString(s), r, c, x, y);
});
EM_JS(int, jsTextWidth, (int slot, const char* s), { return ForestPage.textWidth(slot, UTF8ToString(s)); });
EM_JS(int, jsInkBelow, (int slot, const char* s), { return ForestPage.inkBelow(slot, UTF8ToString(s)); });
// clang-format on

}  // namespace

namespace forest::web {

// The board's surface is the script's own between calls: it goes back to it after painting
// another.
void WebCanvas::use() const {
    if (surface_ != 0) jsUse(surface_);
}

// An empty rectangle is still passed on, unlike in fill, so that the endClip that follows has its
// partner.
void WebCanvas::beginClip(const paint::Rect& r) {
    use();
    jsBeginClip(r.x, r.y, r.w, r.h);
}

void WebCanvas::endClip() {
    use();
    jsEndClip();
}

void WebCanvas::fill(const paint::Rect& r, Colour c) {
    use();
    if (!r.empty()) jsFill(r.x, r.y, r.w, r.h, rgb(c));
}

void WebCanvas::lamp(const paint::Rect& r, Colour fillColour, Colour border, int borderPixels) {
    use();
    if (!r.empty()) jsLamp(r.x, r.y, r.w, r.h, rgb(fillColour), rgb(border), borderPixels);
}

paint::Size WebCanvas::backgroundSize(int k) {
    const int packed = jsBackgroundSize(k);  // width << 16 | height; 0 before it is loaded
    // A picture of 800 by 600 arrives as 52429400: shifting right by 16 gives 800 and the mask
    // gives 600. The height must fit in 16 bits and the width in 15, or the sign bit is reached.
    return {packed >> 16, packed & 0xFFFF};
}

void WebCanvas::background(int k, const paint::Rect& picture, const paint::Rect& part) {
    use();
    jsBackground(k, picture.x, picture.y, picture.w, picture.h, part.x, part.y, part.w, part.h);
}

// The slot is ignored: the script is given the PictureId's number, the same one factsJson lists as
// the picture's id.
void WebCanvas::sprite(int, PictureId picture, const paint::Rect& r, bool smooth) {
    use();
    if (!r.empty()) jsSprite(static_cast<int>(picture), r.x, r.y, r.w, r.h, smooth ? 1 : 0);
}

void WebCanvas::setFont(int slot, const FontSpec& font, int pixels) {
    // webFamily returns a view, so it is copied to get a terminated string; the temporary lasts
    // until the call is over. A face it does not know goes over as an empty family name.
    jsDefineFont(slot, std::string(webFamily(font.face)).c_str(), pixels, font.bold ? 1 : 0,
                 font.italic ? 1 : 0);
}

int WebCanvas::textWidth(int slot, std::string_view caption, Colour) {
    use();
    // An empty caption measures 0 without asking the script. The colour has no part in the
    // measure.
    return caption.empty() ? 0 : jsTextWidth(slot, std::string(caption).c_str());
}

int WebCanvas::inkBelowBaseline(int slot, std::string_view caption, Colour) {
    use();
    return caption.empty() ? 0 : jsInkBelow(slot, std::string(caption).c_str());
}

void WebCanvas::text(int slot, std::string_view caption, Colour c, int x, int baseline,
                     const paint::Rect& clip) {
    // Leaving before beginClip keeps the clips paired. The surface needs no selecting here, as
    // beginClip and endClip both do it.
    if (caption.empty() || clip.empty()) return;
    beginClip(clip);
    jsText(slot, std::string(caption).c_str(), rgb(c), x, baseline);
    endClip();
}

// Only the halo's colour goes over; the caption's own is ignored, so the caption itself takes a
// separate call of text.
void WebCanvas::textHalo(int slot, std::string_view caption, Colour, int radius, Colour haloColour,
                         int x, int baseline, const paint::Rect& clip) {
    if (caption.empty() || clip.empty()) return;
    beginClip(clip);
    jsTextHalo(slot, std::string(caption).c_str(), radius, rgb(haloColour), x, baseline);
    endClip();
}

}  // namespace forest::web
