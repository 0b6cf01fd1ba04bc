#pragma once
#include <algorithm>
#include <cstdint>

namespace forest::sim {

// What one session of N spins brought.
struct SessionResult {
    std::int64_t endPoints = 0;
    std::int64_t deepestSlump = 0;    // largest drop of the points from a running high
    std::uint64_t longestDryRun = 0;  // most spins in a row without a jackpot
    std::uint32_t jackpots = 0;
};

// Follows a session spin by spin. Both engines feed it the points at the end of every spin,
// so a session means the same whichever engine played it. The session starts at 0 points,
// which is its first high.
class SessionMeter {
  public:
    void spinEnded(std::int64_t points, bool jackpot) {
        high_ = std::max(high_, points);
        r_.deepestSlump = std::max(r_.deepestSlump, high_ - points);
        if (jackpot) {
            ++r_.jackpots;
            dry_ = 0;
        } else {
            r_.longestDryRun = std::max(r_.longestDryRun, ++dry_);
        }
        r_.endPoints = points;
    }
    const SessionResult& result() const { return r_; }

  private:
    SessionResult r_;
    std::int64_t high_ = 0;
    std::uint64_t dry_ = 0;
};

}  // namespace forest::sim
