#pragma once
#include <optional>
#include <string>
#include <vector>

#include "paint/data_counter.h"
#include "records/day_browser.h"
#include "records/day_summary.h"
#include "web/canvas.h"

namespace forest::web {

// The data counter on its own canvas beside or below the board: today from the stored
// sessions and the one being played, earlier days as the page's store reads them.
class PageCounter {
  public:
    void setShown(bool on);
    bool shown() const { return shown_; }
    void setLegible(bool on);
    void setCalm(bool on) { painter_.setCalm(on); }

    // What the store holds at boot: today's sessions and every day with any.
    void load(const std::string& today, std::vector<records::Session> todays,
              std::vector<std::string> days);
    // The session being played changed.
    void live(const records::Session& s);
    // ←, →, Home: whether the day shown changed.
    bool back() { return moved(browser_.back()); }
    bool forward() { return moved(browser_.forward()); }
    bool home() { return moved(browser_.home()); }
    const records::DayBrowser& browser() const { return browser_; }
    // An earlier day's sessions, read from the store after ← or →; ignored if the player has
    // moved on since.
    void earlierDay(const std::string& day, const std::vector<records::Session>& sessions);
    const paint::CounterDay& day() const { return painter_.day(); }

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
    records::Today today_;
    records::DayBrowser browser_;
    std::vector<records::Session> stored_;  // today's, without the live one
    std::optional<records::Session> live_;
    records::DaySummary earlier_;  // the earlier day shown, once read
    bool shown_ = false;
    bool full_ = true;
};

}  // namespace forest::web
