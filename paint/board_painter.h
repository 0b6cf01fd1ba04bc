#pragma once
#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <vector>

#include "board/game_form.h"
#include "machine/buttons.h"
#include "paint/data_counter.h"
#include "paint/primitives.h"
#include "paint/signs.h"
#include "paint/speed_mark.h"
#include "paint/view.h"

namespace forest::paint {

// Everything that decides how one element looks on the screen.
struct Look {
    bool shown = false;
    Rect rect{};  // in surface pixels
    std::string caption;
    Colour fore = 0, back = 0, fill = 0;
    bool enabled = true;
    Buttons::Look button;
    bool halo = false;
    bool operator==(const Look& o) const;
};

// Paints the board on a canvas in stacking order, the way a desktop toolkit repaints
// windowless controls: every change of an element's drawn look damages its old and new
// rectangles, and a frame repaints only the damage, everything in it back to front.
//
// What the player chose about the view is the painter's alone: the scale and place of the
// board, a halo under the small texts (legible), and a limit on how often an element may
// change its colours or visibility (calm). The form is read, and its change marks taken.
class BoardPainter {
  public:
    // Calm mode lets an element change its colours or visibility at most once in this many
    // ms: never more than three times in any one second.
    static constexpr Millis CalmGap = 334;
    // The keyboard focus: a ring this many board pixels wide around the focused button, a
    // light band inside a dark one of the same width.
    static constexpr int FocusRing = 4;
    static constexpr Colour FocusRingLight = colour::White;
    static constexpr Colour FocusRingDark = colour::Black;

    BoardPainter();

    // A new view repaints everything on the next frame.
    void setView(const View& view);
    const View& view() const { return view_; }
    void setLegible(bool on);
    bool legible() const { return legible_; }
    void setCalm(bool on) {
        calm_ = on;
        counter_.setCalm(on);
    }
    bool calm() const { return calm_; }
    // The data counter, painted in the view's panel when it has one (View::panel).
    DataCounter& counter() { return counter_; }
    const DataCounter& counter() const { return counter_; }
    // The machine's speed: a mark on the board when it is not 1x.
    void setSpeed(int speed) { markChanged_ = mark_.set(speed) || markChanged_; }
    // The sign of the player's last action, drawn over the board until it goes.
    Signs& signs() { return signs_; }
    const Signs& signs() const { return signs_; }
    // Where the sign shown is drawn, in pixels of the canvas (empty: none).
    Rect signRect() const { return drawnSign_.empty() ? Rect{} : signRect_; }
    // The board time at which a change held back by calm mode may be shown, if one is.
    std::optional<Millis> nextHeldChange() const;
    // What the last frame drew for an element.
    const Look& drawn(int slot) const { return drawn_[static_cast<std::size_t>(slot)]; }

    // Repaints what changed since the last call (everything on the first call, after
    // invalidateAll() or on a canvas of a new size) and returns the repainted rectangles,
    // clipped to the canvas. Takes the form's change marks. The form's clock is the time
    // calm mode counts in.
    std::vector<Rect> paint(GameForm& form, const Buttons& buttons, Canvas& canvas);
    void invalidateAll() { full_ = true; }

    // Where an element is drawn now, in pixels of the canvas (auto-sized labels are sized
    // on the first frame).
    Rect rect(const GameForm& form, int slot) const;

  private:
    Look lookOf(const GameForm& form, const Buttons& buttons, int slot) const;
    // The look to draw now: in calm mode an element that changed its colours or visibility
    // too lately keeps them a while longer.
    Look limited(Look now, int slot, Millis at);
    // What an element's drawing may touch: its rectangle, and its halo around it.
    Rect reach(const Look& look) const;
    bool haloed(int slot) const;
    void openFonts(Canvas& canvas);
    // Each paints inside the canvas's clip.
    void paintArea(Canvas& canvas, const Rect& area, Millis at);
    void paintBackground(Canvas& canvas, const Rect& area);
    void paintLabel(Canvas& canvas, int slot, const Look& look);
    void paintButton(Canvas& canvas, int slot, const Look& look);
    void paintSign(Canvas& canvas);
    // Where a sign saying `text` goes at this view.
    Rect placeSign(Canvas& canvas, const std::string& text) const;

    std::array<Size, ElementCount> autoSize_{};
    std::array<Look, ElementCount> drawn_;
    std::array<Millis, ElementCount> lastShift_;
    std::bitset<ElementCount> held_;
    DataCounter counter_;
    Signs signs_;
    std::string drawnSign_;
    Rect signRect_{};
    SpeedMark mark_;
    bool markChanged_ = false;
    View view_;
    bool legible_ = false;
    bool calm_ = false;
    int drawnBackground_ = -1;
    Size lastSize_{};
    bool full_ = true;
    bool fontsOpen_ = false;
};

}  // namespace forest::paint
