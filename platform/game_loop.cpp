/*
 * Runs the game against the real clock: run() fires the machine's timers up to now, draws when
 * something changed and a frame is due, then sleeps until the nearest reason to wake. Two time
 * scales meet here: elapsed() is real time in ms, while the engine's due times are machine time
 * and must pass through clock_.realAt() before they are compared with it. Input goes through
 * handle() to act() or the button panel, and a later draw() shows the result. Sound, cues,
 * settings, feed and keeper are borrowed pointers that may be null.
 */
#include "platform/game_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "controls/actions.h"
#include "machine/machine.h"
#include "platform/screenshot.h"
#include "platform/x11_hints.h"

namespace forest {

GameLoop::GameLoop(GameForm& form, GameWindow& window, Painter& painter, std::string homePage)
    : form_(form),
      window_(window),
      painter_(painter),
      homePage_(std::move(homePage)),
      origin_(SDL_GetPerformanceCounter()),
      ticksPerMs_(static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0),
      clock_(0, [](const std::string& line) { std::cerr << line << std::flush; }) {
    // Without it the game plays on with the keyboard and the mouse.
    padsOn_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

GameLoop::~GameLoop() {
    // The pads are closed while their subsystem still runs; SDL counts its starts, so it is quit
    // only if the start in the constructor succeeded.
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (padsOn_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

double GameLoop::elapsed() const {
    // The subtraction is done in whole ticks, so no precision is lost to a large counter value. At
    // 1,000,000,000 ticks a second ticksPerMs_ is 1,000,000, and 2,500,000 ticks give 2.5 ms.
    return static_cast<double>(SDL_GetPerformanceCounter() - origin_) / ticksPerMs_;
}

void GameLoop::click(Group button) {
    ButtonClick(form_, button, homePage_);
}

// Works on a copy and converts motion and button positions alone; other events pass through as
// they came. The view is the one draw() set last, so a click is read against the picture the
// player saw.
SDL_Event GameLoop::onBoard(const SDL_Event& e) const {
    SDL_Event out = e;
    const View& v = painter_.view();
    if (e.type == SDL_MOUSEMOTION) {
        const SDL_Point p = v.boardPoint(e.motion.x, e.motion.y);
        out.motion.x = p.x;
        out.motion.y = p.y;
    } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        const SDL_Point p = v.boardPoint(e.button.x, e.button.y);
        out.button.x = p.x;
        out.button.y = p.y;
    }
    return out;
}

void GameLoop::screenshot() {
    draw();  // anything not yet shown
    SDL_Surface* canvas = window_.canvas();
    if (canvas == nullptr) return;
    try {
        const std::filesystem::path saved =
            saveScreenshot(canvas, screenshotsDir(), std::time(nullptr));
        std::fprintf(stderr, "forest-spring: screenshot saved as %s\n", saved.c_str());
        // The sign is shown after the save, so the picture does not contain it. It names just the
        // last folder and the file: a/shots/x.png reads shots/x.png.
        sign("Screenshot saved: " + saved.parent_path().filename().string() + "/" +
             saved.filename().string());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "forest-spring: no screenshot: %s\n", e.what());
        sign("No screenshot: see the terminal");
    }
}

void GameLoop::setMuteInBackground(bool on) {
    muteInBackground_ = on;
    // Silence needs both the setting and a lost focus. setFocused() calls this again with the
    // setting unchanged, to work the pair out anew.
    if (sound_ != nullptr) sound_->setHushed(muteInBackground_ && !focused_);
}

void GameLoop::setCounterShown(bool on) {
    // The panel's width is the record of whether the counter is shown: 0 means hidden, and act()
    // and updateCounter() read it back. The wider window may force a lower zoom, which the sign
    // then explains.
    window_.setPanel(on ? paint::DataCounter::Width : 0);
    painter_.invalidateAll();
    if (window_.zoomLowered()) sign(zoomSign(window_.zoom()));
}

std::string zoomSign(int zoom) {
    return "Zoom " + std::to_string(zoom) + ": the largest that fits the screen";
}

bool GameLoop::updateCounter() {
    if (feed_ == nullptr) return false;
    // poll() stands first so that it runs even while earlier news is still waiting; the other way
    // round, || would skip it.
    counterNews_ = feed_->poll() || counterNews_;
    // Hidden, the day is not summed up at every spin: only once it is shown again.
    if (!counterNews_ || window_.panel() == 0) return false;
    counterNews_ = false;
    painter_.counter().show(feed_->day());
    return true;
}

void GameLoop::speedChanged() {
    // Has to follow a change of the clock's speed, since the cues and the painter are told the
    // speed and do not ask the clock.
    if (cues_ != nullptr) cues_->setSpeed(clock_.speed());
    painter_.setSpeed(clock_.speed());
}

void GameLoop::setSpeed(int speed) {
    clock_.setSpeed(speed, elapsed());
    speedChanged();
}

void GameLoop::faster() {
    if (!clock_.faster(elapsed())) return;
    speedChanged();
    signOf(controls::Action::Faster, clock_.speed());
    remember("speed", clock_.chosenSpeed());
}

void GameLoop::slower() {
    if (!clock_.slower(elapsed())) return;
    speedChanged();
    signOf(controls::Action::Slower, clock_.speed());
    remember("speed", clock_.chosenSpeed());
}

void GameLoop::holdFastForward(bool held) {
    clock_.holdFastForward(held, elapsed());
    speedChanged();
    if (held) signOf(controls::Action::FastForward, MachineClock::FastForward);
}

void GameLoop::setFocused(bool focused) {
    focused_ = focused;
    setMuteInBackground(muteInBackground_);
}

void GameLoop::setHidden(bool minimised, bool covered) {
    // The window is out of sight if either flag is set, and most callers pass the other flag back
    // as it was. A minimised and covered window that is restored stays hidden until it is
    // uncovered, so the repaint waits for that.
    const bool wasHidden = minimised_ || covered_;
    minimised_ = minimised;
    covered_ = covered;
    // Back in sight: the whole board as it is now.
    if (wasHidden && !minimised_ && !covered_) painter_.invalidateAll();
}

void GameLoop::signOf(controls::Action a, int value) {
    const std::string text = controls::signText(a, value);
    if (!text.empty()) sign(text);
}

// What the player's action does on the desktop; its key went down (or up: only a held
// button cares).
void GameLoop::act(controls::Action a, bool down, bool repeat) {
    using controls::Action;
    // The panel sees the press, the release and the repeats, before the filter below drops any of
    // them.
    if (auto clicked = buttons_.act(a, down, repeat, form_)) click(*clicked);
    // Fast-forward lasts while its key is held.
    if (a == Action::FastForward) {
        if (!repeat) holdFastForward(down);
        return;
    }
    // Toggles act once a press; steps repeat while the key is held.
    if (!down || (repeat && a != Action::VolumeUp && a != Action::VolumeDown &&
                  a != Action::ZoomIn && a != Action::ZoomOut && a != Action::EarlierDay &&
                  a != Action::LaterDay && a != Action::Faster && a != Action::Slower))
        return;
    switch (a) {
        case Action::Mute:
            if (sound_ == nullptr) return;
            sound_->setMuted(!sound_->muted());
            remember("mute", sound_->muted());
            signOf(a, sound_->muted());
            break;
        case Action::VolumeUp:
        case Action::VolumeDown:
            if (sound_ == nullptr) return;
            sound_->setVolume(a == Action::VolumeUp ? volume::louder(sound_->volume())
                                                    : volume::quieter(sound_->volume()));
            remember("volume", sound_->volume());
            signOf(a, sound_->volume());
            break;
        case Action::MuteInBackground:
            setMuteInBackground(!muteInBackground_);
            remember("mute_in_background", muteInBackground_);
            signOf(a, muteInBackground_);
            break;
        case Action::ZoomIn:
            // Stops at the largest zoom that fits the screen, and says so.
            if (!window_.zoomIn()) {
                // At MaxZoom the key is silent; the sign is for a screen that stops the zoom
                // earlier.
                if (window_.zoom() < MaxZoom) sign(zoomSign(window_.zoom()));
                return;
            }
            remember("zoom", window_.zoom());
            signOf(a, window_.zoom());
            break;
        case Action::ZoomOut:
            window_.setZoom(window_.zoom() - 1);
            remember("zoom", window_.zoom());
            signOf(a, window_.zoom());
            break;
        case Action::ZoomReset:
            window_.setZoom(window_.desktopZoom());
            remember("zoom", 0);  // the desktop's, whatever it is next time
            signOf(a, 0);
            break;
        case Action::Fullscreen:
            window_.setFullscreen(!window_.fullscreen());
            remember("fullscreen", window_.fullscreen());
            break;
        case Action::LeaveFullscreen:
            if (!window_.fullscreen()) return;
            window_.setFullscreen(false);
            remember("fullscreen", false);
            break;
        case Action::Legible:
            painter_.setLegible(!painter_.legible());
            remember("legible", painter_.legible());
            signOf(a, painter_.legible());
            break;
        case Action::Calm:
            painter_.setCalm(!painter_.calm());
            remember("calm", painter_.calm());
            signOf(a, painter_.calm());
            break;
        case Action::DataCounter: {
            const bool on = window_.panel() == 0;
            setCounterShown(on);
            remember("data_counter", on);
            break;
        }
        case Action::EarlierDay:
            if (feed_ != nullptr) feed_->back();
            break;
        case Action::LaterDay:
            if (feed_ != nullptr) feed_->forward();
            break;
        case Action::Today:
            if (feed_ != nullptr) feed_->home();
            break;
        case Action::Screenshot:
            screenshot();
            break;
        case Action::Quit:
            EndClick(form_);
            break;
        case Action::Faster:
            faster();
            break;
        case Action::Slower:
            slower();
            break;
        case Action::Skip:
            skip();
            break;
        default:
            break;  // the buttons' (above), or the page's
    }
}

void GameLoop::gamepad(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // Plugged in, or there already when the game began.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            pads_.push_back(pad);
        }
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        // SDL gives a device index when a pad is added but an instance id when it is removed, so
        // the two cases look the pad up differently. Null means the pad is not open here.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which);
        if (pad == nullptr) return;
        // Taken out of the list before closing, so the destructor does not close it a second time.
        std::erase(pads_, pad);
        SDL_GameControllerClose(pad);
    } else if (e.type == SDL_CONTROLLERAXISMOTION) {
        // A trigger is a button once pulled half way.
        const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
        const auto chord = chordOfTrigger(axis);
        if (!chord) return;
        // SDL_JOYSTICK_AXIS_MAX is 32767 and half of it 16383, so a value of 16384 counts as
        // pulled and 16383 does not.
        const bool pulled = e.caxis.value > SDL_JOYSTICK_AXIS_MAX / 2;
        // Whatever is not the left trigger uses the right one's flag, so chordOfTrigger() must
        // give a chord for the two triggers alone. The flag lets act() run once per crossing, not
        // for each axis event in between.
        bool& was = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? leftTrigger_ : rightTrigger_;
        if (pulled == was) return;
        was = pulled;
        if (const auto a = bindings_.action(*chord, window_.panel() != 0)) act(*a, pulled, false);
    }
}

