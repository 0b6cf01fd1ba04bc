#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "records/recorder.h"

namespace forest::web {

// The wall clock and the local date, as the browser tells them.
records::UnixMillis unixNow();
std::string localDay(records::UnixMillis t);

// Hands the recorder's changes to the page's script (records.js), which keeps each session
// as a line of text in IndexedDB. A jackpot and End are written at once; spins and points
// at most ProgressEvery apart, and whatever is left when the page is hidden or closed.
class PageSink final : public records::RecordSink {
  public:
    static constexpr records::UnixMillis ProgressEvery = 5000;

    void sessionStarted(const records::Session& s) override;
    void jackpotSettled(const records::Session& s) override { write(s); }
    void progressed(const records::Session& s) override;
    void sessionEnded(const records::Session& s) override { write(s); }
    void flush();
    // The session as the store keeps it: under its key.
    records::Session kept(records::Session s) const {
        s.id = id_;
        return s;
    }

  private:
    void write(const records::Session& s);

    std::int64_t id_ = 0;
    records::UnixMillis writtenAt_ = 0;
    std::optional<records::Session> unwritten_;
};

}  // namespace forest::web
