#include "web/game.h"

#include <algorithm>
#include <utility>

#include "controls/actions.h"
#include "machine/machine.h"
#include "web/records.h"

namespace forest::web {

Game::Game(std::unique_ptr<RandomSource> random, std::string homePage, double pageNow,
           records::RecordSink* sink, SessionChanged changed)
    : random_(std::move(random)),
      homePage_(std::move(homePage)),
      recorder_(
          sink, [](Millis) { return unixNow(); }, localDay),
      form_(Machine(), Services{random_.get(), &sound_, &shell_, &watcher_}),
      origin_(pageNow),
      clock_(pageNow) {
    form_.engine().setSleepIdlePolls(true);
    watcher_.attach(form_);
    news_.attach(form_);
    if (changed) recorder_.onChange([this, changed] { changed(recorder_.session()); });
}

double Game::advance(double pageNow) {
    double next = ended() ? -1 : runMachine(pageNow);
    // The sign goes on the page's clock, not the machine's: one shown after End goes too.
    painter_.signs().tick(static_cast<Millis>(pageNow - origin_));
    if (const auto gone = painter_.signs().due()) {
        const double at = origin_ + static_cast<double>(*gone);
        next = next < 0 ? at : std::min(next, at);
    }
    return next;
}

double Game::runMachine(double pageNow) {
    // A skip plays its firings silently: only the next spin's cues are heard.
    sound_.quiet = clock_.skipping();
    const std::uint64_t fired = clock_.advance(form_.engine(), pageNow).firings;
    sound_.quiet = false;
    mostFirings_ = std::max(mostFirings_, fired);
    if (ended()) {
        WebSound::stopAll();
        return -1;
    }
    buttons_.follow(form_);
    // A skip longer than one call may go comes back at once.
    if (clock_.skipping()) return pageNow;
    double next = -1;
    const auto until = [&](double t) { next = next < 0 ? t : std::min(next, t); };
    if (const auto due = form_.engine().nextDue()) until(clock_.realAt(*due));
    if (const auto held = painter_.nextHeldChange()) until(clock_.realAt(*held));
    return next;
}

void Game::speedChanged() {
    painter_.setSpeed(clock_.speed());
    buttonsChanged_ = true;  // the mark is painted with the next frame
}

// Whatever fell due at the old speed fires first: only what comes after runs at the new one.
void Game::setSpeed(int speed, double pageNow) {
    advance(pageNow);
    clock_.setSpeed(speed, pageNow);
    speedChanged();
}

bool Game::faster(double pageNow) {
    advance(pageNow);
    if (!clock_.faster(pageNow)) return false;
    speedChanged();
    return true;
}

bool Game::slower(double pageNow) {
    advance(pageNow);
    if (!clock_.slower(pageNow)) return false;
    speedChanged();
    return true;
}

void Game::holdFastForward(bool held, double pageNow) {
    advance(pageNow);
    clock_.holdFastForward(held, pageNow);
    speedChanged();
}

void Game::skip(double pageNow) {
    clock_.skip();
    sign(controls::signText(controls::Action::Skip, 0), pageNow);
}

bool Game::needsPaint() const {
    const auto held = painter_.nextHeldChange();
    return buttonsChanged_ || form_.changedSlots().any() || form_.backgroundChanged() ||
           (held && *held <= form_.now()) || painter_.signs().shown() != shownSign_;
}

bool Game::paint() {
    buttonsChanged_ = false;
    shownSign_ = painter_.signs().shown();
    return !painter_.paint(form_, buttons_, canvas_).empty();
}

void Game::click(Group button) {
    ButtonClick(form_, button, homePage_);
    // A page cannot close: End stops its sounds here.
    if (button == Group::End) WebSound::stopAll();
    buttons_.follow(form_);
}

// Input acts at the time it is handled: a timer it enables counts from now.
void Game::pointerDown(double pageNow, int x, int y) {
    advance(pageNow);
    if (auto c = buttons_.pointerDown(form_, x, y)) click(*c);
    buttonsChanged_ = true;
}

void Game::pointerUp(double pageNow, int x, int y) {
    advance(pageNow);
    if (auto c = buttons_.pointerUp(form_, x, y)) click(*c);
    buttonsChanged_ = true;
}

void Game::keyDown(double pageNow, Buttons::Key key, bool shift, bool repeat) {
    advance(pageNow);
    if (auto c = buttons_.keyDown(form_, key, shift, repeat)) click(*c);
    buttonsChanged_ = true;
}

void Game::keyUp(double pageNow, Buttons::Key key) {
    advance(pageNow);
    if (auto c = buttons_.keyUp(form_, key)) click(*c);
    buttonsChanged_ = true;
}

}  // namespace forest::web
