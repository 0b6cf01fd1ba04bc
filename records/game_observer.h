#pragma once
#include "board/services.h"
#include "machine/game_events.h"
#include "records/recorder.h"

namespace forest::records {

// Watches the machine for the recorder: decodes the firings into game events and takes the
// clicks of Start and End. Everything is passed on to `next` unchanged; the machine never
// knows it is watched.
class GameObserver final : public Observer {
  public:
    GameObserver(Recorder& recorder, Observer* next) : recorder_(recorder), next_(next) {}
    void attach(const GameForm& form) { form_ = &form; }

    bool wantsChanges() const override { return next_ != nullptr && next_->wantsChanges(); }
    void onChange(std::int64_t ms, int slot, Property property) override {
        if (next_ != nullptr) next_->onChange(ms, slot, property);
    }
    void onTimer(std::int64_t ms, TimerId id, bool changed) override {
        if (changed && form_ != nullptr) decoder_.fired(*form_, ms, id);
        if (next_ != nullptr) next_->onTimer(ms, id, changed);
    }
    void onSound(std::int64_t ms, bool play, std::string_view name) override {
        if (next_ != nullptr) next_->onSound(ms, play, name);
    }
    void onClick(std::int64_t ms, std::string_view button) override {
        if (button == "Start") recorder_.started(ms);
        if (button == "End") recorder_.ended(ms);
        if (next_ != nullptr) next_->onClick(ms, button);
    }

  private:
    Recorder& recorder_;
    Observer* next_;
    const GameForm* form_ = nullptr;
    GameEventDecoder decoder_{recorder_};
};

}  // namespace forest::records
