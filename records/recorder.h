#pragma once
#include <functional>

#include "machine/game_events.h"
#include "records/record.h"

namespace forest::records {

// Where the recorder's facts go: the store on disk, the page's storage, a test.
class RecordSink {
  public:
    virtual ~RecordSink() = default;
    virtual void sessionStarted(const Session& s) = 0;
    // A jackpot settled; `s` already holds it (its last jackpot) with its spins and points.
    virtual void jackpotSettled(const Session& s) = 0;
    // Spins or points changed.
    virtual void progressed(const Session& s) = 0;
    // End: `s.ended` is set.
    virtual void sessionEnded(const Session& s) = 0;
};

// Keeps the running session from the game events alone (never from the board's captions)
// and tells a sink each change. Feed it as a GameEvents, and the clicks of Start and End.
// Points follow the machine's own rule: a normal-mode spin costs at its start, a round pays
// when it ends.
class Recorder final : public GameEvents {
  public:
    // Wall-clock time of a moment of timer time, and the local date of a wall-clock time.
    using WallClock = std::function<UnixMillis(Millis)>;
    using LocalDay = std::function<std::string(UnixMillis)>;

    Recorder(RecordSink* sink, WallClock clock, LocalDay day)
        : sink_(sink), clock_(std::move(clock)), day_(std::move(day)) {}

    void started(Millis at);
    void ended(Millis at);
    bool playing() const { return playing_; }
    const Session& session() const { return session_; }
    // Called whenever the session changed, after the sink (the counter redraws on it).
    void onChange(std::function<void()> f) { changed_ = std::move(f); }

    void spinStarted(Millis at, int mode) override;
    void jackpotShown(Millis at, odds::JackpotShow show, odds::Notice notice) override;
    void jackpotDrawn(Millis at, odds::Notice notice) override;
    void jackpotSettled(Millis at, bool kakuhenAfter, bool reLottery) override;
    void roundPaid(Millis at) override;

  private:
    void progressed(Millis at);

    RecordSink* sink_;
    WallClock clock_;
    LocalDay day_;
    std::function<void()> changed_;
    Session session_;
    bool playing_ = false;
    int mode_ = odds::NormalMode;
    Jackpot pending_;  // drawn, not yet settled
};

}  // namespace forest::records
