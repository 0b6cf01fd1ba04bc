#include "platform/game_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <stdexcept>
#include <utility>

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
      clock_(0, &std::cerr) {}

double GameLoop::elapsed() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - origin_) / ticksPerMs_;
}

void GameLoop::click(Group button) {
    ButtonClick(form_, button, homePage_);
}

// The keys of the view: zoom, fullscreen, legible and calm modes; F12 and Ctrl+Q.
bool GameLoop::viewKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode k = key.keysym.sym;
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    const bool plain = (key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0;
    if (ctrl && k == SDLK_q) {
        EndClick(form_);
    } else if (ctrl && (k == SDLK_PLUS || k == SDLK_EQUALS || k == SDLK_KP_PLUS)) {
        window_.setZoom(window_.zoom() + 1);
        remember("zoom", window_.zoom());
    } else if (ctrl && (k == SDLK_MINUS || k == SDLK_KP_MINUS)) {
        window_.setZoom(window_.zoom() - 1);
        remember("zoom", window_.zoom());
    } else if (ctrl && (k == SDLK_0 || k == SDLK_KP_0)) {
        window_.setZoom(window_.desktopZoom());
        remember("zoom", 0);  // the desktop's, whatever it is next time
    } else if (k == SDLK_F11 && key.repeat == 0) {
        window_.setFullscreen(!window_.fullscreen());
        remember("fullscreen", window_.fullscreen());
    } else if (k == SDLK_ESCAPE && window_.fullscreen()) {
        window_.setFullscreen(false);
        remember("fullscreen", false);
    } else if (k == SDLK_F12 && key.repeat == 0) {
        screenshot();
    } else if (plain && k == SDLK_l && key.repeat == 0) {
        painter_.setLegible(!painter_.legible());
        remember("legible", painter_.legible());
    } else if (plain && k == SDLK_c && key.repeat == 0) {
        painter_.setCalm(!painter_.calm());
        remember("calm", painter_.calm());
    } else {
        return false;
    }
    return true;
}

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
        saveScreenshot(canvas, screenshotsDir(), std::time(nullptr));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "forest-spring: no screenshot: %s\n", e.what());
    }
}

void GameLoop::setMuteInBackground(bool on) {
    muteInBackground_ = on;
    if (sound_ != nullptr) sound_->setHushed(muteInBackground_ && !focused_);
}

void GameLoop::setCounterShown(bool on) {
    window_.setPanel(on ? paint::DataCounter::Width : 0);
    painter_.invalidateAll();
}

// D shows and hides the data counter; ← and → go to earlier and later days, Home to today.
bool GameLoop::counterKey(const SDL_KeyboardEvent& key) {
    const Uint16 mods = key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI | KMOD_SHIFT);
    if (mods != 0) return false;
    const SDL_Keycode k = key.keysym.sym;
    if (k == SDLK_d) {
        if (key.repeat != 0) return true;
        const bool on = window_.panel() == 0;
        setCounterShown(on);
        remember("data_counter", on);
        return true;
    }
    if (feed_ == nullptr || window_.panel() == 0) return false;
    if (k == SDLK_LEFT) {
        feed_->back();
    } else if (k == SDLK_RIGHT) {
        feed_->forward();
    } else if (k == SDLK_HOME) {
        feed_->home();
    } else {
        return false;
    }
    return true;
}

bool GameLoop::updateCounter() {
    if (feed_ == nullptr) return false;
    counterNews_ = feed_->poll() || counterNews_;
    // Hidden, the day is not summed up at every spin: only once it is shown again.
    if (!counterNews_ || window_.panel() == 0) return false;
    counterNews_ = false;
    painter_.counter().show(feed_->day());
    return true;
}

void GameLoop::speedChanged() {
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
    sign("速度 ×" + std::to_string(clock_.speed()));
    remember("speed", clock_.chosenSpeed());
}

void GameLoop::slower() {
    if (!clock_.slower(elapsed())) return;
    speedChanged();
    sign("速度 ×" + std::to_string(clock_.speed()));
    remember("speed", clock_.chosenSpeed());
}

void GameLoop::holdFastForward(bool held) {
    clock_.holdFastForward(held, elapsed());
    speedChanged();
    if (held) sign("早送り ×" + std::to_string(MachineClock::FastForward));
}

