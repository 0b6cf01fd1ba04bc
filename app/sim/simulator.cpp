/*
 * Plays the machine in virtual time and condenses what happens into a Tally. runJobs splits the
 * spins among threads, lets each fill its own Tally through runMachine or the outcome engine, and
 * merges them once every thread has ended. In runMachine the form reports firings, sounds, clicks
 * and changes to one observer, which writes the optional logs and feeds a decoder. The decoder's
 * events come back to the same observer as spins, reaches and jackpots, and are booked in
 * SpinBook. The observer must be attached to the form before the first timer fires.
 */
#include "app/sim/simulator.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <thread>

#include "app/sim/board_log.h"
#include "app/sim/outcome.h"
#include "app/sim/spin_book.h"
#include "board/game_form.h"
#include "board/panel.h"
#include "board/random.h"
#include "machine/game_events.h"
#include "machine/invariants.h"
#include "machine/machine.h"

namespace forest::sim {

void Tally::merge(const Tally& o) {
    jobs += o.jobs;
    spins += o.spins;
    spinsEnded += o.spinsEnded;
    virtualMillis += o.virtualMillis;
    for (int m = 0; m < ModeCount; ++m) {
        modeSpins[m] += o.modeSpins[m];
        modeMillis[m] += o.modeMillis[m];
        modeReaches[m] += o.modeReaches[m];
        modeJackpots[m] += o.modeJackpots[m];
    }
    for (int i = 0; i < JackpotShowCount; ++i) jackpotShows[i] += o.jackpotShows[i];
    for (int i = 0; i < MissShowCount; ++i) missShows[i] += o.missShows[i];
    for (int i = 0; i < NoticeCount; ++i) {
        jackpotNotices[i] += o.jackpotNotices[i];
        missNotices[i] += o.missNotices[i];
    }
    reLotteries += o.reLotteries;
    // Each job is a separate machine, so dry runs do not join up: 120 and 90 merge to 120, not
    // 210.
    longestDryRun = std::max(longestDryRun, o.longestDryRun);
    chains.insert(chains.end(), o.chains.begin(), o.chains.end());
    openChains += o.openChains;
    blockPoints.insert(blockPoints.end(), o.blockPoints.begin(), o.blockPoints.end());
    jobSpins.insert(jobSpins.end(), o.jobSpins.begin(), o.jobSpins.end());
    firings += o.firings;
    idlePolls += o.idlePolls;
    draws += o.draws;
    for (int i = 0; i < PanelSize; ++i) {
        // Captions cannot be added, so the first non-empty one stays, while the numbers beside
        // them are summed.
        if (panelText[i].empty()) panelText[i] = o.panelText[i];
        panelNumber[i] += o.panelNumber[i];
    }
    // Keeps the reason of the first merged run that stopped early; later reasons are dropped.
    if (stopped.empty()) stopped = o.stopped;
    invariantChecks += o.invariantChecks;
    violations.insert(violations.end(), o.violations.begin(), o.violations.end());
}

namespace {

// Writes the trace in time order. A firing's sound commands reach the observer before
// the firing itself, so they wait in `pending_` until the firing's own line is out.
class TraceWriter {
  public:
    explicit TraceWriter(std::ostream& out) : out_(out) { buffer_.reserve(1 << 16); }
    ~TraceWriter() { flush(); }
    // A copy would hold the same buffered lines and write them a second time when destroyed.
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    void timer(Millis at, std::string_view name) {
        line(buffer_, at, name);
        // The held sounds follow their firing's line and are then cleared, or they would appear
        // again under the next firing.
        buffer_ += pending_;
        pending_.clear();
        if (buffer_.size() > (1 << 16)) flush();
    }
    // At 1500 with play set and the name sto.mp3, the line held back is: 1500 play "sto.mp3".
    void sound(Millis at, bool play, std::string_view name) {
        appendNumber(pending_, at);
        pending_ += play ? " play \"" : " close \"";
        pending_ += name;
        pending_ += "\"\n";
    }
    void click(Millis at, std::string_view button) {
        appendNumber(buffer_, at);
        buffer_ += " click ";
        buffer_ += button;
        buffer_ += '\n';
    }
    void flush() {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }

