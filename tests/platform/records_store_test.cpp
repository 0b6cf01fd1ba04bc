// The records file: written from the game as it plays, read back whole, brought up from the
// first schema, shared by two games, surviving a kill, and every fault costing the records
// only, with one warning, never the player's file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <thread>

#include "machine/machine.h"
#include "platform/counter_feed.h"
#include "platform/records_db.h"
#include "platform/records_keeper.h"
#include "records/game_observer.h"
#include "tests/records/tour_run.h"
#include "tests/support/scenario.h"

namespace forest {
namespace {

namespace fs = std::filesystem;
using records::Jackpot;
using records::Session;

// Returns the bytes of the file as they stand, with no newline translation, so two results can be
// compared to prove a file untouched. A file that cannot be opened gives an empty string, the same
// as an empty file does.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder of its own for each test, removed after it.
class RecordsFile : public ::testing::Test {
  public:
    RecordsFile() {
        // mkdtemp writes the name it chose over the six X's in place, so it needs a string it may
        // change, and it makes the folder for its owner alone.
        std::string templ = (fs::temp_directory_path() / "forest-records.XXXXXX").string();
        dir = mkdtemp(templ.data());
        // The path only: the folder forest-spring does not exist yet. A test that writes the file
        // itself makes the folder first.
        file = dir / "forest-spring" / "records.sqlite3";
    }
    ~RecordsFile() override {
        std::error_code ec;
        // Some tests take write permission away, and remove_all cannot empty a folder it may not
        // write. Rights are given back from the top down, since a folder must be readable before
        // it can be walked. The error_code forms keep a failure here from throwing out of the
        // destructor.
        fs::permissions(dir, fs::perms::owner_all, ec);
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    // SQL run on a connection of the test's own.
    std::string query(const std::string& sql, const fs::path& on = {}) {
        // Opening creates the file if there is none, which tests use to make databases by hand.
        // Cells are joined by | and each row ends in a newline, so a row of 7 and -77 comes back
        // as "7|-77\n". Errors are not reported: a statement that fails leaves the text gathered
        // so far, often none.
        sqlite3* db = nullptr;
        sqlite3_open((on.empty() ? file : on).c_str(), &db);
        std::string out;
        sqlite3_exec(
            db, sql.c_str(),
            [](void* to, int n, char** values, char**) {
                // sqlite3_exec calls this once for each row. A lambda without captures is needed
                // to pass as a C function pointer, so the output string travels through the void
                // pointer. Returning anything but 0 would stop the query.
                auto& s = *static_cast<std::string*>(to);
                for (int i = 0; i < n; ++i)
                    s += std::string(values[i] ? values[i] : "NULL") + (i + 1 < n ? "|" : "\n");
                return 0;
            },
            &out, nullptr);
        sqlite3_close(db);
        return out;
    }

    fs::path dir, file;
};

// Added to the machine's own milliseconds to make wall-clock times, so each run of a test records
// the same times.
constexpr records::UnixMillis Epoch = 1'765'000'000'000;

// The tour played with records kept by `sink`.
Session playTour(records::RecordSink* sink) {
    // The form is declared last and so destroyed first: it holds pointers to the random source and
    // the watcher, and the watcher holds the recorder. The watcher is passed in as the form's
    // observer and then attached to that form before the first click.
    ScriptedRandom random = test::tourDraws();
    records::Recorder recorder(
        sink, [](Millis at) { return Epoch + at; }, localDay);
    records::GameObserver watcher(recorder, nullptr);
    GameForm form(Machine(), Services{&random, nullptr, nullptr, &watcher});
    watcher.attach(form);
    StartClick(form);
    // Plays on until the tour's last spin is counted and Timer8 is enabled, or until there is no
    // timer left to fire. Both conditions are needed, because a spin is counted while it is still
    // being played.
    while (!(recorder.session().spins == test::TourSpins && form.IsEnabled(TimerId::Timer8)))
        if (!form.engine().fireNext(std::numeric_limits<Millis>::max())) break;
    EndClick(form);
    return recorder.session();
}

TEST_F(RecordsFile, TheTourIsReadBackAsItWasPlayed) {
    // Kept outside the block so that it outlives the keeper. The keeper is destroyed before the
    // file is opened again below, so that second look depends on the file alone.
    Session played;
    {
        RecordsKeeper keeper(file);
        played = playTour(&keeper);
        // What the data counter asks for, read after everything written before.
        const auto today = keeper.sessions(played.day).get();
        ASSERT_EQ(today.size(), 1u);
        EXPECT_EQ(today[0].jackpots, played.jackpots);
        EXPECT_EQ(today[0].ended, played.ended);
        EXPECT_EQ(keeper.days().get(), std::vector<std::string>{played.day});
        EXPECT_TRUE(keeper.keeping());
    }
    RecordsDb db(file, {});
    const auto sessions = db.sessions();
    ASSERT_EQ(sessions.size(), 1u);
    // The id is given by the file and is not in the recorder's copy, so it is carried over before
    // the two sessions are compared whole.
    played.id = sessions[0].id;
    EXPECT_EQ(sessions[0], played);
    ASSERT_FALSE(played.jackpots.empty());
    EXPECT_EQ(db.sessions(played.day), sessions);
    EXPECT_EQ(db.days(), std::vector<std::string>{played.day});
    // WAL mode is stored in the database file itself, so a fresh connection that never asked for
    // it still reports it.
    EXPECT_EQ(query("PRAGMA journal_mode"), "wal\n");
    EXPECT_EQ(query("PRAGMA integrity_check"), "ok\n");
}

// Every firing, sound, click and change of the board, as the simulator's trace and board
// log would have them.
class Tape final : public Observer {
  public:
    // Asks for the board's changes as well, so the tape holds each property change besides timers,
    // sounds and clicks. Each event is one line, which lets a test count events by counting
    // newlines.
    bool wantsChanges() const override { return true; }
    void onChange(std::int64_t ms, int slot, Property p) override {
        out << ms << " change " << slot << ' ' << static_cast<int>(p) << '\n';
    }
    void onTimer(std::int64_t ms, TimerId id, bool changed) override {
        out << ms << " timer " << static_cast<int>(id) << ' ' << changed << '\n';
    }
    void onSound(std::int64_t ms, bool play, std::string_view name) override {
        out << ms << (play ? " play " : " close ") << name << '\n';
    }
    void onClick(std::int64_t ms, std::string_view button) override {
        out << ms << " click " << button << '\n';
    }
    std::ostringstream out;
};

// Plays the same scripted tour with or without a recorder. With one, the GameObserver stands
// between the form and the tape and is given the tape to pass events on to; with null, the form
// reports to the tape directly.
std::string tapeOfTour(records::Recorder* recorder) {
    ScriptedRandom random = test::tourDraws();
    Tape tape;
    std::unique_ptr<records::GameObserver> watcher;
    if (recorder != nullptr) watcher = std::make_unique<records::GameObserver>(*recorder, &tape);
    // The two arms of the conditional are pointers to unrelated classes, so one must be cast to
    // Observer for the expression to have a type.
    GameForm form(Machine(), Services{&random, nullptr, nullptr,
                                      watcher ? static_cast<Observer*>(watcher.get()) : &tape});
    if (watcher) watcher->attach(form);
    StartClick(form);
    // Until the draws run out: the whole tour and the start of a twelfth spin.
    try {
        while (form.engine().fireNext(std::numeric_limits<Millis>::max())) {
        }
    } catch (const DrawsExhausted&) {
    }
    EndClick(form);
    return tape.out.str();
}

TEST_F(RecordsFile, TheMachineNeverKnowsItIsRecorded) {
    // Both runs take the same draws, so any difference between the tapes must come from the
    // recording.
    const std::string without = tapeOfTour(nullptr);
    RecordsKeeper keeper(file);
    records::Recorder recorder(
        &keeper, [](Millis at) { return Epoch + at; }, localDay);
    const std::string with = tapeOfTour(&recorder);
    keeper.flush();
    // Guards the comparison below: two empty tapes would also be equal.
    EXPECT_GT(std::count(without.begin(), without.end(), '\n'), 1000);
    EXPECT_EQ(with, without);
    EXPECT_EQ(recorder.session().jackpots.size(), 6u);
}

TEST_F(RecordsFile, AFileOfTheFirstSchemaIsBroughtUpToDate) {
    fs::create_directories(file.parent_path());
    {
        // The old file is built over a plain connection from the stored SQL, because opening it
        // through RecordsDb would already bring it up to date.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, readFile(FOREST_TESTS_DIR "/records_v1.sql").c_str(), nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Proves the starting point before the upgrade, which happens in the RecordsDb constructor on
    // the next line.
    ASSERT_EQ(query("PRAGMA user_version"), "1\n");
    RecordsDb db(file, {});
    EXPECT_EQ(query("PRAGMA user_version"), std::to_string(schemaVersion()) + "\n");
    const auto sessions = db.sessions();
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].day, localDay(1765000000000));
    EXPECT_EQ(sessions[1].day, localDay(1765090000000));
    EXPECT_EQ(sessions[0].spins, 120);
    EXPECT_FALSE(sessions[1].ended.has_value());
    ASSERT_EQ(sessions[0].jackpots.size(), 3u);
    const Jackpot& second = sessions[0].jackpots[1];
    EXPECT_EQ(second.spin, 63);
    EXPECT_EQ(second.modeBefore, odds::KakuhenMode);
    EXPECT_EQ(second.show, odds::JackpotShow::Super);
    EXPECT_EQ(second.notice, odds::Notice::Ion);
    EXPECT_TRUE(second.reLottery);
    EXPECT_EQ(db.days().size(), 2u);

