#include "app/sim/exact_day.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace forest::sim {

namespace {

// How far a spin moves a cell in each mode, on a miss and on a jackpot. All four are at
// least 0, so a spin can update the cells in place from the top down: every cell it reads
// lies at or below the one it writes.
struct Moves {
    std::int64_t normalMiss, normalHit, kakuhenMiss, kakuhenHit;
};

// The probability over cells in each mode, for cells lo .. hi - 1. Every other cell the
// arrays hold is 0, and they hold `pad` cells below lo, so a spin reads no bounds.
class LatticeChain {
  public:
    LatticeChain(const ModeChain& chain, Moves moves)
        : c_(chain),
          m_(moves),
          pad_(std::max({moves.normalMiss, moves.normalHit, moves.kakuhenMiss, moves.kakuhenHit})),
          base_(-pad_) {
        normal_.assign(static_cast<std::size_t>(4 * pad_ + 1024), 0);
        kakuhen_.assign(normal_.size(), 0);
        normal_[static_cast<std::size_t>(pad_)] = 1;  // a fresh machine in normal mode at 0
    }

    void spin() {
        const std::int64_t top = hi_ + pad_;
        makeRoom(top);
        const double p0 = c_.pJackpot[Normal], p1 = c_.pJackpot[Kakuhen];
        const double q = c_.pKakuhenAfterJackpot;
        const double r0 = 1 - p0, r1 = 1 - p1;
        double* n = normal_.data();
        double* k = kakuhen_.data();
        const std::int64_t nm = m_.normalMiss, nh = m_.normalHit, km = m_.kakuhenMiss,
                           kh = m_.kakuhenHit;
        // Element i holds cell base_ + i; the pad below lo keeps every read inside the arrays.
        for (std::int64_t i = top - base_ - 1; i >= lo_ - base_; --i) {
            const double hits = p0 * n[i - nh] + p1 * k[i - kh];
            const double stayNormal = r0 * n[i - nm];
            const double stayKakuhen = r1 * k[i - km];
            n[i] = stayNormal + (1 - q) * hits;
            k[i] = stayKakuhen + q * hits;
        }
        hi_ = top;
        trim();
    }

    std::int64_t lo() const { return lo_; }
    std::int64_t hi() const { return hi_; }
    double normal(std::int64_t i) const { return normal_[index(i)]; }
    double kakuhen(std::int64_t i) const { return kakuhen_[index(i)]; }
    double dropped() const { return dropped_; }

  private:
    std::size_t index(std::int64_t i) const { return static_cast<std::size_t>(i - base_); }

    // Room for cells up to `top`: the kept cells are moved down to `pad` above the start
    // when the arrays run out, and the arrays grow only when the cells do not fit then.
    void makeRoom(std::int64_t top) {
        if (top - base_ <= static_cast<std::int64_t>(normal_.size())) return;
        const auto kept = static_cast<std::size_t>(hi_ - lo_);
        const std::size_t from = index(lo_), to = static_cast<std::size_t>(pad_);
        std::memmove(normal_.data() + to, normal_.data() + from, kept * sizeof(double));
        std::memmove(kakuhen_.data() + to, kakuhen_.data() + from, kept * sizeof(double));
        base_ = lo_ - pad_;
        const auto need = static_cast<std::size_t>(top - base_);
        if (need > normal_.size()) {
            normal_.resize(std::max(need, normal_.size() * 2));
            kakuhen_.resize(normal_.size());
        }
        for (auto* a : {&normal_, &kakuhen_}) {
            std::fill(a->begin(), a->begin() + pad_, 0.0);
            std::fill(a->begin() + static_cast<std::ptrdiff_t>(to + kept), a->end(), 0.0);
        }
    }

    // Drops each end's cells while together they hold no more than DroppedTail.
    void trim() {
        double low = 0;
        while (lo_ < hi_ - 1 && low + cell(lo_) <= DroppedTail) low += take(lo_++);
        double high = 0;
        while (hi_ - 1 > lo_ && high + cell(hi_ - 1) <= DroppedTail) high += take(--hi_);
        dropped_ += low + high;
    }
    double cell(std::int64_t i) const { return normal(i) + kakuhen(i); }
    double take(std::int64_t i) {
        const double p = cell(i);
        normal_[index(i)] = 0;
        kakuhen_[index(i)] = 0;
        return p;
    }

