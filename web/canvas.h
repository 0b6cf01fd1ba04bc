#pragma once
#include "paint/primitives.h"

namespace forest::web {

// The painter's primitives on the page's 2D canvas, in board pixels: the page scales them to
// the device's pixels and keeps the caches (captions rendered once per font, colour and
// scale; pictures decoded once). Each canvas element of the page is a surface of its own:
// 0 the board's, 1 the data counter's.
class WebCanvas final : public paint::Canvas {
  public:
    WebCanvas() = default;
    WebCanvas(int surface, paint::Size size) : surface_(surface), size_(size) {}
    paint::Size size() const override { return size_; }
    void beginClip(const paint::Rect& r) override;
    void endClip() override;
    void fill(const paint::Rect& r, Colour c) override;
    void lamp(const paint::Rect& r, Colour fill, Colour border, int borderPixels) override;
    paint::Size backgroundSize(int k) override;
    void background(int k, const paint::Rect& picture, const paint::Rect& part) override;
    void sprite(int slot, PictureId picture, const paint::Rect& r, bool smooth) override;
    void setFont(int slot, const FontSpec& font, int pixels) override;
    int textWidth(int slot, std::string_view caption, Colour c) override;
    int inkBelowBaseline(int slot, std::string_view caption, Colour c) override;
    void text(int slot, std::string_view caption, Colour c, int x, int baseline,
              const paint::Rect& clip) override;
    void textHalo(int slot, std::string_view caption, Colour c, int radius, Colour haloColour,
                  int x, int baseline, const paint::Rect& clip) override;

  private:
    // Points the script's drawing at this canvas's surface.
    void use() const;

    int surface_ = 0;
    paint::Size size_{ClientWidthPixels, ClientHeightPixels};
};

}  // namespace forest::web
