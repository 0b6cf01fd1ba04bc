/*
 * Runs a whole game in virtual time and keeps what its observer hears as one list of timed
 * strings. A test queues draws, advances the engine, then reads the list back by filtering on the
 * text, so the wording built in the handlers is what the queries match.
 */
#include "tests/support/scenario.h"

#include <gtest/gtest.h>

namespace forest::test {

void Recorder::onTimer(Millis at, TimerId id, bool changed) {
    // A firing without effect leaves no event, so runUntilFired runs past it.
    if (changed) events.push_back({at, std::string(TimerTable[static_cast<int>(id)].name)});
}

void Recorder::onSound(Millis at, bool play, std::string_view name) {
    events.push_back({at, (play ? "play " : "close ") + std::string(name)});
}

void Recorder::onClick(Millis at, std::string_view button) {
    events.push_back({at, "click " + std::string(button)});
}

std::vector<Recorder::Event> Recorder::sounds() const {
    std::vector<Event> out;
    for (const Event& e : events) {
        if (e.what.starts_with("play ") || e.what.starts_with("close ")) out.push_back(e);
    }
    return out;
}

std::vector<Millis> Recorder::firings(std::string_view timer) const {
    std::vector<Millis> out;
    for (const Event& e : events) {
        if (e.what == timer) out.push_back(e.at);
    }
    return out;
}

Scenario::Scenario() : form(Machine(), Services{&random, nullptr, nullptr, &recorder}) {}

Scenario& Scenario::draw(int k, int n) {
    random.pushDraw(k, n);
    return *this;
}

Millis Scenario::runUntilFired(TimerId id, Millis limit) {
    const std::string_view name = TimerTable[static_cast<int>(id)].name;
    const std::size_t seen = recorder.firings(name).size();
    const Millis end = form.now() + limit;
    while (form.now() < end) {
        const auto next = form.engine().nextDue();
        // From 1000 with a limit of 500, a timer due at 1500 passes this check and one due at 1501
        // ends the search.
        if (!next || *next > end) break;
        form.engine().fireNext(*next);
        const auto fired = recorder.firings(name);
        if (fired.size() > seen) return fired.back();
    }
    ADD_FAILURE() << name << " did not fire within " << limit << " ms";
    return -1;
}

}  // namespace forest::test