    ModeChain c_;
    Moves m_;
    std::int64_t pad_;
    std::vector<double> normal_, kakuhen_;
    // Cell i is element i - base_ of the arrays.
    std::int64_t base_;
    std::int64_t lo_ = 0, hi_ = 1;
    double dropped_ = 0;
};

std::int64_t rounded(double v) {
    return static_cast<std::int64_t>(std::llround(v));
}

}  // namespace

double ExactDay::atLeast(std::int64_t points) const {
    double p = 0;
    for (std::size_t i = 0; i < endPoints.size(); ++i) {
        if (lowest + static_cast<std::int64_t>(i) >= points) p += endPoints[i];
    }
    return p;
}

double ExactDay::atMost(std::int64_t points) const {
    double p = 0;
    for (std::size_t i = 0; i < endPoints.size(); ++i) {
        if (lowest + static_cast<std::int64_t>(i) <= points) p += endPoints[i];
    }
    return p;
}

ExactDay exactDay(const ModeChain& chain, std::uint64_t spins, std::atomic<std::uint64_t>* done) {
    ExactDay d;
    d.spins = spins;
    d.expectation = chain.expectedPoints(spins);
    const std::int64_t cost = rounded(chain.spinCost);
    const std::int64_t pays = rounded(chain.jackpotPoints);

    // Points shifted up by the cost of every spin so far, so no move goes down: a normal
    // miss stays put, a kakuhen miss gets its cost back.
    LatticeChain points(chain, {0, pays, cost, pays + cost});
    LatticeChain jackpots(chain, {0, 1, 0, 1});
    for (std::uint64_t s = 0; s < spins; ++s) {
        points.spin();
        jackpots.spin();
        if (done != nullptr) done->store(s + 1, std::memory_order_relaxed);
    }
    const std::int64_t shift = cost * static_cast<std::int64_t>(spins);

    d.lowest = points.lo() - shift;
    double kakuhen = 0;
    for (std::int64_t i = points.lo(); i < points.hi(); ++i) {
        d.endPoints.push_back(points.normal(i) + points.kakuhen(i));
        kakuhen += points.kakuhen(i);
    }
    d.kakuhenAtEnd = kakuhen;
    d.dropped = points.dropped();

    double sum = 0;
    for (std::size_t i = 0; i < d.endPoints.size(); ++i) {
        sum += d.endPoints[i] * static_cast<double>(d.lowest + static_cast<std::int64_t>(i));
    }
    d.mean = sum;
    double squares = 0;
    for (std::size_t i = 0; i < d.endPoints.size(); ++i) {
        const double x = static_cast<double>(d.lowest + static_cast<std::int64_t>(i)) - d.mean;
        squares += d.endPoints[i] * x * x;
    }
    d.sd = std::sqrt(squares);

    // Nearest rank, as the sessions report takes it: the least value with at least p % at or
    // below it.
    double below = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < d.endPoints.size() && next < Percentiles.size(); ++i) {
        below += d.endPoints[i];
        while (next < Percentiles.size() && below >= Percentiles[next] / 100.0) {
            d.percentiles[next++] = d.lowest + static_cast<std::int64_t>(i);
        }
    }
    for (; next < Percentiles.size(); ++next) {
        d.percentiles[next] = d.lowest + static_cast<std::int64_t>(d.endPoints.size()) - 1;
    }
    d.ahead = d.atLeast(1);
    d.behind = d.atMost(-1);
    if (d.lowest <= 0 && -d.lowest < static_cast<std::int64_t>(d.endPoints.size())) {
        d.level = d.endPoints[static_cast<std::size_t>(-d.lowest)];
    }

    d.jackpots.assign(static_cast<std::size_t>(jackpots.hi()), 0);
    for (std::int64_t j = jackpots.lo(); j < jackpots.hi(); ++j) {
        const double p = jackpots.normal(j) + jackpots.kakuhen(j);
        d.jackpots[static_cast<std::size_t>(j)] = p;
        d.jackpotMean += p * static_cast<double>(j);
    }
    d.droppedJackpots = jackpots.dropped();

    // The chance of no dry run longer than L grows with L: each percentile is the least L
    // where it reaches p %.
    for (std::size_t i = 0; i < Percentiles.size(); ++i) {
        std::uint64_t low = i > 0 ? static_cast<std::uint64_t>(d.longestDryRun[i - 1]) : 0;
        std::uint64_t high = spins;
        while (low < high) {
            const std::uint64_t mid = low + (high - low) / 2;
            if (longestDryRunAtMost(chain, spins, mid) >= Percentiles[i] / 100.0) {
                high = mid;
            } else {
                low = mid + 1;
            }
        }
        d.longestDryRun[i] = static_cast<std::int64_t>(low);
    }
    // The mean: the chance of a run longer than L, summed over L, until it is nothing.
    for (std::uint64_t longest = 0; longest < spins; ++longest) {
        const double longer = 1 - longestDryRunAtMost(chain, spins, longest);
        d.longestDryRunMean += longer;
        if (longer < 1e-13) break;
    }
    return d;
}

