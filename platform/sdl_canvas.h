#pragma once
#include <array>
#include <vector>

#include "paint/primitives.h"
#include "platform/fonts.h"
#include "platform/pictures.h"
#include "platform/text_cache.h"

namespace forest {

// The painter's primitives over a 32-bit SDL surface, with the desktop's caches: captions
// rendered once per font and colour, each element's sprite scaled once to its size, the
// background on show scaled once to the view.
class SdlCanvas final : public paint::Canvas {
  public:
    SdlCanvas(const Pictures& pictures, FontBook& fonts) : pictures_(pictures), fonts_(fonts) {}

    void setTarget(SDL_Surface* target) { target_ = target; }

    paint::Size size() const override { return {target_->w, target_->h}; }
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
    void forgetScaled() override;

  private:
    struct Scaled {
        SurfacePtr surface;
        int w = 0, h = 0;
        bool smooth = false;
    };
    const TextCache::Text& caption(int slot, std::string_view caption, Colour c);

    const Pictures& pictures_;
    FontBook& fonts_;
    SDL_Surface* target_ = nullptr;
    std::vector<SDL_Rect> clips_;  // the clip rectangles that beginClip() replaced
    TextCache texts_;
    std::array<TTF_Font*, paint::CanvasSlots> font_{};
    std::array<Scaled, paint::CanvasSlots> scaled_;
    SurfacePtr scaledBackground_;  // the background on show at the view's scale, unless 1
    int scaledBackgroundOf_ = -1;
};

}  // namespace forest
