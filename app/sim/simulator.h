#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "board/odds.h"
#include "board/services.h"

namespace forest::sim {

// The mode of a spin: kakuhen when Tkaku is enabled at its Timer8.
enum Mode : int { Normal = odds::NormalMode, Kakuhen = odds::KakuhenMode };
inline constexpr int ModeCount = 2;

// Presentations and notices, as the lottery's table orders them.
using odds::JackpotShow;
using odds::JackpotShowCount;
using odds::MissShow;
using odds::MissShowCount;
using odds::Notice;
using odds::NoticeCount;

inline constexpr int PanelSize = 24;  // Date1(0..23)
inline constexpr std::uint64_t BlockSpins = 1000;

// One spin of the slump graph: the points when it ended.
struct SpinPoint {
    std::int64_t points;
    bool kakuhen;
    bool jackpot;
};

// What one or more runs saw. Every field merges by sum, max or concatenation.
struct Tally {
    std::uint64_t jobs = 0;
    std::uint64_t spins = 0;       // spins started
    std::uint64_t spinsEnded = 0;  // spins whose Timer8 was enabled again
    std::int64_t virtualMillis = 0;
    std::array<std::uint64_t, ModeCount> modeSpins{}, modeMillis{}, modeReaches{}, modeJackpots{};
    std::array<std::uint64_t, JackpotShowCount> jackpotShows{};
    std::array<std::uint64_t, MissShowCount> missShows{};
    std::array<std::uint64_t, NoticeCount> jackpotNotices{}, missNotices{};
    std::uint64_t reLotteries = 0;
    std::uint64_t longestDryRun = 0;  // most spins in a row without a jackpot
    // Jackpot chains: a jackpot won in normal mode and every jackpot that follows while the
    // machine stays in kakuhen mode. Lengths of the chains that ended; chains still in
    // kakuhen mode when a run stopped are only counted.
    std::vector<std::uint32_t> chains;
    std::uint64_t openChains = 0;
    // Points won over each complete block of BlockSpins spins, job after job.
    std::vector<std::int64_t> blockPoints;
    std::vector<std::uint64_t> jobSpins;  // spins ended, by job
    std::uint64_t firings = 0;            // every firing, idle polls included
    std::uint64_t idlePolls = 0;          // firings that changed nothing
    std::uint64_t draws = 0;              // draws taken from a draws file
    // The statistics panel: captions of the description labels and numbers of the counters.
    std::array<std::string, PanelSize> panelText{};
    std::array<std::int64_t, PanelSize> panelNumber{};
    // Set when a run stopped before its last spin ended.
    std::string stopped;
    // Builds with FOREST_INVARIANTS check the machine after every firing.
    std::uint64_t invariantChecks = 0;
    std::vector<std::string> violations;

    void merge(const Tally& other);
};

// The machine engine plays every timer; the outcome engine follows the draws alone.
enum class Engine { Machine, Outcome };

// What every run takes, whether one machine plays it or several jobs share it.
struct PlayOptions {
    std::uint64_t spins = 0;
    Engine engine = Engine::Machine;  // runJobs only: runMachine is the machine engine
    bool sleepIdlePolls = true;
    std::ostream* trace = nullptr;              // one line per event
    std::ostream* boardLog = nullptr;           // one line per change on the board
    std::vector<SpinPoint>* spinLog = nullptr;  // one entry per ended spin
};

struct RunOptions : PlayOptions {
    std::atomic<std::uint64_t>* progress = nullptr;  // spins started, for a progress bar
};

// Each job's spin counter on its own cache line: a machine writes it every spin.
struct alignas(64) Progress {
    std::atomic<std::uint64_t> spins{0};
};

// Builds the machine on a virtual clock with null sound and shell, clicks Start at time 0
// and fires timers until the asked spins have started and the last one has ended.
// Draws come from `random`; a ScriptedRandom that runs out stops the run (Tally::stopped).
Tally runMachine(RandomSource& random, const RunOptions& options);

// The seed of job j's generator: stream j of the seed (board/random.h); job 0 plays what the
// game plays for the same seed.
std::uint64_t jobSeed(std::uint64_t seed, unsigned job);
// Spins played by job j when `spins` are shared among `jobs`.
std::uint64_t jobSpins(std::uint64_t spins, unsigned jobs, unsigned job);

// Independent machines on `jobs` threads, job j seeded with jobSeed(seed, j) and playing
// jobSpins(spins, jobs, j); merged in job order, so equal arguments give equal tallies.
// Trace, board log and spin log, if given, record job 0; progress, if given, has one entry a job.
struct JobsOptions : PlayOptions {
    std::uint64_t seed = 0;
    unsigned jobs = 1;
    Progress* progress = nullptr;
};
Tally runJobs(const JobsOptions& options);

}  // namespace forest::sim
