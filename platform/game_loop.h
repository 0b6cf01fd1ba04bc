#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/game_form.h"
#include "controls/actions.h"
#include "controls/bindings.h"
#include "machine/cues_at_speed.h"
#include "machine/machine_clock.h"
#include "platform/buttons.h"
#include "platform/counter_feed.h"
#include "platform/painter.h"
#include "platform/records_keeper.h"
#include "platform/settings_file.h"
#include "platform/sound_controls.h"
#include "platform/window.h"

namespace forest {

// The window's event loop: sleeps until the next timer is due or input arrives, runs the
// timers up to the real clock, and draws what changed at most once a display refresh.
class GameLoop {
  public:
    struct Stats {
        std::uint64_t wakeups = 0;  // returns from waiting
        std::uint64_t firings = 0;
        std::uint64_t frames = 0;  // frames that repainted something
        double drawMs = 0;         // painting and handing over, all frames
        double firstFrameMs = 0;   // the whole board
        double longestFrameMs = 0;
    };

    GameLoop(GameForm& form, GameWindow& window, Painter& painter, std::string homePage);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // Until End or the close box.
    void run();
    // Real time since the loop started, in ms; the machine's time is clock().machineAt() of it.
    double elapsed() const;
    const Stats& stats() const { return stats_; }
    // Called once, right after the first frame is handed to the window, with elapsed().
    void onFirstFrame(std::function<void(double)> f) { firstFrame_ = std::move(f); }
    // The sound the player's keys control, and whose upkeep the loop wakes for.
    void controlSound(SoundControls* sound) { sound_ = sound; }
    // The settings the player's keys change and that are kept for the next run.
    void rememberIn(PlayerSettings* settings) { settings_ = settings; }
    // Which keys and gamepad buttons do what (the defaults until given).
    void bind(controls::Bindings bindings) { bindings_ = std::move(bindings); }
    // What an action does: every key, gamepad button and the like comes here.
    void act(controls::Action a, bool down = true, bool repeat = false);
    // Cues silenced while the window is not focused (B toggles it).
    void setMuteInBackground(bool on);
    // What the data counter shows; D shows and hides it, the arrows and Home browse its days.
    void feedCounter(CounterFeed* feed) { feed_ = feed; }
    // The records kept: a fault that stops them shows a sign once.
    void watchRecords(const RecordsKeeper* keeper) { keeper_ = keeper; }
    void setCounterShown(bool on);
    // A short sign on the board for about two seconds from now (paint/signs.h).
    // (zoomSign() gives the one for a zoom lowered to fit the screen.)
    void sign(std::string_view text) {
        painter_.signs().show(text, static_cast<Millis>(elapsed()));
    }

    // The player's time: the machine's clock at 1x, 2x, 4x or 8x, fast-forward while held,
    // and a skip to the next spin. The run is the same whatever is done with them.
    void playCues(CuesAtSpeed* cues) { cues_ = cues; }
    void setSpeed(int speed);
    int speed() const { return clock_.speed(); }
    void faster();
    void slower();
    void holdFastForward(bool held);
    void skip() {
        clock_.skip();
        sign(controls::signText(controls::Action::Skip, 0));
    }
    const MachineClock& clock() const { return clock_; }

  private:
    // Runs the timers up to the real time now (ms since the loop's start).
    void advanceTo(double now);
    void handle(const SDL_Event& e);
    // Mouse positions from the window's pixels to the board's.
    SDL_Event onBoard(const SDL_Event& e) const;
    void setHidden(bool minimised, bool covered);
    void click(Group button);
    // Gamepads plugged in or out, and their triggers.
    void gamepad(const SDL_Event& e);
    void signOf(controls::Action a, int value);
    // The cues and the mark on the board follow the clock's speed.
    void speedChanged();
    // The counter's news from the feed; whether there was any.
    bool updateCounter();
    void setFocused(bool focused);
    // The window as it is shown, saved as a PNG in the screenshots folder.
    void screenshot();
    void remember(SettingId id, int value) {
        if (settings_ != nullptr) settings_->change(id, value);
    }
    void draw();

    GameForm& form_;
    GameWindow& window_;
    Painter& painter_;
    ButtonPanel buttons_;
    std::string homePage_;
    Uint64 origin_;
    double ticksPerMs_;
    MachineClock clock_;
    CuesAtSpeed* cues_ = nullptr;
    Stats stats_;
    // Nothing is painted while the window is minimised or wholly covered.
    bool minimised_ = false;
    bool covered_ = false;
    std::function<void(double)> firstFrame_;
    SoundControls* sound_ = nullptr;
    PlayerSettings* settings_ = nullptr;
    bool muteInBackground_ = false;
    bool focused_ = true;
    CounterFeed* feed_ = nullptr;
    const RecordsKeeper* keeper_ = nullptr;
    bool recordsOn_ = true;
    bool counterNews_ = false;  // the feed changed since the counter was last given its day
    controls::Bindings bindings_;
    bool padsOn_ = false;
    std::vector<SDL_GameController*> pads_;
    bool leftTrigger_ = false, rightTrigger_ = false;
};

// The sign for a zoom held below the one asked for: the screen holds no larger window.
std::string zoomSign(int zoom);

}  // namespace forest
