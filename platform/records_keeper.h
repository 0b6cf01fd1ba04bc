#pragma once
// The records kept on disk while the game plays. The game's thread only hands each change
// over; a thread of the keeper's own opens the file and writes it, so a slow disk or a file
// another game holds locked never stalls the machine. A jackpot is written at once (one
// transaction); spins and points at most ProgressEvery apart, and at End.
//
// A fault costs the records, never the game: one warning on stderr names the file and the
// cause, and the game plays on keeping nothing. A file (or folder) that cannot be written is
// still read for the data counter's days. A file that is not a database, or a damaged
// one, is moved aside as records.sqlite3.bad-<time> (with its -wal and -shm), never deleted
// or written over; the next game starts a new one.
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/records_db.h"
#include "records/recorder.h"

namespace forest {

// $XDG_STATE_HOME/forest-spring/records.sqlite3, with ~/.local/state when XDG_STATE_HOME is
// unset or not absolute; empty when neither can be told.
std::filesystem::path recordsPath();
records::UnixMillis unixNow();
// The local date of a moment, YYYY-MM-DD.
std::string localDay(records::UnixMillis t);

// Moves an unreadable records file aside (and its -wal and -shm beside it) under a name
// that is not taken. Returns the new name, or throws std::filesystem::filesystem_error.
std::filesystem::path moveAside(const std::filesystem::path& file, records::UnixMillis now);

struct KeeperOptions {
    RecordsDbOptions db;
    int progressEveryMs = 5000;
};

class RecordsKeeper final : public records::RecordSink {
  public:
    explicit RecordsKeeper(std::filesystem::path path, KeeperOptions options = {},
                           std::FILE* warnings = stderr);
    // Writes what is left and closes the file.
    ~RecordsKeeper() override;
    RecordsKeeper(const RecordsKeeper&) = delete;
    RecordsKeeper& operator=(const RecordsKeeper&) = delete;

    void sessionStarted(const records::Session& s) override;
    void jackpotSettled(const records::Session& s) override;
    void progressed(const records::Session& s) override;
    void sessionEnded(const records::Session& s) override;

    // Waits until everything handed over so far is written, or given up.
    void flush();
    // Reads on the keeper's thread, after everything handed over before: the day's sessions
    // (all sessions without a day) and the days that have any. Empty without a file.
    std::future<std::vector<records::Session>> sessions(std::optional<std::string> day);
    std::future<std::vector<std::string>> days();
    // False once a fault has stopped the records (after its warning).
    bool keeping() const;
    const std::filesystem::path& path() const { return path_; }

  private:
    enum class Kind { Start, Jackpot, End, Read };
    struct Change {
        Kind kind;
        records::Session session;              // without its jackpots but the one a Jackpot adds
        std::function<void(RecordsDb*)> read;  // Read: runs with the file, or null
    };

    void post(Kind kind, const records::Session& s);
    void postRead(std::function<void(RecordsDb*)> read);
    void run();
    void apply(const Change& c);
    void writeProgress(const records::Session& s);
    void giveUp(const RecordsError& e);
    // After a file that cannot be written: opened to be read only, or false.
    bool openToRead();
    void readOnly(const RecordsError& e);

    std::filesystem::path path_;
    KeeperOptions options_;
    std::FILE* warnings_;
    std::unique_ptr<RecordsDb> db_;  // the writer thread's alone
    std::int64_t sessionId_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Change> queue_;
    std::optional<records::Session> progress_;  // the latest spins and points, unwritten
    // flush() asks by raising flushAsked_ and waits for the writer to reach it.
    std::uint64_t flushAsked_ = 0, flushDone_ = 0;
    bool stop_ = false;
    bool keeping_ = true;
    bool readable_ = true;  // reads still answered from the file (kept, or only read)
    std::thread thread_;
};

}  // namespace forest