void GameLoop::handle(const SDL_Event& raw) {
    const SDL_Event e = onBoard(raw);
    if (const auto a = actionOf(e, bindings_, window_.panel() != 0)) {
        act(a->action, a->down, a->repeat);
        buttons_.follow(form_);
        return;
    }
    switch (e.type) {
        case SDL_QUIT:
            // The close box acts like End.
            EndClick(form_);
            return;
        case SDL_WINDOWEVENT:
            window_.windowEvent();
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    painter_.invalidateAll();
                    break;
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    window_.refit();  // another screen, maybe a smaller one
                    if (window_.zoomLowered()) sign(zoomSign(window_.zoom()));
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // An exposed window is in sight, so both flags go. presentAll() hands the
                    // picture over again at once, ahead of the next draw().
                    setHidden(false, false);
                    window_.presentAll();
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    window_.pointOverButton(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    setFocused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    setFocused(false);
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    setHidden(true, covered_);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    setHidden(false, covered_);
                    break;
                default:
                    break;
            }
            break;
        case SDL_SYSWMEVENT:
            if (const auto covered = coveredBy(e)) setHidden(minimised_, *covered);
            return;
        case SDL_MOUSEMOTION:
            window_.pointOverButton(ButtonPanel::at(e.motion.x, e.motion.y).has_value());
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
            gamepad(e);
            return;
        default:
            break;
    }
    if (auto clicked = buttons_.handle(e, form_)) click(*clicked);
    buttons_.follow(form_);
}

