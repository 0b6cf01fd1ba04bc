/*
 * Computes confidence intervals and chi-squared tests from closed formulas, without tables or
 * shared state. The statistic from chiSquared is the x that chiSquaredTail turns into a
 * probability.
 */
#include "app/sim/stats.h"

#include <cmath>
#include <numbers>

namespace forest::sim {

namespace {
constexpr double Z975 = 1.959963984540054;
}

// Unlike the plain normal interval, this one keeps a width at k = 0: for 0 of 10 it runs from 0 to
// about 0.278. n = 0 would divide by zero.
Interval wilson95(std::uint64_t k, std::uint64_t n) {
    const double nn = static_cast<double>(n);
    const double p = static_cast<double>(k) / nn;
    const double z2 = Z975 * Z975;
    const double denom = 1 + z2 / nn;
    const double centre = (p + z2 / (2 * nn)) / denom;
    const double half = Z975 * std::sqrt(p * (1 - p) / nn + z2 / (4 * nn * nn)) / denom;
    return {centre - half, centre + half};
}

double chiSquaredTail(double x, int df) {
    if (x <= 0) return 1;
    const double half = x / 2;
    // Closed forms for whole degrees of freedom: a Poisson sum for even df, the normal
    // tail plus a finite series for odd df.
    if (df % 2 == 0) {
        double term = std::exp(-half);
        double sum = term;
        // Each term is the previous one times half / k. For x = 4, df = 4 the sum is exp(-2) * (1
        // + 2) = 0.406.
        for (int k = 1; k < df / 2; ++k) {
            term *= half / k;
            sum += term;
        }
        return std::fmin(1.0, sum);
    }
    const double chi = std::sqrt(x);
    double sum = std::erfc(chi / std::numbers::sqrt2);
    double term = std::sqrt(2 / std::numbers::pi) * std::exp(-half) * chi;
    // With df = 1 the loop doesn't run and the normal tail is the whole answer.
    for (int k = 1; k <= (df - 1) / 2; ++k) {
        sum += term;
        term *= x / (2 * k + 1);
    }
    return std::fmin(1.0, sum);
}

double chiSquared(std::span<const std::uint64_t> observed, std::span<const double> shares) {
    double total = 0;
    for (const std::uint64_t o : observed) total += static_cast<double>(o);
    double stat = 0;
    for (std::size_t i = 0; i < observed.size(); ++i) {
        // shares needs an entry for each observed count, and an expected count of zero would spoil
        // the division below.
        const double expected = total * shares[i];
        const double d = static_cast<double>(observed[i]) - expected;
        stat += d * d / expected;
    }
    return stat;
}

double tQuantile975(int df) {
    // Cornish-Fisher expansion around the normal quantile; within 1e-3 from df = 3 on.
    const double z = Z975;
    const double n = df;
    const double z3 = z * z * z, z5 = z3 * z * z, z7 = z5 * z * z;
    return z + (z3 + z) / (4 * n) + (5 * z5 + 16 * z3 + 3 * z) / (96 * n * n) +
           (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / (384 * n * n * n);
}

}  // namespace forest::sim
