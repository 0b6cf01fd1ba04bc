/*
 * Holds the machine's speed and paints it as a small label, opening its font on the first paint
 * and again after forgetFont().
 */
#include "paint/speed_mark.h"

#include <string>

namespace forest::paint {

namespace {
constexpr FontSpec Font{"ＭＳ Ｐゴシック", 9, 12, true, false};
constexpr Colour Face = 0x400000;  // dark blue, 0xBBGGRR
constexpr Colour Ink = colour::White;
}  // namespace

bool SpeedMark::set(int speed) {
    if (speed == speed_) return false;
    speed_ = speed;
    return true;
}

void SpeedMark::paint(Canvas& canvas, const View& view) {
    if (!shown()) return;
    if (!fontOpen_) {
        canvas.setFont(Slot, Font, view.pixels(Font.pixels));
        fontOpen_ = true;
    }
    const Rect r = rect(view);
    canvas.fill(r, Face);
    const std::string text = "×" + std::to_string(speed_);
    const int w = canvas.textWidth(Slot, text, Ink);
    const int px = view.pixels(Font.pixels);
    // Centres the em box in the mark, then drops to its baseline: at 1x, 228 + (20 - 12) / 2 + 11
    // = 243.
    canvas.text(Slot, text, Ink, r.x + (r.w - w) / 2, r.y + (r.h - px) / 2 + emAscent(px), r);
}

}  // namespace forest::paint
