#pragma once
#include <array>
#include <string>
#include <vector>

#include "board/game_form.h"
#include "platform/buttons.h"
#include "platform/fonts.h"
#include "platform/pictures.h"
#include "platform/text_cache.h"

namespace forest {

// Draws the board into a 32-bit surface in stacking order, the way a desktop toolkit
// repaints windowless controls: every change of an element's drawn look damages its old
// and new rectangles, and a frame repaints only the damage, everything in it back to front.
class Painter {
  public:
    Painter(const Pictures& pictures, FontBook& fonts);

    // Repaints what changed since the last call (everything on the first call, after
    // invalidateAll() or on a new target) and returns the repainted rectangles, clipped to
    // the target. Takes the form's change marks.
    std::vector<SDL_Rect> paint(GameForm& form, const ButtonPanel& buttons, SDL_Surface* target);
    void invalidateAll() { full_ = true; }

    // Where an element is drawn now, in pixels of the client area.
    SDL_Rect rect(const GameForm& form, int slot) const;

  private:
    // Everything that decides how one element looks on the screen.
    struct Look {
        bool shown = false;
        SDL_Rect rect{};
        std::string caption;
        Colour fore = 0, back = 0, fill = 0;
        bool enabled = true;
        ButtonPanel::Look button;
        bool operator==(const Look& o) const;
    };
    struct Scaled {
        SurfacePtr surface;
        int w = 0, h = 0;
    };

    Look lookOf(const GameForm& form, const ButtonPanel& buttons, int slot) const;
    // Each paints into the target's clip rectangle.
    void paintArea(SDL_Surface* target, const SDL_Rect& area);
    void paintBackground(SDL_Surface* target, const SDL_Rect& area);
    void paintLabel(int slot, const Look& look, SDL_Surface* target);
    void paintPicture(int slot, const Look& look, SDL_Surface* target);
    void paintButton(int slot, const Look& look, SDL_Surface* target);
    void drawCaption(int slot, const Look& look, Colour colour, int x, int baseline,
                     SDL_Surface* target, const SDL_Rect& clip);

    const Pictures& pictures_;
    FontBook& fonts_;
    TextCache texts_;
    std::array<TTF_Font*, ElementCount> font_{};
    std::array<SDL_Point, ElementCount> autoSize_{};
    std::array<Look, ElementCount> drawn_;
    std::array<Scaled, ElementCount> scaled_;
    int drawnBackground_ = -1;
    const SDL_Surface* lastTarget_ = nullptr;
    int lastW_ = 0, lastH_ = 0;
    bool full_ = true;
};

// Merges overlapping rectangles until none overlap; empty ones are dropped.
void mergeDamage(std::vector<SDL_Rect>& rects);

}  // namespace forest
