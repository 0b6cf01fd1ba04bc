/*
 * Keeps play sessions and their jackpots in one SQLite file. The constructor opens the file,
 * switches it to WAL, checks it, brings its schema up to date and then compiles the statements;
 * that order matters, since the statements name tables and columns the migrations make. Reads and
 * writes reuse those statements through Statement, whose step() resets them once done. A failed
 * open, exec or step becomes a RecordsError built in fail(), which also says whether the file was
 * unreadable or unwritable. With the readOnly option openReadOnly() does the opening instead and
 * migrates nothing.
 */
#include "platform/records_db.h"

#include <cctype>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

namespace forest {

namespace fs = std::filesystem;
using records::Jackpot;
using records::Session;

// Append to the end with a higher number: schemaVersion() takes the last entry as the newest, and
// migrate() runs the entries in list order. A step that has run on a player's file is not run
// again there, so editing it changes nothing for that file. In step 2 the division by 1000 turns
// milliseconds into the seconds that unixepoch expects.
const std::vector<Migration> Migrations = {
    {1, R"sql(
CREATE TABLE sessions (
    id INTEGER PRIMARY KEY,
    started INTEGER NOT NULL,
    ended INTEGER,
    updated INTEGER NOT NULL,
    spins INTEGER NOT NULL,
    points INTEGER NOT NULL
);
CREATE TABLE jackpots (
    id INTEGER PRIMARY KEY,
    session INTEGER NOT NULL REFERENCES sessions(id),
    time INTEGER NOT NULL,
    spin INTEGER NOT NULL,
    spins_since_previous INTEGER NOT NULL,
    mode_before TEXT NOT NULL,
    presentation TEXT NOT NULL,
    notice TEXT NOT NULL,
    re_lottery INTEGER NOT NULL,
    kakuhen_after INTEGER NOT NULL
);
)sql"},
    // The data counter browses by day: the local date each session started on.
    {2, R"sql(
ALTER TABLE sessions ADD COLUMN day TEXT NOT NULL DEFAULT '';
UPDATE sessions SET day = date(started / 1000, 'unixepoch', 'localtime');
CREATE INDEX sessions_by_day ON sessions(day, started);
CREATE INDEX jackpots_by_session ON jackpots(session, spin);
)sql"},
};

int schemaVersion() {
    return Migrations.back().version;
}

namespace {
bool unreadableCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool unwritableCode(int code) {
    // Extended codes keep the primary code in the low byte, so the mask catches the variants:
    // 1032, a read-only code, gives 8, which is SQLITE_READONLY.
    const int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

std::string causeOf(sqlite3* db, int code, int busyTimeoutMs) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            return "it is not a records database";
        case SQLITE_CORRUPT:
            return "it is damaged";
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program held it locked for more than " +
                   std::to_string(busyTimeoutMs / 1000.0).substr(0, 3) + " s";
        case SQLITE_READONLY:
            return "it cannot be written (" + std::string(sqlite3_errmsg(db)) + ")";
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return "it cannot be opened or created (" + std::string(sqlite3_errmsg(db)) + ")";
        default:
            return db != nullptr ? std::string(sqlite3_errmsg(db)) : sqlite3_errstr(code);
    }
}
}  // namespace

