/*
 * Decides for each cue whether it reaches the player, by comparing machine times.
 */
#include "machine/cues_at_speed.h"

#include <cmath>

namespace forest {

void CuesAtSpeed::play(std::string_view name) {
    if (skipping_) return;
    const Millis at = engine_ != nullptr ? engine_->now() : 0;
    const std::optional<double> length = length_ ? length_(name) : std::nullopt;
    if (!length) {
        out_.play(name);
        return;
    }
    const auto lasts = static_cast<Millis>(std::ceil(*length * speed_));
    // At 8x a 500 ms cue lasts 4000 ms of machine time; started at 1000, it is dropped once the
    // window is catching up to 5000.
    if (at + lasts <= caughtUpTo_) return;  // over before the window got there
    auto found = startedAt_.find(name);
    if (speed_ > 1 && found != startedAt_.end() && at < found->second + lasts) return;
    if (found == startedAt_.end()) {
        startedAt_.emplace(std::string(name), at);
    } else {
        found->second = at;
    }
    out_.play(name);
}

void CuesAtSpeed::close(std::string_view name) {
    // Forgetting the start lets the next play sound at once.
    if (auto found = startedAt_.find(name); found != startedAt_.end()) startedAt_.erase(found);
    out_.close(name);
}

}  // namespace forest