// ] and [ step the speed, F held fast-forwards, S skips to the next spin.
bool GameLoop::timeKey(const SDL_KeyboardEvent& key) {
    const Uint16 mods = key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI | KMOD_SHIFT);
    if (mods != 0) return false;
    const SDL_Keycode k = key.keysym.sym;
    const bool down = key.type == SDL_KEYDOWN;
    if (k == SDLK_f) {
        if (key.repeat == 0) holdFastForward(down);
    } else if (!down) {
        return false;
    } else if (k == SDLK_RIGHTBRACKET) {
        faster();
    } else if (k == SDLK_LEFTBRACKET) {
        slower();
    } else if (k == SDLK_s) {
        if (key.repeat == 0) skip();
    } else {
        return false;
    }
    return true;
}

void GameLoop::setFocused(bool focused) {
    focused_ = focused;
    setMuteInBackground(muteInBackground_);
}

void GameLoop::setHidden(bool minimised, bool covered) {
    const bool wasHidden = minimised_ || covered_;
    minimised_ = minimised;
    covered_ = covered;
    // Back in sight: the whole board as it is now.
    if (wasHidden && !minimised_ && !covered_) painter_.invalidateAll();
}

// M mutes and unmutes; B mutes while in the background; Ctrl+Up and Ctrl+Down step the volume.
bool GameLoop::soundKey(const SDL_KeyboardEvent& key) {
    if (sound_ == nullptr) return false;
    const Uint16 mods = key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI | KMOD_SHIFT);
    if (key.keysym.sym == SDLK_m && mods == 0) {
        if (key.repeat != 0) return true;
        sound_->setMuted(!sound_->muted());
        remember("mute", sound_->muted());
        return true;
    }
    if (key.keysym.sym == SDLK_b && mods == 0) {
        if (key.repeat != 0) return true;
        setMuteInBackground(!muteInBackground_);
        remember("mute_in_background", muteInBackground_);
        return true;
    }
    if ((mods & KMOD_CTRL) != 0 && (mods & ~KMOD_CTRL) == 0) {
        if (key.keysym.sym == SDLK_UP) sound_->setVolume(volume::louder(sound_->volume()));
        if (key.keysym.sym == SDLK_DOWN) sound_->setVolume(volume::quieter(sound_->volume()));
        if (key.keysym.sym != SDLK_UP && key.keysym.sym != SDLK_DOWN) return false;
        remember("volume", sound_->volume());
        return true;
    }
    return false;
}

void GameLoop::handle(const SDL_Event& raw) {
    const SDL_Event e = onBoard(raw);
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && timeKey(e.key)) return;
    if (e.type == SDL_KEYDOWN && (soundKey(e.key) || counterKey(e.key))) return;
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
                case SDL_WINDOWEVENT_EXPOSED:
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
        case SDL_KEYDOWN:
            if (viewKey(e.key)) return;
            break;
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
        dirty = updateCounter() || dirty || form_.changedSlots().any() || form_.backgroundChanged();
        dirty = painter_.signs().tick(static_cast<Millis>(now)) || dirty;
        // A change calm mode held back is shown once its time has come.
        const auto held = painter_.nextHeldChange();
        const bool heldDue = held && form_.now() >= *held;
        if ((dirty || heldDue) && !hidden && now >= nextFrame) {
            draw();
            dirty = false;
            nextFrame = now + frameGap;
        }

        // Sleep until the next timer is due, or the next frame may be drawn, or input comes.
        // Hidden, only the timers wake the loop: their changes wait for the window's return.
        double wait = -1;
        const auto until = [&](double t) {
            const double d = std::max(0.0, t - now);
            wait = wait < 0 ? d : std::min(wait, d);
        };
        if (const auto due = form_.engine().nextDue()) until(clock_.realAt(*due));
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
        if (hidden && wait >= 0) wait = std::max(wait, HiddenWake);
        SDL_Event e;
        bool got = false;
        if (wait < 0) {
            got = SDL_WaitEvent(&e) == 1;
        } else {
            got = SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait))) == 1;
        }
        ++stats_.wakeups;
        if (got) {
            // Input acts at the time it is handled: a timer it enables counts from now,
            // not from the last firing before a long idle wait.
            advanceTo(elapsed());
            if (form_.closeRequested()) break;
            handle(e);
            while (!form_.closeRequested() && SDL_PollEvent(&e) == 1) handle(e);
            // Focus and presses change the buttons' look without touching the form.
            dirty = true;
        }
    }
}

}  // namespace forest
