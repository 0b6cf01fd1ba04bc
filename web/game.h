#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/game_form.h"
#include "machine/buttons.h"
#include "machine/machine_clock.h"
#include "paint/board_painter.h"
#include "records/game_observer.h"
#include "records/news.h"
#include "web/canvas.h"
#include "web/services.h"

namespace forest::web {

// One run of the machine on the page: the board, its buttons and the board painter, and the
// recorder that watches it for the records. The page drives it with its real clock (ms since
// the page started) and its input events.
class Game {
  public:
    using SessionChanged = std::function<void(const records::Session&)>;
    Game(std::unique_ptr<RandomSource> random, std::string homePage, double pageNow,
         records::RecordSink* sink, SessionChanged changed);

    // Runs the timers up to now on the machine's clock, every firing at its own time, as the
    // desktop does; a tab left in the background past the clock's bound waits, no burst.
    // Returns when the next timer is due on the page's clock (or a change that calm mode held
    // back may be shown, or the sign goes), or a negative number if nothing is. After End only
    // the sign goes on.
    double advance(double pageNow);

    // The player's speed (1, 2, 4, 8), fast-forward while held, and skip. faster() and
    // slower() say whether the speed changed.
    void setSpeed(int speed, double pageNow);
    bool faster(double pageNow);
    bool slower(double pageNow);
    void holdFastForward(bool held, double pageNow);
    void skip(double pageNow);
    const MachineClock& clock() const { return clock_; }
    // Repaints what changed; whether anything was.
    bool paint();
    bool needsPaint() const;
    // The canvas was cleared (a new size): everything is painted again on the next frame.
    void repaintAll() {
        painter_.invalidateAll();
        buttonsChanged_ = true;
    }

    void pointerDown(double pageNow, int x, int y);
    void pointerMove(int x, int y) {
        buttons_.pointerMove(x, y);
        buttonsChanged_ = true;
    }
    void pointerUp(double pageNow, int x, int y);
    void pointerCancel() {
        buttons_.pointerCancel();
        buttonsChanged_ = true;
    }
    void keyDown(double pageNow, Buttons::Key key, bool shift, bool repeat);
    void keyUp(double pageNow, Buttons::Key key);
    // A button clicked by an action, not by the pointer or focus (a gamepad's Start).
    void clickButton(double pageNow, Group button) {
        advance(pageNow);
        click(button);
        buttonsChanged_ = true;
    }
    void blur() {
        buttons_.blur();
        buttonsChanged_ = true;
    }
    // The page's tab stops for the buttons (machine/buttons.h): a step that stays on the
    // board, the focus put on a button, and whether it is drawn.
    bool stepFocus(int step) {
        buttonsChanged_ = true;
        return buttons_.stepFocus(form_, step);
    }
    void focusOn(Group button) {
        buttons_.focusOn(form_, button);
        buttonsChanged_ = true;
    }
    void showFocus(bool on) {
        buttons_.showFocus(on);
        buttonsChanged_ = true;
    }
    const Buttons& buttons() const { return buttons_; }

    // A short sign on the board for about two seconds from now (paint/signs.h).
    void sign(std::string_view text, double pageNow) {
        painter_.signs().show(text, static_cast<Millis>(pageNow - origin_));
    }

    // The most timer firings one advance() has made since the last call (a burst shows here).
    std::uint64_t takeMostFirings() { return std::exchange(mostFirings_, 0); }

    bool started() const { return !form_.enabled(StartButton); }
    bool ended() const { return form_.closeRequested(); }
    const GameForm& form() const { return form_; }
    const paint::BoardPainter& painter() const { return painter_; }
    // What a neighbour would have said since the last call (records/news.h).
    std::vector<std::string> takeNews() { return news_.take(); }
    // The view modes: a new game keeps them.
    void setLegible(bool on) { painter_.setLegible(on); }
    void setCalm(bool on) { painter_.setCalm(on); }

  private:
    // advance() for the machine, until End: when it next needs a call.
    double runMachine(double pageNow);
    void click(Group button);
    void speedChanged();

    std::unique_ptr<RandomSource> random_;
    WebSound sound_;
    WebShell shell_;
    std::string homePage_;
    records::Recorder recorder_;
    records::News news_;
    records::GameObserver watcher_{recorder_, &news_};
    GameForm form_;
    Buttons buttons_;
    paint::BoardPainter painter_;
    WebCanvas canvas_;
    double origin_;
    MachineClock clock_;
    bool buttonsChanged_ = true;
    std::string shownSign_;  // as last painted
    std::uint64_t mostFirings_ = 0;
};

}  // namespace forest::web
