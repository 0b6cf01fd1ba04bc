#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/sim/simulator.h"
#include "app/sim/stats.h"

namespace forest::sim {

// The statistics of a run, measured against the exact odds; the reports only print them.

inline constexpr const char* ModeNames[ModeCount] = {"normal", "kakuhen"};

// A measured proportion against its exact value.
struct Proportion {
    std::string key;    // JSON key
    std::string label;  // report line
    std::uint64_t count = 0;
    std::uint64_t trials = 0;
    double exact = 0;
    std::string exactFraction;
    double measured() const { return static_cast<double>(count) / static_cast<double>(trials); }
    // Distance from the exact value in standard errors of a binomial with the exact odds.
    double z() const;
};

// Proportions that share one denominator; a multinomial group also gets a chi-squared test.
struct ShareGroup {
    std::string key;
    std::string title;
    bool multinomial = false;
    std::vector<Proportion> rows;
    // Whether the group has a chi-squared figure in this run.
    bool tested() const { return multinomial && !rows.empty() && rows[0].trials > 0; }
};

// Every proportion of the report, in report order.
std::vector<ShareGroup> proportions(const Tally& tally);

struct ChiFigure {
    double statistic = 0;
    int df = 0;
    double p = 1;
};
ChiFigure chiFigure(const ShareGroup& group);

// Points per 1000 spins with a batch-means interval: consecutive 1000-spin blocks are
// grouped into about 30 batches, long enough that the mode chain forgets between them.
struct PointsFigure {
    double measured = 0;
    double exact = 0;  // expected for this run's spins, from normal mode at the start
    double stationary = 0;
    std::size_t batches = 0;  // 0: too few blocks for an interval
    std::uint64_t batchSpins = 0;
    Interval interval;
};
PointsFigure pointsFigure(const Tally& tally);

// Jackpot chains: their lengths, the mean with a normal interval, and the exact geometric law.
struct ChainFigure {
    std::uint64_t count = 0;
    double mean = 0;
    Interval interval;                   // when count > 1
    std::vector<std::uint64_t> lengths;  // lengths[i]: chains of i + 1 jackpots
};
ChainFigure chainFigure(const Tally& tally);
double exactChainMean();
// The exact share of chains of `length` jackpots, and of chains at least that long.
double chainLengthShare(std::size_t length);
double chainAtLeastShare(std::size_t length);

}  // namespace forest::sim
