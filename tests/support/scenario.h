#pragma once
#include <string>
#include <vector>

#include "board/game_form.h"
#include "board/random.h"
#include "machine/machine.h"

namespace forest::test {

// Records timer firings (those that changed something), sound commands and clicks.
class Recorder final : public Observer {
  public:
    struct Event {
        Millis at;
        std::string what;  // "Timer8", "play sto.mp3", "close ri2.mp3", "click Start"
    };
    void onTimer(Millis at, TimerId id, bool changed) override;
    void onSound(Millis at, bool play, std::string_view name) override;
    void onClick(Millis at, std::string_view button) override;

    std::vector<Event> events;
    std::vector<Event> sounds() const;
    // Times at which a timer fired with an effect.
    std::vector<Millis> firings(std::string_view timer) const;
};

// The whole machine in virtual time with scripted draws.
class Scenario {
  public:
    Scenario();
    // Queue a draw: the next Draw(n) returns k.
    Scenario& draw(int k, int n);
    // Advance virtual time to t (absolute ms).
    void runTo(Millis t) { form.engine().advanceTo(t); }
    void runFor(Millis d) { runTo(form.now() + d); }
    // Advance until the timer fires next (with an effect); fails the test if it does not
    // within the limit. Returns the firing time.
    Millis runUntilFired(TimerId id, Millis limit = 60000);
    void clickStart() { StartClick(form); }

    ScriptedRandom random;
    Recorder recorder;
    GameForm form;
};

}  // namespace forest::test
