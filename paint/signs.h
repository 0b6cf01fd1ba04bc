#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "board/element_table.h"
#include "board/timer_engine.h"
#include "paint/geometry.h"

namespace forest::paint {

// A short sign on the board saying what the player's last action did that the board does not
// show ("Muted", "Volume 40", "Screenshot saved"): drawn for a couple of seconds in the
// stream below the reels, the kakuhen sign and the ion notices, above the panel's counters
// and left of the premonition lights, where nothing the player reads lies. It is the
// painter's alone: the machine never sees it.
//
// Times are the window's own clock in ms (not the machine's, which may run at another
// speed): show() with the time of the action, tick() with the time of each frame.
class Signs {
  public:
    static constexpr Millis Duration = 2000;
    // Its font's canvas slot: after the data counter's.
    static constexpr int Slot = ElementCount + 4;
    static constexpr FontSpec Font{"ＭＳ Ｐゴシック", 12, 16, true, false};
    // The middle of its top edge and its widest, in board pixels: under the lowest ion
    // notice (which ends at y 488), over the counters (from y 548), clear of the lights
    // (from x 652).
    static constexpr Point Anchor{335, 510};
    static constexpr int MaxWidth = 620;

    // Shows `text` from `now` for Duration, in place of any sign shown.
    void show(std::string_view text, Millis now);
    // The clock moved on; whether what is shown changed (the sign went).
    bool tick(Millis now);
    // The sign shown at the last tick or show, empty if none.
    const std::string& shown() const { return shown_; }
    // When the sign shown goes, if one is.
    std::optional<Millis> due() const;

  private:
    std::string text_;
    Millis until_ = 0;
    std::string shown_;
};

}  // namespace forest::paint
