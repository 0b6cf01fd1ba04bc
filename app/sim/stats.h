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

}  // namespace forest::sim