struct RecordsDb::Statement {
    Statement(RecordsDb& owner, const char* sql) : db(owner) {
        // A failed prepare leaves stmt null and fail() throws out of the constructor, so the
        // destructor does not run and has nothing to free.
        if (sqlite3_prepare_v3(owner.db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
            SQLITE_OK)
            owner.fail();
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, std::int64_t v) {
        sqlite3_bind_int64(stmt, i, v);
        return *this;
    }
    Statement& bind(int i, std::string_view v) {
        sqlite3_bind_text(stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindNull(int i) {
        sqlite3_bind_null(stmt, i);
        return *this;
    }
    // A row: true; done: false, and the statement is ready to run again. Throws on a fault.
    bool step() {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) return true;
        // Reset on a fault as well as at the end, so the statement can be used again and a
        // half-run read holds no lock. A caller that stops before false leaves the statement open,
        // with its bindings.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) db.fail(rc);
        return false;
    }
    std::int64_t integer(int col) const { return sqlite3_column_int64(stmt, col); }
    bool isNull(int col) const { return sqlite3_column_type(stmt, col) == SQLITE_NULL; }
    std::string text(int col) const {
        const auto* p = sqlite3_column_text(stmt, col);
        return p != nullptr ? std::string(reinterpret_cast<const char*>(p)) : std::string();
    }

    RecordsDb& db;
    sqlite3_stmt* stmt = nullptr;
};

void RecordsDb::fail() {
    fail(sqlite3_extended_errcode(db_));
}

void RecordsDb::fail(int code) {
    throw RecordsError(path_.string() + ": " + causeOf(db_, code, busyTimeoutMs_),
                       unreadableCode(code), unwritableCode(code));
}

void RecordsDb::exec(const char* sql) {
    if (const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) fail(rc);
}

std::string RecordsDb::pragmaText(const char* sql) {
    Statement s(*this, sql);
    std::string out = s.step() ? s.text(0) : std::string();
    // Steps to the end although one row is wanted, so a fault after the first row still throws.
    while (s.step()) {
    }
    return out;
}

RecordsDb::RecordsDb(const fs::path& path, const RecordsDbOptions& options)
    : path_(path), busyTimeoutMs_(options.busyTimeoutMs) {
    if (options.readOnly) {
        openReadOnly();
        return;
    }
    try {
        openFile(path.string(), SQLITE_OPEN_READWRITE | (options.create ? SQLITE_OPEN_CREATE : 0));
        // SQLite opens a file it may not write for reading alone, without a word: say so now,
        // not at the first jackpot.
        if (sqlite3_db_readonly(db_, "main") == 1) {
            throw RecordsError(path_.string() + ": it cannot be written (the file is read-only)",
                               false, true);
        }
        // The journal mode, and foreign_keys below, cannot change inside a transaction, so both
        // are set before migrate() opens one.
        useWal();
        checkIntact();
        // A commit reaches the disk before the game goes on: a power loss costs the last
        // few seconds, never the file.
        exec("PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON");
        // The cap makes SQLite report a full disk when the file would grow past it, so that case
        // can be met at a chosen size.
        if (options.maxPageCount)
            exec(("PRAGMA max_page_count=" + std::to_string(*options.maxPageCount)).c_str());
        migrate();
        prepare();
    } catch (...) {
        // A constructor that throws does not get its destructor run, so the connection and
        // statements are released here.
        close();
        throw;
    }
}

namespace {

// A path as a file: URI, so SQLite takes its read-only parameters.
std::string fileUri(const fs::path& path, std::string_view parameters) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // Bytes that mean something in a URI, such as ? or %, must be escaped or the path would be cut
    // or misread. A space is 0x20: the high half gives 2 and the low half 0, hence %20.
    for (const char ch : fs::absolute(path).string()) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += ch;
        } else {
            uri += '%';
            uri += Hex[c >> 4];
            uri += Hex[c & 15];
        }
    }
    return uri + "?" + std::string(parameters);
}

}  // namespace

