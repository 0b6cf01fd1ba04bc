#pragma once
// A day at the machine worked out, not sampled: N spins from a fresh machine in normal mode.
//
// A spin's outcome depends only on the mode, so the day is the mode chain followed spin by
// spin over (mode, points): every spin moves each cell's probability to the cells its miss
// and its jackpot lead to. The same chain over (mode, jackpots so far) gives the jackpots,
// and one over (mode, spins since the last jackpot), cut at a length L, the chance that no
// dry run is longer than L.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "app/sim/exact_odds.h"
#include "app/sim/sessions.h"

namespace forest::sim {

// After each spin, each end's cells are dropped while together they hold no more than this
// (the sum is counted): the kept range stays under twenty standard deviations wide, and the
// memory some megabytes even for 100,000 spins.
inline constexpr double DroppedTail = 1e-15;

// The longest day worked out: its time grows as spins^1.5 (half a minute of CPU at the limit).
inline constexpr std::uint64_t ExactSpinsLimit = 100000;

struct ExactDay {
    std::uint64_t spins = 0;
    // The chance of ending at each number of points, from `lowest` up.
    std::int64_t lowest = 0;
    std::vector<double> endPoints;
    double mean = 0;
    double sd = 0;
    std::array<std::int64_t, Percentiles.size()> percentiles{};
    // Ahead as the sessions count it: above 0 points.
    double ahead = 0, level = 0, behind = 0;
    // jackpots[j]: the chance of j jackpots in the day (tails below DroppedTail left out).
    std::vector<double> jackpots;
    double jackpotMean = 0;
    std::array<std::int64_t, Percentiles.size()> longestDryRun{};
    double longestDryRunMean = 0;
    double kakuhenAtEnd = 0;
    // The expectation as the sessions report gives it, from the mode chain alone.
    double expectation = 0;
    // Probability dropped from the tails of the end points and of the jackpots.
    double dropped = 0;
    double droppedJackpots = 0;

    // The chance of ending with at least / at most this many points.
    double atLeast(std::int64_t points) const;
    double atMost(std::int64_t points) const;
};

// `done` counts the spins worked out, for a progress bar.
ExactDay exactDay(const ModeChain& chain, std::uint64_t spins,
                  std::atomic<std::uint64_t>* done = nullptr);

// The chance that no run of spins without a jackpot is longer than `longest`.
double longestDryRunAtMost(const ModeChain& chain, std::uint64_t spins, std::uint64_t longest);

// Round thresholds for "at least +X / at most −X" that mean something for this spread.
std::vector<std::int64_t> roundThresholds(double sd);

// How far sampled days lie from the exact day, in standard errors of the sampled figure:
// the share ahead, and where the sampled median falls in the exact distribution.
struct SampledAgainstExact {
    double aheadZ = 0;
    double medianZ = 0;
};
SampledAgainstExact compareSampled(const ExactDay& exact, const SessionFigures& sampled);

}  // namespace forest::sim
