#include "web/canvas.h"

#include <emscripten.h>

#include <string>

// The page's script (page.js) holds the canvas and does the drawing; these forward to it.
// Colours go over as 0xRRGGBB.

namespace {

int rgb(forest::Colour c) {
    return (forest::colour::red(c) << 16) | (forest::colour::green(c) << 8) |
           forest::colour::blue(c);
}

// clang-format off
EM_JS(void, jsBeginClip, (int x, int y, int w, int h), { ForestPage.beginClip(x, y, w, h); });
EM_JS(void, jsEndClip, (), { ForestPage.endClip(); });
EM_JS(void, jsBackground, (int k, int x, int y, int w, int h), { ForestPage.background(k, x, y, w, h); });
EM_JS(void, jsFill, (int x, int y, int w, int h, int c), { ForestPage.fill(x, y, w, h, c); });
EM_JS(void, jsDottedFrame, (int x, int y, int w, int h, int c), { ForestPage.dottedFrame(x, y, w, h, c); });
EM_JS(void, jsLamp, (int x, int y, int w, int h, int f, int b, int bw), { ForestPage.lamp(x, y, w, h, f, b, bw); });
EM_JS(void, jsSprite, (int id, int x, int y, int w, int h), { ForestPage.sprite(id, x, y, w, h); });
EM_JS(void, jsDefineFont, (int slot, const char* family, int px, int bold, int italic), {
    ForestPage.defineFont(slot, UTF8ToString(family), px, bold != 0, italic != 0);
});
EM_JS(void, jsText, (int slot, const char* s, int c, int x, int y), { ForestPage.text(slot, UTF8ToString(s), c, x, y); });
EM_JS(int, jsTextWidth, (int slot, const char* s), { return ForestPage.textWidth(slot, UTF8ToString(s)); });
EM_JS(int, jsInkBelow, (int slot, const char* s), { return ForestPage.inkBelow(slot, UTF8ToString(s)); });
// clang-format on

}  // namespace

namespace forest::web::canvas {

void beginClip(const Rect& r) {
    jsBeginClip(r.x, r.y, r.w, r.h);
}

void endClip() {
    jsEndClip();
}

void background(int k, const Rect& r) {
    jsBackground(k, r.x, r.y, r.w, r.h);
}

void fill(const Rect& r, Colour c) {
    if (!r.empty()) jsFill(r.x, r.y, r.w, r.h, rgb(c));
}

void frame(const Rect& r, Colour c) {
    if (r.empty()) return;
    fill({r.x, r.y, r.w, 1}, c);
    fill({r.x, r.y + r.h - 1, r.w, 1}, c);
    fill({r.x, r.y, 1, r.h}, c);
    fill({r.x + r.w - 1, r.y, 1, r.h}, c);
}

void dottedFrame(const Rect& r, Colour c) {
    if (!r.empty()) jsDottedFrame(r.x, r.y, r.w, r.h, rgb(c));
}

void lamp(const Rect& r, Colour fillColour, Colour border, int borderPixels) {
    if (!r.empty()) jsLamp(r.x, r.y, r.w, r.h, rgb(fillColour), rgb(border), borderPixels);
}

void sprite(int picture, const Rect& r) {
    if (!r.empty()) jsSprite(picture, r.x, r.y, r.w, r.h);
}

void defineFont(int slot, std::string_view family, int pixels, bool bold, bool italic) {
    jsDefineFont(slot, std::string(family).c_str(), pixels, bold ? 1 : 0, italic ? 1 : 0);
}

void text(int slot, std::string_view caption, Colour c, int x, int baseline) {
    if (!caption.empty()) jsText(slot, std::string(caption).c_str(), rgb(c), x, baseline);
}

int textWidth(int slot, std::string_view caption) {
    return caption.empty() ? 0 : jsTextWidth(slot, std::string(caption).c_str());
}

int inkBelowBaseline(int slot, std::string_view caption) {
    return caption.empty() ? 0 : jsInkBelow(slot, std::string(caption).c_str());
}

}  // namespace forest::web::canvas