  private:
    static void line(std::string& s, Millis at, std::string_view name) {
        appendNumber(s, at);
        s += ' ';
        s += name;
        s += '\n';
    }

    std::ostream& out_;
    std::string buffer_;
    std::string pending_;  // sound lines of the firing that is running
};

// GameEvents is a private base: the decoder reaches these overrides through the reference it is
// given, and outside code sees just the Observer side.
class SpinObserver final : public Observer, GameEvents {
  public:
    SpinObserver(Tally& tally, const RunOptions& options, TraceWriter* trace, BoardLogWriter* board)
        : t_(tally), book_(tally, options), trace_(trace), board_(board) {}

    // The form takes its observer when it is built, so the observer can learn of the form only
    // afterwards. onTimer uses the pointer unchecked.
    void attach(GameForm& form) { form_ = &form; }
    bool done() const { return done_; }

    // Runs after every firing: the common case (a reel step, nothing to count) stays short.
    void onTimer(Millis at, TimerId id, bool changed) override {
        ++t_.firings;
        // The firing is already counted above. Only a timer with interval 1 leaves early here; a
        // slower one that changed nothing is still traced and decoded.
        if (!changed) [[unlikely]] {
            ++t_.idlePolls;
            // A 1 ms poll that found its condition unmet is not an event.
            if (form_->Interval(id) == 1) return;
        }
        if (trace_ != nullptr) trace_->timer(at, form_->timerName(id));
        decoder_.fired(*form_, at, id);
    }

    void onSound(Millis at, bool play, std::string_view name) override {
        if (trace_ != nullptr) trace_->sound(at, play, name);
    }

    void onClick(Millis at, std::string_view button) override {
        if (trace_ != nullptr) trace_->click(at, button);
    }

    // onChange uses board_ without a null test and relies on this answer being false when there is
    // no board log.
    bool wantsChanges() const override { return board_ != nullptr; }
    void onChange(Millis at, int slot, Property property) override {
        board_->change(*form_, at, slot, property);
    }

    // The run stopped: close what is still open.
    void finish() { book_.finish(decoder_.spinOpen(), form_->IsEnabled(TimerId::Tkaku)); }

  private:
    void spinStarted(Millis at, int mode) override {
        // Timer8 fires one interval after it was enabled: that is where the spin begins.
        spinBegan_ = at - form_->Interval(TimerId::Timer8);
        book_.spinStarted(mode);
    }
    void reach(Millis, int mode) override { book_.reach(mode); }
    void jackpotDrawn(Millis, odds::Notice) override { book_.jackpotDrawn(); }
    void jackpotShown(Millis, odds::JackpotShow show, odds::Notice notice) override {
        book_.jackpotShown(show, notice);
    }
    void missShown(Millis, odds::MissShow show, odds::Notice notice) override {
        book_.missShown(show, notice);
    }
    void reLottery(Millis) override { book_.reLottery(); }

    [[gnu::noinline]] void spinEnded(Millis at) override {
        // The book changes its mode only when a spin starts, so the time goes to the mode the spin
        // began in, even if the machine has switched since.
        t_.modeMillis[static_cast<std::size_t>(book_.mode())] +=
            static_cast<std::uint64_t>(at - spinBegan_);
        // Overwritten at each spin's end, so an unfinished last spin adds no time.
        t_.virtualMillis = at;
        done_ = book_.spinEnded([this] { return form_->number(Date1(panel::Points)); });
    }

