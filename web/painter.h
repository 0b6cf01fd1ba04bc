#pragma once
#include <array>
#include <string>
#include <vector>

#include "board/game_form.h"
#include "machine/buttons.h"
#include "web/rect.h"

namespace forest::web {

// Draws the board on the page's canvas in stacking order, as the desktop game does: every
// change of an element's drawn look damages its old and new rectangles, and a frame repaints
// only the damage, everything in it back to front.
class Painter {
  public:
    // Gives the canvas the fonts and measures the auto-sized labels: the fonts must be loaded.
    Painter();

    // Repaints what changed since the last call (everything on the first call and after
    // invalidateAll()) and returns the repainted rectangles. Takes the form's change marks.
    std::vector<Rect> paint(GameForm& form, const Buttons& buttons);
    void invalidateAll() { full_ = true; }

    // Where an element is drawn now.
    Rect rect(const GameForm& form, int slot) const;

  private:
    struct Look {
        bool shown = false;
        Rect rect{};
        std::string caption;
        Colour fore = 0, back = 0, fill = 0;
        bool enabled = true;
        Buttons::Look button;
        bool operator==(const Look&) const = default;
    };

    Look lookOf(const GameForm& form, const Buttons& buttons, int slot) const;
    void paintArea(const Rect& area);
    void paintLabel(int slot, const Look& look);
    void paintButton(int slot, const Look& look);

    std::array<Rect, ElementCount> autoSize_{};
    std::array<bool, ElementCount> hasFont_{};
    std::array<Look, ElementCount> drawn_;
    int drawnBackground_ = -1;
    bool full_ = true;
};

}  // namespace forest::web
