#pragma once
#include <optional>
#include <string>
#include <vector>

#include "paint/data_counter.h"
#include "records/counter_days.h"
#include "web/canvas.h"

namespace forest::web {

// The data counter on its own canvas beside or below the board: the counter's days
// (records/counter_days.h) fed from the page's store.
class PageCounter {
  public:
    void setShown(bool on);
    bool shown() const { return shown_; }
    void setLegible(bool on);
    void setCalm(bool on) { painter_.setCalm(on); }
    void setTouch(bool on) {
        painter_.setTouch(on);
        full_ = true;
    }

    // What the store holds at boot: every session kept. Only their days are offered.
    void load(const std::string& today, std::vector<records::Session> kept);
    // The session being played changed.
    void live(const records::Session& s);
    // ←, →, Home: whether the day shown changed.
    bool back() { return moved(days_.back()); }
    bool forward() { return moved(days_.forward()); }
    bool home() { return moved(days_.home()); }
    // The earlier day the store must read now, if any.
    std::optional<std::string> toRead() const { return days_.toRead(); }
    // An earlier day's sessions, read from the store after ← or →; ignored if the player has
    // moved on since.
    void earlierDay(const std::string& day, const std::vector<records::Session>& sessions);
    const paint::CounterDay& day() const { return painter_.day(); }
    // Today's figures, whichever day is shown.
    paint::CounterDay today() { return {days_.todaySummary(), 0, false, false}; }

    // In the page's clock (ms): calm mode counts in it.
    bool needsPaint(double now) const;
    std::optional<double> nextHeldChange() const;
    bool paint(double now);
    // The canvas was cleared (a new size).
    void repaintAll();

  private:
    bool moved(bool changed);
    void showShownDay();

    paint::DataCounter painter_;
    WebCanvas canvas_{1, {paint::DataCounter::Width, paint::DataCounter::Height}};
    records::CounterDays days_{""};
    bool shown_ = false;
    bool full_ = true;
};

}  // namespace forest::web