    Tally& t_;
    SpinBook book_;
    TraceWriter* trace_;
    BoardLogWriter* board_;
    GameForm* form_ = nullptr;
    GameEventDecoder decoder_{*this};
    Millis spinBegan_ = 0;
    bool done_ = false;
};

}  // namespace

Tally runMachine(RandomSource& random, const RunOptions& options) {
    Tally tally;
    tally.jobs = 1;
    // Declaration order matters: locals are destroyed in reverse, so the form goes before the
    // observer, and the observer before the writers it points to. The trace's remaining lines are
    // written when its writer is destroyed.
    std::unique_ptr<TraceWriter> trace;
    if (options.trace != nullptr) trace = std::make_unique<TraceWriter>(*options.trace);
    std::unique_ptr<BoardLogWriter> board;
    if (options.boardLog != nullptr) board = std::make_unique<BoardLogWriter>(*options.boardLog);
    SpinObserver observer(tally, options, trace.get(), board.get());
    NullSound sound;
    NullShell shell;
#ifdef FOREST_INVARIANTS
    InvariantChecker checker(&observer);
    Observer* const watcher = &checker;
#else
    Observer* const watcher = &observer;
#endif
    GameForm form(Machine(), Services{&random, &sound, &shell, watcher});
    observer.attach(form);
#ifdef FOREST_INVARIANTS
    checker.attach(form);
#endif
    form.engine().setSleepIdlePolls(options.sleepIdlePolls);

    // done() turns true only when a spin ends, so without this test a request for zero spins would
    // still play one.
    if (options.spins > 0) {
        StartClick(form);
        try {
            constexpr Millis Forever = std::numeric_limits<Millis>::max();
            // There is no time limit: the loop ends when the last spin is over, when nothing is
            // left to fire, or by the exception below.
            while (!observer.done() && form.engine().fireNext(Forever)) {
            }
            if (!observer.done()) tally.stopped = "no timer is enabled";
        } catch (const DrawsExhausted&) {
            tally.stopped = "the draws ran out";
        }
    }
    // Needed however the loop ended: it books the last dry run and any chain not yet recorded.
    observer.finish();
#ifdef FOREST_INVARIANTS
    tally.invariantChecks = checker.checks();
    tally.violations = checker.violations();
#endif
    // Other random sources leave draws at 0.
    if (auto* scripted = dynamic_cast<ScriptedRandom*>(&random)) tally.draws = scripted->used();
    // One entry per run, so after merging in job order the index is the job's number.
    tally.jobSpins.push_back(tally.spinsEnded);
    for (int i = 0; i < PanelSize; ++i) {
        tally.panelText[i] = form.caption(Date1(i));
        tally.panelNumber[i] = form.number(Date1(i));
    }
    return tally;
}

std::uint64_t jobSeed(std::uint64_t seed, unsigned job) {
    return streamSeed(seed, job);
}

std::uint64_t jobSpins(std::uint64_t spins, unsigned jobs, unsigned job) {
    // The remainder goes to the first jobs: 10 spins on 4 jobs give 3, 3, 2 and 2. `jobs` must not
    // be 0.
    return spins / jobs + (job < spins % jobs ? 1 : 0);
}

Tally runJobs(const JobsOptions& options) {
    // Sized before any thread starts and never resized, so each thread can write its own element
    // without a lock.
    std::vector<Tally> tallies(options.jobs);
    std::vector<std::thread> threads;
    for (unsigned j = 0; j < options.jobs; ++j) {
        // j is captured by value because the loop goes on changing it; the references stay valid
        // because the threads are joined before the function returns.
        threads.emplace_back([&options, &tallies, j] {
            RunOptions run;
            // Copies the shared settings, including the total number of spins, which the next line
            // replaces with this job's share.
            static_cast<PlayOptions&>(run) = options;
            run.spins = jobSpins(options.spins, options.jobs, j);
            if (options.progress != nullptr) run.progress = &options.progress[j].spins;
            // The logs are single objects, so only one thread may write to them.
            if (j != 0) {
                run.trace = nullptr;
                run.boardLog = nullptr;
                run.spinLog = nullptr;
            }
            if (options.engine == Engine::Outcome) {
                tallies[j] = runOutcomeSeeded(jobSeed(options.seed, j), run);
                return;
            }
            SeededRandom random(jobSeed(options.seed, j));
            tallies[j] = runMachine(random, run);
        });
    }
    for (std::thread& t : threads) t.join();
    Tally all;
    // Merging by index rather than by finishing time keeps the concatenated lists in the same
    // order on every run.
    for (const Tally& t : tallies) all.merge(t);
    return all;
}

}  // namespace forest::sim
