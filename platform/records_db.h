#pragma once
// The records file: one SQLite connection, its schema and every statement the game runs.
//
// How it works. The schema is a table of migration steps; `PRAGMA user_version` is the number
// of steps a file has taken. Opening a file runs the steps it lacks in one transaction, so a
// file made by any earlier version of the game is brought up to date and a crash halfway
// leaves it as it was. WAL mode lets the data counter read while a game writes, and two games
// write one after the other (each waits for the other's lock up to the busy timeout). A
// jackpot is one transaction with its session's spins and points; every statement is
// prepared once, with bound values.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "records/record.h"

namespace forest {

// A fault with the records file, as one sentence a player can act on.
class RecordsError : public std::runtime_error {
  public:
    RecordsError(const std::string& what, bool unreadable, bool unwritable = false)
        : std::runtime_error(what), unreadable_(unreadable), unwritable_(unwritable) {}
    // The file is not a database or is damaged: it should be moved aside, never reused.
    bool unreadable() const { return unreadable_; }
    // The file or its folder cannot be written (or made); it may still be read.
    bool unwritable() const { return unwritable_; }

  private:
    bool unreadable_;
    bool unwritable_;
};

struct RecordsDbOptions {
    int busyTimeoutMs = 3000;
    bool create = true;               // false: a missing file is not made (the export)
    bool readOnly = false;            // only read: nothing made, migrated or written
    std::optional<int> maxPageCount;  // tests: a full disk
};

// The schema's migration steps, oldest first; the schema's version is their count.
struct Migration {
    int version;  // user_version after the step
    std::string_view sql;
};
extern const std::vector<Migration> Migrations;
int schemaVersion();

class RecordsDb {
  public:
    // Opens or creates the file and brings its schema up to date. Throws RecordsError.
    RecordsDb(const std::filesystem::path& path, const RecordsDbOptions& options);
    ~RecordsDb();
    RecordsDb(const RecordsDb&) = delete;
    RecordsDb& operator=(const RecordsDb&) = delete;

    // Every write throws RecordsError.
    std::int64_t addSession(const records::Session& s);
    void updateSession(std::int64_t id, const records::Session& s);
    // The session's last jackpot, with its spins and points, in one transaction.
    void addJackpot(std::int64_t id, const records::Session& s);

    // Sessions in the order they started: all of them, or one day's.
    std::vector<records::Session> sessions(std::optional<std::string> day = std::nullopt);
    // The days that have sessions, oldest first.
    std::vector<std::string> days();

  private:
    struct Statement;
    [[noreturn]] void fail();
    [[noreturn]] void fail(int code);
    void exec(const char* sql);
    void useWal();
    std::string pragmaText(const char* sql);
    // Opens the file and reads its schema version, which this game must know; throws
    // RecordsError. The caller closes on a throw.
    int openFile(const std::string& name, int flags);
    void checkIntact();
    void checkVersion(int version);
    void openReadOnly();
    void migrate();
    void prepare();
    void close();

    std::filesystem::path path_;
    int busyTimeoutMs_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statement> insertSession_, updateSession_, insertJackpot_, selectAll_,
        selectDay_, selectJackpots_, selectDays_, begin_, commit_;
};

}  // namespace forest