void GameLoop::draw() {
    const double start = elapsed();
    SDL_Surface* canvas = window_.canvas();
    if (canvas == nullptr) return;
    painter_.setView(window_.view(canvas));
    const auto rects = painter_.paint(form_, buttons_, canvas);
    if (rects.empty()) return;
    window_.present(rects);
    const double took = elapsed() - start;
    // frames is still 0 here just once, as it grows right below. took was measured before the
    // callback, so the callback's own time is not counted.
    if (stats_.frames == 0) {
        stats_.firstFrameMs = took;
        if (firstFrame_) firstFrame_(elapsed());
    }
    ++stats_.frames;
    stats_.drawMs += took;
    stats_.longestFrameMs = std::max(stats_.longestFrameMs, took);
}

namespace {
// Hidden, the loop wakes at most every HiddenWake ms and fires what fell due since then in
// order, each at its own time: the same run with a fraction of the wake-ups.
constexpr double HiddenWake = 100;
// How soon the loop looks again for the records' answer to a read.
constexpr double CounterPoll = 20;
}  // namespace

void GameLoop::advanceTo(double now) {
    // The cues learn the time being caught up to before the timers fire, since the firings below
    // are what plays them. The skipping mark covers this one catch-up and is taken off afterwards.
    if (cues_ != nullptr) {
        cues_->setSkipping(clock_.skipping());
        cues_->catchingUpTo(clock_.machineAt(now));
    }
    stats_.firings += clock_.advance(form_.engine(), now).firings;
    if (cues_ != nullptr) cues_->setSkipping(false);
}

