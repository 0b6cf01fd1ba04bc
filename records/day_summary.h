#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "records/record.h"

namespace forest::records {

// A jackpot as the data counter lists it.
struct JackpotLine {
    std::int64_t spinsTook = 0;  // spins since the day's previous jackpot
    bool kakuhenAfter = false;
    int chain = 1;  // its place in its chain: 1 won in normal mode, 2 the next in kakuhen, ...
    bool operator==(const JackpotLine&) const = default;
};

// One day of play as a hall's data counter shows it: every session of the day, in the order
// they started, as if one player had sat at the machine all day.
struct DaySummary {
    static constexpr std::size_t LastJackpots = 10;

    std::string day;
    std::int64_t spinsSinceLastJackpot = 0;
    std::int64_t spins = 0;
    int kakuhenJackpots = 0;  // by the mode the jackpot led to, as the panel counts them
    int normalJackpots = 0;
    std::vector<JackpotLine> lastJackpots;  // newest first, at most LastJackpots
    // The day's points over the day's spins, from (0, 0): each session's slump, one after
    // the other.
    std::vector<SlumpPoint> slump;
    bool operator==(const DaySummary&) const = default;
};

DaySummary summarize(std::string day, std::span<const Session> sessions);

// Today's data: the day's sessions read from the records, and the session being played.
class Today {
  public:
    // The day's stored sessions, without the running one.
    void load(std::string day, std::vector<Session> earlier);
    void live(const Session& running);
    const std::string& day() const { return day_; }
    const DaySummary& summary();

  private:
    std::string day_;
    std::vector<Session> sessions_;
    bool hasLive_ = false;
    bool dirty_ = true;
    DaySummary summary_;
};

}  // namespace forest::records
