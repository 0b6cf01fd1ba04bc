#pragma once
#include <optional>
#include <vector>

#include "board/game_form.h"
#include "paint/board_painter.h"
#include "platform/buttons.h"
#include "platform/sdl_canvas.h"
#include "platform/view.h"

namespace forest {

// The board painter on the desktop's surfaces: the one painter of paint/ over the SDL
// primitives, in SDL's rectangles. It reads the form and takes its change marks.
class Painter {
  public:
    using Look = paint::Look;
    static constexpr Millis CalmGap = paint::BoardPainter::CalmGap;

    Painter(const Pictures& pictures, FontBook& fonts) : canvas_(pictures, fonts) {}

    // A new view repaints everything on the next frame.
    void setView(const View& view) {
        board_.setView(view);
        view_ = board_.view();
    }
    const View& view() const { return view_; }
    void setLegible(bool on) { board_.setLegible(on); }
    bool legible() const { return board_.legible(); }
    void setCalm(bool on) { board_.setCalm(on); }
    void setSpeed(int speed) { board_.setSpeed(speed); }
    bool calm() const { return board_.calm(); }
    std::optional<Millis> nextHeldChange() const { return board_.nextHeldChange(); }
    paint::DataCounter& counter() { return board_.counter(); }
    // The sign of the player's last action (times: the loop's real clock).
    paint::Signs& signs() { return board_.signs(); }
    SDL_Rect signRect() const { return toSdl(board_.signRect()); }
    const Look& drawn(int slot) const { return board_.drawn(slot); }

    // Repaints what changed since the last call (everything on the first call, after
    // invalidateAll() or on a new target) and returns the repainted rectangles.
    std::vector<SDL_Rect> paint(GameForm& form, const ButtonPanel& buttons, SDL_Surface* target);
    void invalidateAll() { board_.invalidateAll(); }

    // Where an element is drawn now, in pixels of the surface.
    SDL_Rect rect(const GameForm& form, int slot) const { return toSdl(board_.rect(form, slot)); }

  private:
    SdlCanvas canvas_;
    paint::BoardPainter board_;
    View view_;
    const SDL_Surface* lastTarget_ = nullptr;
};

}  // namespace forest