void GameLoop::run() {
    form_.engine().setSleepIdlePolls(true);
    const double frameGap = window_.frameInterval();
    double nextFrame = 0;
    bool dirty = true;  // the first frame draws everything
    while (!form_.closeRequested()) {
        const double now = elapsed();
        advanceTo(now);
        if (form_.closeRequested()) break;
        buttons_.follow(form_);

        const bool hidden = minimised_ || covered_;
        // updateCounter() stands first so that || cannot skip it. dirty stays set until a draw, so
        // changes made between frames or while hidden are not lost.
        dirty = updateCounter() || dirty || form_.changedSlots().any() || form_.backgroundChanged();
        if (keeper_ != nullptr && recordsOn_ && !keeper_->keeping()) {
            // Works as a latch: the keeper may go on reporting the fault, but the sign is shown
            // once.
            recordsOn_ = false;
            sign("Records off after a fault: see the terminal");
            dirty = true;
        }
        dirty = painter_.signs().tick(static_cast<Millis>(now)) || dirty;
        // A change calm mode held back is shown once its time has come.
        const auto held = painter_.nextHeldChange();
        const bool heldDue = held && form_.now() >= *held;
        if ((dirty || heldDue) && !hidden && now >= nextFrame) {
            draw();
            dirty = false;
            // With a 16 ms gap, a draw at 100 sets 116: a change at 105 stays dirty, and the loop
            // sleeps at most 11 ms before drawing it.
            nextFrame = now + frameGap;
        }

        // Sleep until the next timer is due, or the next frame may be drawn, or input comes.
        // Hidden, only the timers wake the loop: their changes wait for the window's return.
        double wait = -1;
        // wait is -1 while there is no reason to wake, and otherwise the time to the nearest one;
        // a time already past gives 0. At now = 1000, a timer at 1030 and a frame at 1012 leave
        // 12.
        const auto until = [&](double t) {
            const double d = std::max(0.0, t - now);
            wait = wait < 0 ? d : std::min(wait, d);
        };
        if (const auto due = form_.engine().nextDue()) until(clock_.realAt(*due));
        // While the window is in sight, a skip in progress asks for no sleep: the loop goes round
        // at once but still picks up input between turns.
        if (clock_.skipping()) until(now);
        if (!hidden && dirty) until(nextFrame);
        if (const auto later = painter_.nextHeldChange(); !hidden && later)
            until(std::max(nextFrame, clock_.realAt(*later)));
        if (const auto gone = painter_.signs().due(); !hidden && gone)
            until(static_cast<double>(*gone));
        if (const auto again = sound_ != nullptr ? sound_->tend() : std::nullopt)
            until(now + *again);
        // The answer to a read of the records comes from another thread: look again soon.
        if (feed_ != nullptr && feed_->waiting()) until(now + CounterPoll);
        // A nearer wake is pushed back, 5 ms becoming 100; -1 is left alone, so a hidden window
        // with nothing due still sleeps until input.
        if (hidden && wait >= 0) wait = std::max(wait, HiddenWake);
        SDL_Event e;
        bool got = false;
        if (wait < 0) {
            got = SDL_WaitEvent(&e) == 1;
        } else {
            // Rounded up: 0.4 ms cut to 0 would return at once and spin the loop until the timer
            // is due.
            got = SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait))) == 1;
        }
        ++stats_.wakeups;
        if (got) {
            // Input acts at the time it is handled: a timer it enables counts from now,
            // not from the last firing before a long idle wait.
            advanceTo(elapsed());
            if (form_.closeRequested()) break;
            // The events already queued are handled in one go, so a burst of mouse motion costs
            // one draw and not one each.
            handle(e);
            while (!form_.closeRequested() && SDL_PollEvent(&e) == 1) handle(e);
            // Focus and presses change the buttons' look without touching the form.
            dirty = true;
        }
    }
}

}  // namespace forest