void RecordsDb::openReadOnly() {
    // A folder that cannot be written holds no place for the log a read of a WAL file needs:
    // then the file is read as it stands, which it does while no game can write it either.
    for (const char* parameters : {"mode=ro", "mode=ro&immutable=1"}) {
        close();
        try {
            const int version =
                openFile(fileUri(path_, parameters), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
            checkIntact();
            // A newer file was already refused in openFile(), so a difference here means an older
            // one, which migrate() cannot bring forward without writing.
            if (version != schemaVersion()) {
                throw RecordsError(path_.string() +
                                       ": an older game made it, and it cannot be written to "
                                       "bring it up to date",
                                   false);
            }
            prepare();
            return;
        } catch (const RecordsError& e) {
            // Only a log that cannot be made is worth the second way.
            if (!e.unwritable() || std::string_view(parameters) != "mode=ro") {
                // The constructor's catch does not cover this path, so it closes for itself. A
                // missing file fails both ways with SQLITE_CANTOPEN and ends here on the second.
                close();
                throw;
            }
        }
    }
}

RecordsDb::~RecordsDb() {
    close();
}

void RecordsDb::close() {
    // Statements first: a connection with a statement left open stays open.
    for (auto* s : {&insertSession_, &updateSession_, &insertJackpot_, &selectAll_, &selectDay_,
                    &selectJackpots_, &selectDays_, &begin_, &commit_})
        s->reset();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

int RecordsDb::openFile(const std::string& name, int flags) {
    if (const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr); rc != SQLITE_OK)
        fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    // The first read of the file: a file of another kind fails here. A newer game's file is
    // left exactly as it is.
    const std::string text = pragmaText("PRAGMA user_version");
    const int version = text.empty() ? 0 : std::stoi(text);
    checkVersion(version);
    return version;
}

void RecordsDb::useWal() {
    // Two games opening a new file at once both switch it to WAL. SQLite answers the loser
    // "locked" at once, without waiting on the busy timeout (it holds a read lock it would
    // have to upgrade), so the wait is ours.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs_);
    for (;;) {
        std::string mode;
        const int rc = sqlite3_exec(
            db_, "PRAGMA journal_mode=WAL",
            [](void* out, int, char** values, char**) {
                if (values[0] != nullptr) *static_cast<std::string*>(out) = values[0];
                return 0;
            },
            &mode, nullptr);
        if (rc == SQLITE_OK) {
            if (mode != "wal") fail(SQLITE_CANTOPEN);
            return;
        }
        // Faults other than a busy file are not retried. With a timeout of 1000 ms the 5 ms pauses
        // allow at most about 200 tries.
        if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) fail(rc);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void RecordsDb::checkIntact() {
    if (pragmaText("PRAGMA quick_check") != "ok") fail(SQLITE_CORRUPT);
}

void RecordsDb::checkVersion(int version) {
    if (version > schemaVersion()) {
        throw RecordsError(path_.string() + ": a newer version of the game made it (schema " +
                               std::to_string(version) + ", this game knows " +
                               std::to_string(schemaVersion()) + ")",
                           false);
    }
}

void RecordsDb::migrate() {
    // Two games starting at once: the second waits here, then finds nothing left to do.
    exec("BEGIN IMMEDIATE");
    try {
        // Read again under the write lock, as another game may have moved the version since
        // openFile() saw it.
        int version = 0;
        {
            Statement v(*this, "PRAGMA user_version");
            if (v.step()) version = static_cast<int>(v.integer(0));
            while (v.step()) {
            }
        }
        checkVersion(version);
        for (const Migration& m : Migrations) {
            // At version 1 step 1 is passed over and step 2 runs; at 2 neither does. The version
            // is written in the same transaction as the step, so a rollback undoes both.
            if (m.version <= version) continue;
            exec(std::string(m.sql).c_str());
            exec(("PRAGMA user_version=" + std::to_string(m.version)).c_str());
        }
        exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void RecordsDb::prepare() {
    insertSession_ = std::make_unique<Statement>(
        *this,
        "INSERT INTO sessions (day, started, ended, updated, spins, points) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    updateSession_ = std::make_unique<Statement>(
        *this,
        "UPDATE sessions SET ended = ?2, updated = ?3, spins = ?4, points = ?5 WHERE id = ?1");
    insertJackpot_ = std::make_unique<Statement>(
        *this,
        "INSERT INTO jackpots (session, time, spin, spins_since_previous, mode_before, "
        "presentation, notice, re_lottery, kakuhen_after) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    constexpr const char* SessionColumns =
        "SELECT id, day, started, ended, updated, spins, points FROM sessions ";
    selectAll_ = std::make_unique<Statement>(
        *this, (std::string(SessionColumns) + "ORDER BY started, id").c_str());
    selectDay_ = std::make_unique<Statement>(
        *this, (std::string(SessionColumns) + "WHERE day = ?1 ORDER BY started, id").c_str());
    selectJackpots_ = std::make_unique<Statement>(
        *this,
        "SELECT time, spin, spins_since_previous, mode_before, presentation, notice, "
        "re_lottery, kakuhen_after FROM jackpots WHERE session = ?1 ORDER BY spin, id");
    selectDays_ =
        std::make_unique<Statement>(*this, "SELECT DISTINCT day FROM sessions ORDER BY day");
    begin_ = std::make_unique<Statement>(*this, "BEGIN IMMEDIATE");
    commit_ = std::make_unique<Statement>(*this, "COMMIT");
}

std::int64_t RecordsDb::addSession(const Session& s) {
    Statement& st = *insertSession_;
    st.bind(1, std::string_view(s.day)).bind(2, s.started);
    if (s.ended) {
        st.bind(3, *s.ended);
    } else {
        st.bindNull(3);
    }
    st.bind(4, s.updated).bind(5, s.spins).bind(6, s.points).step();
    // Read right after the insert: a jackpot's insert on this connection would replace it. The
    // caller needs it for updateSession() and addJackpot().
    return sqlite3_last_insert_rowid(db_);
}

void RecordsDb::updateSession(std::int64_t id, const Session& s) {
    // day and started stay as first written. An id that matches no row changes nothing and raises
    // no fault.
    Statement& st = *updateSession_;
    st.bind(1, id);
    if (s.ended) {
        st.bind(2, *s.ended);
    } else {
        st.bindNull(2);
    }
    st.bind(3, s.updated).bind(4, s.spins).bind(5, s.points).step();
}

void RecordsDb::addJackpot(std::int64_t id, const Session& s) {
    // Writes the last jackpot alone, so s.jackpots must not be empty and a call belongs to each
    // new one.
    const Jackpot& j = s.jackpots.back();
    // Outside the try, since a failed begin leaves nothing to roll back. IMMEDIATE takes the write
    // lock now instead of halfway through.
    begin_->step();
    try {
        insertJackpot_->bind(1, id)
            .bind(2, j.time)
            .bind(3, j.spin)
            .bind(4, j.spinsSincePrevious)
            .bind(5, records::modeName(j.modeBefore))
            .bind(6, records::showName(j.show))
            .bind(7, records::noticeName(j.notice))
            .bind(8, std::int64_t{j.reLottery})
            .bind(9, std::int64_t{j.kakuhenAfter})
            .step();
        // Opens no transaction of its own, so the new totals and the jackpot are kept or lost
        // together.
        updateSession(id, s);
        commit_->step();
    } catch (...) {
        // Whatever failed, the file keeps none of this jackpot.
        if (sqlite3_get_autocommit(db_) == 0)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // SQLite may roll back by itself on some faults, such as a full disk, and autocommit is
        // then on again; a second ROLLBACK would fail. The first fault is what the caller gets.
        throw;
    }
}

std::vector<Session> RecordsDb::sessions(std::optional<std::string> day) {
    Statement& st = day ? *selectDay_ : *selectAll_;
    if (day) st.bind(1, std::string_view(*day));
    std::vector<Session> out;
    while (st.step()) {
        Session s;
        s.id = st.integer(0);
        s.day = st.text(1);
        s.started = st.integer(2);
        if (!st.isNull(3)) s.ended = st.integer(3);
        s.updated = st.integer(4);
        s.spins = st.integer(5);
        s.points = st.integer(6);
        out.push_back(std::move(s));
    }
    for (Session& s : out) {
        Statement& j = *selectJackpots_;
        j.bind(1, s.id);
        while (j.step()) {
            Jackpot k;
            k.time = j.integer(0);
            k.spin = j.integer(1);
            k.spinsSincePrevious = j.integer(2);
            // Text other than kakuhen reads as the normal mode, and names unknown to this game
            // fall back to Normal and None, so an odd row does not stop the read.
            k.modeBefore = j.text(3) == "kakuhen" ? odds::KakuhenMode : odds::NormalMode;
            k.show = records::showNamed(j.text(4)).value_or(odds::JackpotShow::Normal);
            k.notice = records::noticeNamed(j.text(5)).value_or(odds::Notice::None);
            k.reLottery = j.integer(6) != 0;
            k.kakuhenAfter = j.integer(7) != 0;
            s.jackpots.push_back(k);
        }
    }
    return out;
}

std::vector<std::string> RecordsDb::days() {
    std::vector<std::string> out;
    while (selectDays_->step()) out.push_back(selectDays_->text(0));
    return out;
}

}  // namespace forest
