#pragma once
#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <vector>

#include "board/game_form.h"
#include "platform/buttons.h"
#include "platform/fonts.h"
#include "platform/pictures.h"
#include "platform/text_cache.h"
#include "platform/view.h"

namespace forest {

// Draws the board into a 32-bit surface in stacking order, the way a desktop toolkit
// repaints windowless controls: every change of an element's drawn look damages its old
// and new rectangles, and a frame repaints only the damage, everything in it back to front.
//
// What the player chose about the view is the painter's alone: the scale and place of the
// board, a halo under the small texts (legible), and a limit on how often an element may
// change its colours or visibility (calm). The form is only read.
class Painter {
  public:
    // Everything that decides how one element looks on the screen.
    struct Look {
        bool shown = false;
        SDL_Rect rect{};  // in surface pixels
        std::string caption;
        Colour fore = 0, back = 0, fill = 0;
        bool enabled = true;
        ButtonPanel::Look button;
        bool halo = false;
        bool operator==(const Look& o) const;
    };

    // Calm mode lets an element change its colours or visibility at most once in this many
    // ms: never more than three times in any one second.
    static constexpr Millis CalmGap = 334;

    Painter(const Pictures& pictures, FontBook& fonts);

    // A new view repaints everything on the next frame.
    void setView(const View& view);
    const View& view() const { return view_; }
    void setLegible(bool on);
    bool legible() const { return legible_; }
    void setCalm(bool on) { calm_ = on; }
    bool calm() const { return calm_; }
    // The board time at which a change held back by calm mode may be shown, if one is.
    std::optional<Millis> nextHeldChange() const;
    // What the last frame drew for an element.
    const Look& drawn(int slot) const { return drawn_[static_cast<std::size_t>(slot)]; }

    // Repaints what changed since the last call (everything on the first call, after
    // invalidateAll() or on a new target) and returns the repainted rectangles, clipped to
    // the target. Takes the form's change marks. The form's clock is the time calm mode
    // counts in.
    std::vector<SDL_Rect> paint(GameForm& form, const ButtonPanel& buttons, SDL_Surface* target);
    void invalidateAll() { full_ = true; }

    // Where an element is drawn now, in pixels of the surface (auto-sized labels are sized
    // on the first frame).
    SDL_Rect rect(const GameForm& form, int slot) const;

  private:
    struct Scaled {
        SurfacePtr surface;
        int w = 0, h = 0;
    };

    Look lookOf(const GameForm& form, const ButtonPanel& buttons, int slot) const;
    // The look to draw now: in calm mode an element that changed its colours or visibility
    // too lately keeps them a while longer.
    Look limited(Look now, int slot, Millis at);
    // What an element's drawing may touch: its rectangle, and its halo around it.
    SDL_Rect reach(const Look& look) const;
    bool haloed(int slot) const;
    void openFonts();
    const SDL_Surface* backgroundAtScale();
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
    std::array<Millis, ElementCount> lastShift_;
    std::bitset<ElementCount> held_;
    View view_;
    bool legible_ = false;
    bool calm_ = false;
    SurfacePtr scaledBackground_;  // the drawn background at the view's scale, unless 1
    int scaledBackgroundOf_ = -1;
    int drawnBackground_ = -1;
    const SDL_Surface* lastTarget_ = nullptr;
    int lastW_ = 0, lastH_ = 0;
    bool full_ = true;
    bool fontsOpen_ = false;
};

// Merges overlapping rectangles until none overlap; empty ones are dropped.
void mergeDamage(std::vector<SDL_Rect>& rects);

}  // namespace forest