    // The same schema as a file made new.
    const fs::path fresh = dir / "fresh.sqlite3";
    { RecordsDb made(fresh, {}); }
    // Compares the stored CREATE text as well as the names, so an upgraded file must match a new
    // one to the letter. Sorting by name keeps the order of creation out of it.
    const std::string schema = "SELECT type, name, sql FROM sqlite_master ORDER BY name";
    EXPECT_EQ(query(schema), query(schema, fresh));
}

// The schema table of docs/records.md, as the code makes it.
TEST_F(RecordsFile, TheRecordsPageListsTheSchemaAsItIs) {
    fs::create_directories(file.parent_path());
    { RecordsDb made(file, {}); }
    std::set<std::string> made;
    for (const char* table : {"sessions", "jackpots"}) {
        // Each table_info row begins with the column's number, name and type. A row starting
        // "1|spins|INTEGER" would go into the set as "sessions spins INTEGER".
        std::istringstream rows(query(std::string("PRAGMA table_info(") + table + ")"));
        for (std::string row; std::getline(rows, row);) {
            std::istringstream cells(row);
            std::string cid, name, type;
            std::getline(cells, cid, '|');
            std::getline(cells, name, '|');
            std::getline(cells, type, '|');
            made.insert(std::string(table) + " " + name + " " + type);
        }
    }
    std::set<std::string> documented;
    std::istringstream page(readFile(FOREST_SOURCE_DIR "/docs/records.md"));
    bool inSchema = false;
    for (std::string line; std::getline(page, line);) {
        // Any second-level heading switches the flag, so rows are taken from the Schema section
        // and no other. The heading row is skipped by its first word, and a ruling line such as
        // "|---" fails the test for "| ".
        if (line.starts_with("## ")) inSchema = line == "## Schema";
        if (!inSchema || !line.starts_with("| ") || line.starts_with("| table")) continue;
        std::istringstream cells(line.substr(2));
        std::string table, column, type;
        // The bars are words of their own to the stream, and each is read into a variable that the
        // next read overwrites. From "sessions | spins | INTEGER |" the table is read, then a bar
        // and the column, then a bar and the type.
        cells >> table >> column >> column >> type >> type;
        documented.insert(table + " " + column + " " + type);
    }
    // As sets, the two must agree both ways: a column missing from the page fails, and so does one
    // the page lists but the code does not make.
    EXPECT_EQ(documented, made);
}

// Polls until the feed's reads are answered.
paint::CounterDay settled(CounterFeed& feed) {
    // Waits at most 500 times 10 ms, about five seconds, so an answer that never comes fails the
    // test instead of hanging it.
    for (int i = 0; i < 500 && feed.waiting(); ++i) {
        feed.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The loop may not run at all when nothing is awaited, so this poll makes sure the feed is
    // brought up to date before its day is taken.
    feed.poll();
    return feed.day();
}

TEST_F(RecordsFile, TheCounterShowsTodayFromTheFileWithThePlayAndEarlierDaysWhenAskedFor) {
    const std::string day = localDay(Epoch);
    const std::string twoDaysLater = localDay(Epoch + 2 * 86'400'000);
    // Declared before both feeds, which keep a pointer to it, so that it is destroyed after them.
    RecordsKeeper keeper(file);
    const Session tour = playTour(&keeper);

    // Today: the tour from the file, then a session being played on top of it.
    CounterFeed sameDay(&keeper, [&] { return day; });
    EXPECT_EQ(settled(sameDay).summary, records::summarize(day, std::vector{tour}));
    Session running;
    running.day = day;
    running.spins = 3;
    // Three spins at 11 points each, the same rate as the 77 points for seven spins in the
    // progress test below.
    running.points = -33;
    sameDay.live(running);
    ASSERT_TRUE(sameDay.poll());
    const paint::CounterDay both = sameDay.day();
    EXPECT_EQ(both.summary.spins, test::TourSpins + 3);
    // The count runs on across sessions: the spins the tour made after its last jackpot, plus the
    // three of the running session, which has none of its own. If the tour had ended two spins
    // after a jackpot, this would be 5.
    EXPECT_EQ(both.summary.spinsSinceLastJackpot, tour.spins - tour.jackpots.back().spin + 3);
    EXPECT_EQ(both.summary.slump.back().points, tour.points - 33);
    EXPECT_FALSE(both.earlier);

    // Two days on: today is empty, ← reads the tour's day from the file.
    CounterFeed later(&keeper, [&] { return twoDaysLater; });
    paint::CounterDay shown = settled(later);
    EXPECT_EQ(shown.summary.spins, 0);
    EXPECT_TRUE(shown.earlier);
    ASSERT_TRUE(later.back());
    shown = settled(later);
    EXPECT_EQ(shown.summary, records::summarize(day, std::vector{tour}));
    // One step back covers two days: the day between has no records and is passed over.
    EXPECT_EQ(shown.daysBack, 2);
    EXPECT_TRUE(shown.later);
    EXPECT_FALSE(later.back());
    ASSERT_TRUE(later.home());
    EXPECT_EQ(settled(later).summary.day, twoDaysLater);
}

TEST(CounterFeed, WithoutRecordsShowsThePlayAlone) {
    // With no keeper there is nothing to read, so the feed is not waiting from the start, and the
    // day is built from the live session alone.
    CounterFeed feed(nullptr, [] { return std::string("2026-12-15"); });
    EXPECT_FALSE(feed.waiting());
    Session running;
    running.day = "2026-12-15";
    running.spins = 7;
    feed.live(running);
    feed.poll();
    EXPECT_EQ(feed.day().summary.spins, 7);
    EXPECT_FALSE(feed.back());
}

TEST_F(RecordsFile, TwoGamesAtOnceBothRecord) {
    {
        // Each keeper has its own connection to the same file, as two running games would. The
        // second is used by the other thread alone until the join, and only then is it flushed
        // from here.
        RecordsKeeper first(file), second(file);
        std::thread other([&] { playTour(&second); });
        playTour(&first);
        other.join();
        first.flush();
        second.flush();
        EXPECT_TRUE(first.keeping());
        EXPECT_TRUE(second.keeping());
    }
    RecordsDb db(file, {});
    const auto sessions = db.sessions();
    ASSERT_EQ(sessions.size(), 2u);
    // Both games play the same draws from the same starting time, so their jackpots must be alike
    // although their writes were interleaved.
    EXPECT_EQ(sessions[0].jackpots, sessions[1].jackpots);
    EXPECT_EQ(sessions[0].spins, test::TourSpins);
}

TEST_F(RecordsFile, SpinsAndPointsReachTheFileWithinTheirTimeWithoutAJackpotOrEnd) {
    KeeperOptions options;
    // Shortened so that the wait below can be short as well.
    options.progressEveryMs = 50;
    RecordsKeeper keeper(file, options);
    records::Recorder r(
        &keeper, [](Millis at) { return Epoch + at; }, localDay);
    r.started(0);
    // Puts the session's start in the file first, so the later change to its row can come only
    // from a progress write.
    keeper.flush();
    // The keeper waits with nothing to do when play goes on.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (Millis t = 1; t <= 7; ++t) r.spinStarted(t * 5000, odds::NormalMode);
    // No flush, no End: only the keeper's own clock brings them to the file.
    std::string row;
    // Looks up to 100 times, 20 ms apart, and stops as soon as the row is right. Seven spins at 11
    // points each make the -77.
    for (int i = 0; i < 100 && row != "7|-77\n"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        row = query("SELECT spins, points FROM sessions");
    }
    EXPECT_EQ(row, "7|-77\n");
}

// A session that goes on writing jackpots as fast as it can, until it is killed.
[[noreturn]] void recordUntilKilled(const fs::path& file) {
    RecordsKeeper keeper(file, {{}, 1});
    records::Recorder r(
        &keeper, [](Millis at) { return Epoch + at; }, localDay);
    r.started(0);
    // One jackpot for each spin, so the nth jackpot belongs to spin n. The parent relies on this
    // to find gaps after the kill.
    for (Millis t = 1;; ++t) {
        r.spinStarted(t, odds::NormalMode);
        r.jackpotDrawn(t, odds::Notice::Ion);
        r.jackpotShown(t, odds::JackpotShow::Super, odds::Notice::Ion);
        r.jackpotSettled(t, false, false);
        r.roundPaid(t);
        // Lets the file catch up every 64 spins, as this loop would otherwise run far ahead of the
        // writing.
        if (t % 64 == 0) keeper.flush();
    }
}

TEST_F(RecordsFile, AKilledGameLeavesAWholeFile) {
    fs::create_directories(file.parent_path());
    { RecordsDb made(file, {}); }
    // The database was opened and closed in a block of its own before this point: an SQLite
    // connection must not be carried across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) recordUntilKilled(file);
    // Until some jackpots are in, then at once, in the middle of whatever it writes.
    for (int i = 0; i < 200 && query("SELECT count(*) FROM jackpots") < "5"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // SIGKILL cannot be caught, so no destructor runs and nothing is closed or flushed in the
    // child.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Shows that the child was still recording when it was killed and had not ended by itself
    // earlier.
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(query("PRAGMA integrity_check"), "ok\n");
    RecordsDb db(file, {});
    const auto sessions = db.sessions();
    ASSERT_EQ(sessions.size(), 1u);
    const Session& s = sessions[0];
    EXPECT_FALSE(s.ended.has_value());
    ASSERT_GE(s.jackpots.size(), 5u);
    // A jackpot and its session's spins are one transaction: never one without the other.
    EXPECT_GE(s.spins, s.jackpots.back().spin);
    // The spins must run 1, 2, 3 without a gap: the kill may cost the newest jackpots, but none
    // from the middle.
    for (std::size_t i = 0; i < s.jackpots.size(); ++i)
        EXPECT_EQ(s.jackpots[i].spin, static_cast<std::int64_t>(i + 1));
}

// What a fault left: the warnings, whether records were kept, and the files in the folder.
struct Outcome {
    std::string warnings;
    bool keeping = true;
    std::vector<Session> readAfter;  // what the counter would be given after the fault
};

Outcome playWithFaults(const fs::path& file, KeeperOptions options,
                       const std::function<void()>& midway = {}) {
    // A temporary stream stands in for the terminal, so that the warnings can be read back and
    // counted.
    std::FILE* warnings = std::tmpfile();
    Outcome o;
    {
        RecordsKeeper keeper(file, options, warnings);
        records::Recorder r(
            &keeper, [](Millis at) { return Epoch + at; }, localDay);
        r.started(0);
        // Makes sure the file is open and the session's row is written before `midway` makes its
        // fault, so the fault falls during play.
        keeper.flush();
        if (midway) midway();
        for (Millis t = 1; t <= 400; ++t) {
            r.spinStarted(t, odds::NormalMode);
            r.jackpotDrawn(t, odds::Notice::None);
            r.jackpotSettled(t, true, false);
            r.roundPaid(t);
        }
        r.ended(500);
        // Waiting for this answer also waits for the writes queued before it, so `keeping` on the
        // next line already reflects a fault met while playing.
        o.readAfter = keeper.sessions(std::nullopt).get();
        o.keeping = keeper.keeping();
    }
    // The keeper is gone by now, so a warning given while closing is included. The stream must be
    // rewound between writing and reading.
    std::rewind(warnings);
    char buffer[4096];
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, warnings);
    o.warnings.assign(buffer, n);
    std::fclose(warnings);
    return o;
}

Outcome playAsNobody(const fs::path& dir, const fs::path& file, KeeperOptions options) {
    // The test's folder is open to its owner alone. Another user needs the execute right on it to
    // reach anything inside.
    fs::permissions(dir, fs::perms::others_exec, fs::perm_options::add);
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // The group is changed first, because after setuid the process no longer has the right to
        // change it.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        const Outcome o = playWithFaults(file, options);
        // A separator byte divides the warnings from the number of sessions, since one pipe
        // carries both.
        const std::string told = o.warnings + '\x1f' + std::to_string(o.readAfter.size());
        if (write(pipeEnds[1], told.data(), told.size()) < 0) _exit(3);
        // _exit skips the exit handlers and stream buffers copied from the parent, which would
        // otherwise run or be written twice. Status 1 means records were still kept, 0 that they
        // were not, and 3 that the child itself failed.
        _exit(o.keeping ? 1 : 0);
    }
    // While the parent holds a writing end open, read would never report the end of the data and
    // the loop below would not finish.
    close(pipeEnds[1]);
    Outcome o;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        o.warnings.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    // The warnings, then how many sessions were read after them.
    if (const std::size_t end = o.warnings.rfind('\x1f'); end != std::string::npos) {
        // Makes as many blank sessions as the child read. Only the size of the list means anything
        // here, not its contents.
        o.readAfter.resize(std::stoul(o.warnings.substr(end + 1)));
        o.warnings.resize(end);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << status;
    o.keeping = WEXITSTATUS(status) == 1;
    return o;
}

// Bare file names, sorted because a directory is listed in no set order.
std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(RecordsFile, AFaultCostsTheRecordsWithOneWarningAndNeverThePlayersFile) {
    const std::string notADatabase(4096, 'x');
    // A function left empty means the case has nothing to do at that stage. `cause` must follow
    // the file's path in the warning, and `movedAside` tells whether the file is expected under a
    // new name.
    struct Case {
        const char* name;
        std::function<void(RecordsFile&)> before;  // makes the fault before the game
        std::function<void(RecordsFile&, KeeperOptions&)> options;
        std::function<void()> midway;  // or during play
        const char* cause;
        bool movedAside;
    };
    sqlite3* holder = nullptr;  // another program's connection
    const std::vector<Case> cases = {
        {"not a database",
         [&](RecordsFile& t) {
             fs::create_directories(t.file.parent_path());
             std::ofstream(t.file) << notADatabase;
         },
         {},
         {},
         "it is not a records database",
         true},
        {"damaged",
         [&](RecordsFile& t) {
             playWithFaults(t.file, {});
             // The tables' first pages overwritten, the file's header left as it was.
             std::fstream f(t.file, std::ios::in | std::ios::out | std::ios::binary);
             // Opening for both reading and writing keeps the existing contents. Bytes 4096 to
             // 12287 are replaced and those before them stay.
             f.seekp(4096);
             f << std::string(2 * 4096, '\x7f');
         },
         {},
         {},
         "it is damaged",
         true},
        {"read-only folder",
         [&](RecordsFile& t) {
             fs::create_directories(t.file.parent_path());
             chmod(t.file.parent_path().c_str(), 0555);
         },
         {},
         {},
         "it cannot be opened or created",
         false},
        {"full disk",
         {},
         [](RecordsFile&, KeeperOptions& o) { o.db.maxPageCount = 8; },
         {},
         "the disk is full",
         false},
        {"locked past the timeout",
         {},
         [](RecordsFile&, KeeperOptions& o) { o.db.busyTimeoutMs = 200; },
         [&] {
             // Runs after the keeper has opened the file. The transaction is left open, so the
             // lock lasts until the test rolls it back after the game.
             sqlite3_open(file.c_str(), &holder);
             sqlite3_exec(holder,
                          "BEGIN EXCLUSIVE; INSERT INTO sessions (started, updated, "
                          "spins, points) VALUES (1, 1, 0, 0)",
                          nullptr, nullptr, nullptr);
         },
         "another program held it locked for more than 0.2 s",
         false},
        {"made by a newer game",
         [&](RecordsFile& t) {
             fs::create_directories(t.file.parent_path());
             t.query("PRAGMA user_version = 99");
         },
         {},
         {},
         "a newer version of the game made it",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no folder at all, so nothing is left over from the case before.
        fs::remove_all(file.parent_path());
        if (c.before) c.before(*this);
        // Taken after the fault is made and before the game starts. It is empty when there is no
        // file yet, and the comparison of bytes is then skipped.
        const std::string before = fs::exists(file) ? readFile(file) : std::string();
        KeeperOptions options;
        if (c.options) c.options(*this, options);
        // Nothing is read-only to root: the game then plays as nobody.
        const Outcome o = geteuid() == 0 && std::string(c.name) == "read-only folder"
                              ? playAsNobody(dir, file, options)
                              : playWithFaults(file, options, c.midway);
        if (holder != nullptr) {
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
            holder = nullptr;
        }
        std::printf("%s: %s", c.name, o.warnings.c_str());
        EXPECT_FALSE(o.keeping);
        EXPECT_TRUE(o.readAfter.empty());
        // One newline means one warning, even though the game goes on through 400 jackpots after
        // the fault.
        EXPECT_EQ(std::count(o.warnings.begin(), o.warnings.end(), '\n'), 1) << o.warnings;
        EXPECT_NE(o.warnings.find(file.string() + ": " + c.cause), std::string::npos) << o.warnings;
        const auto files = filesIn(file.parent_path());
        if (c.movedAside) {
            // The player's bytes, whole, beside where they were; a new file next time.
            ASSERT_EQ(files.size(), 1u);
            EXPECT_TRUE(files[0].string().starts_with("records.sqlite3.bad-")) << files[0];
            // Compared inside EXPECT_TRUE so that a failure does not print thousands of raw bytes.
            EXPECT_TRUE(readFile(file.parent_path() / files[0]) == before);
            EXPECT_NE(o.warnings.find("moved aside to"), std::string::npos);
            RecordsDb next(file, {});
            EXPECT_TRUE(next.sessions().empty());
        } else if (!before.empty()) {
            EXPECT_TRUE(readFile(file) == before) << "the file was changed";
        }
        if (std::string(c.name) == "full disk") {
            // What was written before the disk filled stays, whole.
            EXPECT_EQ(query("PRAGMA integrity_check"), "ok\n");
            // Shows that the limit was met in the middle of play, after a good part had been
            // written, and not at the start.
            EXPECT_GT(std::stoi(query("SELECT count(*) FROM jackpots")), 10);
        }
    }
}

TEST_F(RecordsFile, AFileThatCannotBeWrittenIsStillReadForTheCounter) {
    // A folder that cannot be written also holds no place for the log a read needs.
    const std::tuple<const char*, fs::perms, fs::perms> cases[] = {
        {"read-only file", fs::perms::all,
         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
        {"read-only folder",
         fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
    };
    for (const auto& [name, folderMode, fileMode] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(file.parent_path());
        // Played with full rights, so that the file holds one finished session before the rights
        // are taken away.
        playWithFaults(file, {});  // a game kept earlier
        const std::string before = readFile(file);
        fs::permissions(file, fileMode);
        fs::permissions(file.parent_path(), folderMode);
        // Nothing is read-only to root: the game then plays as nobody.
        const Outcome o = geteuid() == 0 ? playAsNobody(dir, file, {}) : playWithFaults(file, {});
        // Given back at once, so that the next round can remove the folder.
        fs::permissions(file.parent_path(), fs::perms::owner_all);
        std::printf("%s: %s", name, o.warnings.c_str());
        EXPECT_FALSE(o.keeping);
        // The one session is the earlier game's: the game just played has added none.
        EXPECT_EQ(o.readAfter.size(), 1u);
        EXPECT_EQ(std::count(o.warnings.begin(), o.warnings.end(), '\n'), 1) << o.warnings;
        EXPECT_NE(o.warnings.find("reads the records kept so far but keeps no new ones"),
                  std::string::npos)
            << o.warnings;
        EXPECT_TRUE(readFile(file) == before) << "the file was changed";
    }
}

TEST_F(RecordsFile, AFileOpenedToReadIsReadAndNeverWritten) {
    playWithFaults(file, {});
    const std::string before = readFile(file);
    RecordsDbOptions read;
    read.readOnly = true;
    RecordsDb db(file, read);
    EXPECT_EQ(db.days(), std::vector{localDay(Epoch)});
    ASSERT_EQ(db.sessions().size(), 1u);
    // A copy of a stored session, so the update below names an id that exists and is refused for
    // writing, not for a missing row.
    Session s = db.sessions()[0];
    EXPECT_THROW(db.addSession(s), RecordsError);
    EXPECT_THROW(db.updateSession(s.id, s), RecordsError);
    EXPECT_TRUE(readFile(file) == before);
    // A file of the first schema cannot be brought up to date without writing: refused.
    fs::path old = dir / "old.sqlite3";
    // The helper creates the old file at this path through its own writable connection.
    query(readFile(FOREST_TESTS_DIR "/records_v1.sql"), old);
    EXPECT_THROW(RecordsDb(old, read), RecordsError);
}

}  // namespace
}  // namespace forest
