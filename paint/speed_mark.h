#pragma once
#include "paint/primitives.h"
#include "paint/view.h"

namespace forest::paint {

// A small lasting mark under End while the machine's time runs faster than 1x: "×4". It sits
// where nothing of the machine is ever drawn, so it hides nothing the player reads.
class SpeedMark {
  public:
    static constexpr int Slot = ElementCount + PanelSlots + 1;  // its font's, after the sign's
    static constexpr Rect Place{652, 228, 45, 20};              // board pixels

    // Whether the mark changed.
    bool set(int speed);
    int speed() const { return speed_; }
    bool shown() const { return speed_ > 1; }
    Rect rect(const View& view) const { return view.rect(Place); }
    void paint(Canvas& canvas, const View& view);
    void forgetFont() { fontOpen_ = false; }

  private:
    int speed_ = 1;
    bool fontOpen_ = false;
};

}  // namespace forest::paint
