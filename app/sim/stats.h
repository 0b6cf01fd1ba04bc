#pragma once
#include <cstdint>
#include <span>

namespace forest::sim {

struct Interval {
    double low = 0;
    double high = 0;
};

// 95 % Wilson score interval for k successes in n trials (n > 0).
Interval wilson95(std::uint64_t k, std::uint64_t n);

// Upper tail P(X >= x) of the chi-squared distribution with df degrees of freedom.
double chiSquaredTail(double x, int df);

// Pearson's statistic for observed counts against expected shares (summing to 1).
double chiSquared(std::span<const std::uint64_t> observed, std::span<const double> shares);

// 97.5 % quantile of Student's t with df degrees of freedom (df >= 3).
double tQuantile975(int df);

// The machine's mode from spin to spin is a two-state Markov chain: a jackpot in mode m
// (chance pJackpot[m]) leads to kakuhen mode with chance 17/35 and to normal mode
// otherwise; without a jackpot the mode stays. Each normal spin costs 11 points and each
// jackpot pays 370.
struct ModeChain {
    static constexpr double pJackpot[2] = {25.0 / 1512.0, 17.0 / 168.0};
    static constexpr double pKakuhenAfterJackpot = 17.0 / 35.0;
    static constexpr double stationaryKakuhen = 25.0 / 187.0;
    // Expected points per spin in the long run: 1741/2244.
    static constexpr double stationaryPointsPerSpin = 1741.0 / 2244.0;

    // Expected points of a machine that starts in normal mode and plays `spins` spins.
    static double expectedPoints(std::uint64_t spins);
};

}  // namespace forest::sim