double longestDryRunAtMost(const ModeChain& chain, std::uint64_t spins, std::uint64_t longest) {
    if (longest >= spins) return 1;
    // A dry run keeps its mode (only a jackpot changes it), so the probability d spins into a
    // run of mode m is what entered the run d spins ago, times (1 - p_m)^d. Each mode keeps
    // the sum of its runs' probability and a ring of what entered over the last L + 1 spins;
    // a spin moves the sum on and drops what reaches L + 1 dry spins.
    const std::size_t ring = longest + 1;
    std::array<std::vector<double>, ModeCount> entered;
    std::array<double, ModeCount> held{}, miss{}, lastStep{};
    for (int m = 0; m < ModeCount; ++m) {
        entered[m].assign(ring, 0);
        miss[m] = 1 - chain.pJackpot[m];
        lastStep[m] = std::pow(miss[m], static_cast<double>(longest));
    }
    entered[Normal][0] = 1;
    held[Normal] = 1;
    const double q = chain.pKakuhenAfterJackpot;
    for (std::uint64_t s = 0; s < spins; ++s) {
        const std::size_t next = (s + 1) % ring;
        double hits = 0;
        for (int m = 0; m < ModeCount; ++m) hits += chain.pJackpot[m] * held[m];
        for (int m = 0; m < ModeCount; ++m) {
            // The oldest entry, L spins in, falls out on a miss; `next` is where it was kept.
            const double atLimit = s >= longest ? entered[m][next] * lastStep[m] : 0;
            const double in = (m == Kakuhen ? q : 1 - q) * hits;
            held[m] = in + miss[m] * std::max(0.0, held[m] - atLimit);
            entered[m][next] = in;
        }
    }
    return held[Normal] + held[Kakuhen];
}

std::vector<std::int64_t> roundThresholds(double sd) {
    std::vector<std::int64_t> out;
    for (double step = 1000; out.size() < 4; step *= 10) {
        for (const double m : {1.0, 2.0, 5.0}) {
            const double x = m * step;
            if (x >= sd / 4 && x <= 3 * sd && out.size() < 4) out.push_back(rounded(x));
        }
        if (step > 1e12) break;
    }
    return out;
}

SampledAgainstExact compareSampled(const ExactDay& exact, const SessionFigures& sampled) {
    SampledAgainstExact c;
    const double k = static_cast<double>(sampled.sessions);
    if (k <= 0) return c;
    const double p = exact.ahead;
    c.aheadZ = (sampled.aheadShare - p) / std::sqrt(p * (1 - p) / k);
    // Where the sampled median falls in the exact distribution: the chance at or below it
    // should be about a half, give or take the sampling error of a median's rank.
    const std::int64_t m = sampled.endPoints.percentiles[3];
    const double se = 0.5 / std::sqrt(k);
    const double atOrBelow = exact.atMost(m), below = exact.atMost(m - 1);
    if (atOrBelow < 0.5) c.medianZ = (atOrBelow - 0.5) / se;
    if (below > 0.5) c.medianZ = (below - 0.5) / se;
    return c;
}

}  // namespace forest::sim
