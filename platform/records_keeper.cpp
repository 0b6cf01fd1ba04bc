/*
 * Turns calls from the game into a queue of changes that one writer thread takes in batches and
 * applies to the database. post, postRead and progressed fill queue_ and progress_ under mutex_
 * and wake run, which swaps them out, drops the lock and then works on db_ and sessionId_. A fault
 * on opening or writing ends in giveUp or readOnly, and both clear keeping_, so later writes are
 * dropped on arrival. A session's start must be handed over first, because applying it yields the
 * row id its later changes are written to.
 */
#include "platform/records_keeper.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <utility>

namespace forest {

namespace fs = std::filesystem;
using records::Session;

fs::path recordsPath() {
    fs::path base;
    // A relative value is passed over, so the file's place can't depend on the working directory.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
        base = state;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        base = fs::path(home) / ".local" / "state";
    } else {
        return {};
    }
    return base / "forest-spring" / "records.sqlite3";
}

records::UnixMillis unixNow() {
    using namespace std::chrono;
    // Wall-clock time, which can jump when the clock is set; run times its waits with steady_clock
    // instead.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string localDay(records::UnixMillis t) {
    const std::time_t seconds = static_cast<std::time_t>(t / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char out[16];
    std::strftime(out, sizeof out, "%Y-%m-%d", &local);
    return out;
}

fs::path moveAside(const fs::path& file, records::UnixMillis now) {
    const std::time_t seconds = static_cast<std::time_t>(now / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[24];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = file.string() + ".bad-" + stamp;
    fs::path target = base;
    // Tries base, then base-2, base-3 and so on. A leftover -wal also makes a name taken, since
    // SQLite pairs a database with its log by name and rename would replace the old one.
    for (int n = 2; fs::exists(target) || fs::exists(target.string() + "-wal"); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(file, target);
    for (const char* side : {"-wal", "-shm"}) {
        // With an error code, a side file that can't be looked up counts as absent instead of
        // throwing.
        std::error_code ec;
        if (fs::exists(file.string() + side, ec))
            fs::rename(file.string() + side, target.string() + side);
    }
    return target;
}

namespace {
// The session's own fields; its jackpots stay with the recorder.
Session headerOf(const Session& s) {
    Session h;
    h.day = s.day;
    h.started = s.started;
    h.ended = s.ended;
    h.updated = s.updated;
    h.spins = s.spins;
    h.points = s.points;
    return h;
}
}  // namespace

RecordsKeeper::RecordsKeeper(fs::path path, KeeperOptions options, std::FILE* warnings)
    : path_(std::move(path)), options_(options), warnings_(warnings) {
    // Started in the body, when every member that run uses has been initialized.
    thread_ = std::thread([this] { run(); });
}

RecordsKeeper::~RecordsKeeper() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the writer can't miss it between testing its condition and going
        // to sleep.
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void RecordsKeeper::post(Kind kind, const Session& s) {
    {
        std::lock_guard lock(mutex_);
        if (!keeping_) return;
        Change c{kind, headerOf(s), {}};
        // The recorder must have added the jackpot before this call: back() needs a list that
        // isn't empty.
        if (kind == Kind::Jackpot) c.session.jackpots.push_back(s.jackpots.back());
        queue_.push_back(std::move(c));
        // What the change carries is newer than any progress still waiting.
        if (kind != Kind::Start) progress_.reset();
    }
    wake_.notify_one();
}

void RecordsKeeper::postRead(std::function<void(RecordsDb*)> read) {
    {
        std::lock_guard lock(mutex_);
        // giveUp clears both flags and empties the queue under this same mutex, so a read is
        // either queued in time to be answered or answered here with null, on the caller's thread
        // and outside the lock.
        if (keeping_ || readable_) {
            queue_.push_back({Kind::Read, {}, std::move(read)});
            read = nullptr;
        }
    }
    if (read) {
        read(nullptr);
    } else {
        wake_.notify_one();
    }
}

std::future<std::vector<Session>> RecordsKeeper::sessions(std::optional<std::string> day) {
    // Shared because std::function needs a copyable callable and a promise can only be moved.
    auto promise = std::make_shared<std::promise<std::vector<Session>>>();
    auto future = promise->get_future();
    postRead([promise, day](RecordsDb* db) {
        std::vector<Session> out;
        try {
            if (db != nullptr) out = db->sessions(day);
        } catch (const RecordsError&) {
            // The records are out of reach: the counter shows nothing kept.
        }
        promise->set_value(std::move(out));
    });
    return future;
}

std::future<std::vector<std::string>> RecordsKeeper::days() {
    auto promise = std::make_shared<std::promise<std::vector<std::string>>>();
    auto future = promise->get_future();
    postRead([promise](RecordsDb* db) {
        std::vector<std::string> out;
        try {
            // A failed read is caught here and yields an empty list, so it doesn't reach giveUp
            // and stop the writing.
            if (db != nullptr) out = db->days();
        } catch (const RecordsError&) {
        }
        promise->set_value(std::move(out));
    });
    return future;
}

void RecordsKeeper::sessionStarted(const Session& s) {
    post(Kind::Start, s);
}
void RecordsKeeper::jackpotSettled(const Session& s) {
    post(Kind::Jackpot, s);
}
void RecordsKeeper::sessionEnded(const Session& s) {
    post(Kind::End, s);
}

void RecordsKeeper::progressed(const Session& s) {
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        if (!keeping_) return;
        first = !progress_;
        progress_ = headerOf(s);
    }
    // The writer sets itself a time for the first one; later ones only replace it.
    if (first) wake_.notify_one();
}

void RecordsKeeper::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t asked = ++flushAsked_;
    wake_.notify_one();
    // Compares with >= because one turn can serve several callers: if two raise the count to 4 and
    // 5 before the writer copies it, flushDone_ goes straight to 5 and releases both.
    idle_.wait(lock, [&] { return flushDone_ >= asked; });
}

bool RecordsKeeper::keeping() const {
    std::lock_guard lock(mutex_);
    return keeping_;
}

// Runs on the writer thread with mutex_ not held, since it locks it below.
void RecordsKeeper::giveUp(const RecordsError& e) {
    const bool wasOpen = db_ != nullptr;
    // Closed before the file is moved, so no open connection is left on the renamed file.
    db_.reset();
    std::string what = e.what();
    if (e.unreadable()) {
        try {
            what += "; moved aside to " + moveAside(path_, unixNow()).string();
        } catch (const fs::filesystem_error& moved) {
            what += "; it could not be moved aside (" + moved.code().message() + ")";
        }
    }
    std::fprintf(warnings_, "forest-spring: records: %s; this game keeps no %srecords\n",
                 what.c_str(), wasOpen ? "more " : "");
    std::fflush(warnings_);
    std::lock_guard lock(mutex_);
    keeping_ = false;
    readable_ = false;
    // Waiting reads get null so that their futures are fulfilled; waiting writes are dropped. The
    // callbacks run under mutex_ and must not call back into the keeper.
    for (const Change& c : queue_)
        if (c.kind == Kind::Read) c.read(nullptr);
    queue_.clear();
    progress_.reset();
}

bool RecordsKeeper::openToRead() {
    // Nothing to read where there is no file.
    std::error_code ec;
    if (!fs::is_regular_file(path_, ec)) return false;
    RecordsDbOptions read = options_.db;
    read.readOnly = true;
    try {
        db_ = std::make_unique<RecordsDb>(path_, read);
    } catch (const RecordsError&) {
        return false;
    }
    return true;
}

void RecordsKeeper::readOnly(const RecordsError& e) {
    // The earlier days stay on the counter; this game's play is kept by no one.
    std::fprintf(warnings_,
                 "forest-spring: records: %s; this game reads the records kept so far but keeps "
                 "no new ones\n",
                 e.what());
    std::fflush(warnings_);
    std::lock_guard lock(mutex_);
    // readable_ stays true, so reads still go through the queue, while run skips the writes
    // already in it.
    keeping_ = false;
    progress_.reset();
}

void RecordsKeeper::apply(const Change& c) {
    switch (c.kind) {
        case Kind::Start:
            sessionId_ = db_->addSession(c.session);
            break;
        case Kind::Jackpot:
            db_->addJackpot(sessionId_, c.session);
            break;
        case Kind::End:
            db_->updateSession(sessionId_, c.session);
            break;
        case Kind::Read:
            c.read(db_.get());
            break;
    }
}

void RecordsKeeper::run() {
    using Clock = std::chrono::steady_clock;
    try {
        std::error_code ec;
        fs::create_directories(path_.parent_path(), ec);
        if (ec) {
            throw RecordsError(
                path_.parent_path().string() + ": the folder cannot be made (" + ec.message() + ")",
                false, true);
        }
        db_ = std::make_unique<RecordsDb>(path_, options_.db);
    } catch (const RecordsError& e) {
        // A file that can't be written but opens for reading leaves db_ set and goes on to
        // readOnly; any other fault goes to giveUp, which leaves db_ null.
        if (!e.unwritable() || !openToRead()) giveUp(e);
        if (db_) readOnly(e);
    }
    auto lastProgress = Clock::now();
    std::unique_lock lock(mutex_);
    for (;;) {
        // Counted from the last progress write, or from opening. With 5000 ms, progress arriving 1
        // s after it waits 4 s more, and progress arriving after 12 s is written at once.
        const auto due = lastProgress + std::chrono::milliseconds(options_.progressEveryMs);
        const auto ready = [&] {
            return stop_ || flushAsked_ != flushDone_ || !queue_.empty() ||
                   (progress_ && Clock::now() >= due);
        };
        if (progress_) {
            wake_.wait_until(lock, due, ready);
        } else {
            wake_.wait(lock, [&] { return ready() || progress_.has_value(); });
            if (!ready()) continue;  // progress came: wait for its time
        }
        std::deque<Change> changes;
        changes.swap(queue_);
        std::optional<Session> progress;
        const std::uint64_t asked = flushAsked_;
        // Progress that isn't due stays behind when a queued change wakes the writer early; a stop
        // or a flush takes it regardless.
        if (progress_ && (stop_ || asked != flushDone_ || Clock::now() >= due))
            progress.swap(progress_);
        // Released during disk work so the game can go on handing over changes, and because
        // keeping and giveUp lock the same mutex.
        lock.unlock();
        // A read is answered whatever happens to the file.
        for (const Change& c : changes) {
            if (c.kind != Kind::Read && (!db_ || !keeping())) continue;
            try {
                apply(c);
            } catch (const RecordsError& e) {
                giveUp(e);
            }
        }
        try {
            // Written after the batch: a queued jackpot or end clears older progress, so what is
            // left here is newer, and a start in the batch has already set sessionId_.
            if (db_ && progress && keeping()) {
                db_->updateSession(sessionId_, *progress);
                lastProgress = Clock::now();
            }
        } catch (const RecordsError& e) {
            giveUp(e);
        }
        lock.lock();
        // Uses the count copied along with the queue, so a flush asked for during the writing gets
        // another turn.
        flushDone_ = asked;
        idle_.notify_all();
        // Changes that arrived while the lock was released are still written before the thread
        // ends.
        if (stop_ && queue_.empty() && !progress_) break;
    }
    lock.unlock();
    db_.reset();
}

}  // namespace forest
