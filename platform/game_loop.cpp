#include "platform/game_loop.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "machine/machine.h"

namespace forest {

GameLoop::GameLoop(GameForm& form, GameWindow& window, Painter& painter, std::string homePage)
    : form_(form),
      window_(window),
      painter_(painter),
      homePage_(std::move(homePage)),
      origin_(SDL_GetPerformanceCounter()),
      ticksPerMs_(static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0) {}

double GameLoop::elapsed() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - origin_) / ticksPerMs_;
}

void GameLoop::click(Group button) {
    switch (button) {
        case Group::Start:
            StartClick(form_);
            break;
        case Group::End:
            EndClick(form_);
            break;
        case Group::Command1:
            Command1Click(form_, homePage_);
            break;
        default:
            break;
    }
}

// M mutes and unmutes; Ctrl+Up and Ctrl+Down step the volume.
bool GameLoop::soundKey(const SDL_KeyboardEvent& key) {
    if (sound_ == nullptr) return false;
    const Uint16 mods = key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI | KMOD_SHIFT);
    if (key.keysym.sym == SDLK_m && mods == 0) {
        if (key.repeat == 0) sound_->setMuted(!sound_->muted());
        return true;
    }
    if ((mods & KMOD_CTRL) != 0 && (mods & ~KMOD_CTRL) == 0) {
        if (key.keysym.sym == SDLK_UP) sound_->setVolume(volume::louder(sound_->volume()));
        if (key.keysym.sym == SDLK_DOWN) sound_->setVolume(volume::quieter(sound_->volume()));
        return key.keysym.sym == SDLK_UP || key.keysym.sym == SDLK_DOWN;
    }
    return false;
}

void GameLoop::handle(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && soundKey(e.key)) return;
    switch (e.type) {
        case SDL_QUIT:
            // The close box acts like End.
            EndClick(form_);
            return;
        case SDL_WINDOWEVENT:
            window_.windowEvent();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) painter_.invalidateAll();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) window_.presentAll();
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) window_.pointOverButton(false);
            break;
        case SDL_MOUSEMOTION:
            window_.pointOverButton(ButtonPanel::at(e.motion.x, e.motion.y).has_value());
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

void GameLoop::advanceTo(double now) {
    const Millis t = std::max(static_cast<Millis>(now), form_.now());
    stats_.firings += form_.engine().advanceTo(t, TimerEngine::Catchup::SkipMissed);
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

        dirty = dirty || form_.changedSlots().any() || form_.backgroundChanged();
        if (dirty && now >= nextFrame) {
            draw();
            dirty = false;
            nextFrame = now + frameGap;
        }

        // Sleep until the next timer is due, or the next frame may be drawn, or input comes.
        double wait = -1;
        if (const auto due = form_.engine().nextDue())
            wait = std::max(0.0, static_cast<double>(*due) - now);
        if (dirty) wait = wait < 0 ? nextFrame - now : std::min(wait, nextFrame - now);
        if (const auto again = sound_ != nullptr ? sound_->tend() : std::nullopt)
            wait = wait < 0 ? *again : std::min(wait, *again);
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
