/*
 * Plays many independent sessions on several threads and reduces them to means, spreads,
 * percentiles and a confidence interval. In runSessions the threads claim blocks from a shared
 * counter, and each session is seeded from the run's seed and its own index and stored at that
 * index. sessionFigures then works on the finished results in a single thread.
 */
#include "app/sim/sessions.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "app/sim/exact_odds.h"
#include "app/sim/outcome.h"
#include "board/random.h"

namespace forest::sim {

namespace {

// Unsigned arithmetic wraps, as the mixing needs. Each step can be reversed, so different inputs
// give different outputs.
std::uint64_t splitmix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

SessionResult playOnMachine(std::uint64_t seed, std::uint64_t spins) {
    SeededRandom random(seed);
    std::vector<SpinPoint> log;
    log.reserve(spins);
    RunOptions options;
    options.spins = spins;
    options.spinLog = &log;
    runMachine(random, options);
    SessionMeter meter;
    // The machine only logs its spins; the meter reads them afterwards in order, since slumps and
    // dry runs depend on the order.
    for (const SpinPoint& p : log) meter.spinEnded(p.points, p.jackpot);
    return meter.result();
}

// Takes its own copy because it sorts. No values give all zeros.
Spread spreadOf(std::vector<std::int64_t> values) {
    Spread s;
    if (values.empty()) return s;
    const double n = static_cast<double>(values.size());
    double sum = 0;
    for (const std::int64_t v : values) sum += static_cast<double>(v);
    s.mean = sum / n;
    double ss = 0;
    for (const std::int64_t v : values) {
        ss += (static_cast<double>(v) - s.mean) * (static_cast<double>(v) - s.mean);
    }
    // The sample deviation divides by n - 1, so a single value is given 0 instead of 0 / 0.
    s.sd = values.size() > 1 ? std::sqrt(ss / (n - 1)) : 0;
    std::sort(values.begin(), values.end());
    for (std::size_t i = 0; i < Percentiles.size(); ++i) {
        s.percentiles[i] = percentile(values, Percentiles[i]);
    }
    return s;
}

}  // namespace

std::uint64_t sessionSeed(std::uint64_t seed, std::uint64_t session) {
    // Mixing the run's seed before adding the index keeps neighbouring seeds from giving the same
    // streams shifted by one session. Within a run no two sessions share a seed.
    return splitmix(splitmix(seed) + session);
}

std::vector<SessionResult> runSessions(const SessionsOptions& o) {
    std::vector<SessionResult> results(o.sessions);
    // Jobs take blocks of sessions in turn: whoever plays a session, its seed is its own.
    constexpr std::uint64_t Block = 64;
    std::atomic<std::uint64_t> next{0};
    const auto work = [&] {
        while (true) {
            // With 100 sessions the claims start at 0 and 64; the next one gets 128 and stops its
            // thread.
            const std::uint64_t from = next.fetch_add(Block);
            if (from >= o.sessions) return;
            const std::uint64_t to = std::min(o.sessions, from + Block);
            for (std::uint64_t k = from; k < to; ++k) {
                const std::uint64_t seed = sessionSeed(o.seed, k);
                // Needs no lock: one thread alone claims k, and results is never resized while
                // they run.
                results[k] = o.engine == Engine::Outcome ? playOutcomeSession(seed, o.spins)
                                                         : playOnMachine(seed, o.spins);
            }
            if (o.done != nullptr) o.done->fetch_add(to - from, std::memory_order_relaxed);
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too.
    for (unsigned j = 1; j < o.jobs; ++j) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    return results;
}

std::int64_t percentile(const std::vector<std::int64_t>& sorted, int p) {
    if (sorted.empty()) return 0;
    const auto n = static_cast<std::uint64_t>(sorted.size());
    // ceil(p n / 100) in integers, so no rounding of a double moves a rank.
    std::uint64_t rank = (static_cast<std::uint64_t>(p) * n + 99) / 100;
    // The median of 7 values has rank (350 + 99) / 100 = 4, so index 3. The clamp lifts rank 0,
    // which p = 0 gives, to 1.
    rank = std::clamp<std::uint64_t>(rank, 1, n);
    return sorted[rank - 1];
}

SessionFigures sessionFigures(const std::vector<SessionResult>& results, std::uint64_t spins) {
    SessionFigures f;
    f.sessions = results.size();
    f.spins = spins;
    std::vector<std::int64_t> ends, slumps, dry;
    ends.reserve(results.size());
    slumps.reserve(results.size());
    dry.reserve(results.size());
    std::uint64_t ahead = 0, jackpots = 0;
    for (const SessionResult& r : results) {
        ends.push_back(r.endPoints);
        slumps.push_back(r.deepestSlump);
        dry.push_back(static_cast<std::int64_t>(r.longestDryRun));
        ahead += r.endPoints > 0 ? 1 : 0;
        jackpots += r.jackpots;
        // Grows the table to the highest count seen; new entries start at 0.
        if (f.jackpots.size() <= r.jackpots) f.jackpots.resize(r.jackpots + 1);
        ++f.jackpots[r.jackpots];
    }
    f.endPoints = spreadOf(std::move(ends));
    f.deepestSlump = spreadOf(std::move(slumps));
    f.longestDryRun = spreadOf(std::move(dry));
    f.exact = ModeChain::ofMachine().expectedPoints(spins);
    if (f.sessions > 0) {
        const double n = static_cast<double>(f.sessions);
        f.aheadShare = static_cast<double>(ahead) / n;
        f.jackpotMean = static_cast<double>(jackpots) / n;
    }
    if (f.sessions >= 4) {
        // Half the interval is the t quantile times the standard error. The cap keeps the degrees
        // of freedom within an int.
        const double half =
            tQuantile975(static_cast<int>(std::min<std::uint64_t>(f.sessions - 1, 1u << 30))) *
            f.endPoints.sd / std::sqrt(static_cast<double>(f.sessions));
        f.meanInterval = Interval{f.endPoints.mean - half, f.endPoints.mean + half};
    }
    return f;
}

}  // namespace forest::sim
