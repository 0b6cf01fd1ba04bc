/*
 * Sets the counts of a run's tally beside the exact odds and works out the figures that the
 * reports print. The proportions come in groups, and a multinomial group can then be passed on for
 * a chi-squared test. The points and chain figures read the tally on their own and add confidence
 * intervals when there is enough data. Nothing here changes the tally, and the exact values come
 * from the shared exact odds.
 */
#include "app/sim/figures.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "app/sim/exact_odds.h"
#include "board/panel.h"

namespace forest::sim {

namespace {
// The panel number must not be negative, or the cast would turn it into a huge count.
std::uint64_t counter(const Tally& t, panel::Counter c) {
    return static_cast<std::uint64_t>(t.panelNumber[c]);
}

template <std::size_t N>
std::uint64_t sum(const std::array<std::uint64_t, N>& counts) {
    // The type of the start value is the type accumulate sums in; a plain 0 would add the counts
    // up as int.
    return std::accumulate(counts.begin(), counts.end(), std::uint64_t{0});
}

// A chain goes on after a jackpot when that jackpot leads to kakuhen mode, so this is the kakuhen
// share.
double chainContinues() {
    return exactOdds().kakuhenShare.value();
}
}  // namespace

// With an exact value of 0.5, 100 trials and 60 hits, the standard error is 0.05 and z is 2.
// Trials must be above 0 and the exact value strictly between 0 and 1, or the division has no
// usable result.
double Proportion::z() const {
    return (measured() - exact) / std::sqrt(exact * (1 - exact) / static_cast<double>(trials));
}

// Rates are written fully reduced. Shares of presentations and notices are written over the
// presentation draw's outcomes, or over the least multiple of them that holds the share
// whole: the notice draw cuts a twentieth in thirds, hence 28/60.
std::vector<ShareGroup> proportions(const Tally& t) {
    const ExactOdds& o = exactOdds();
    const auto rate = [](std::string key, std::string label, std::uint64_t k, std::uint64_t n,
                         Fraction exact) {
        return Proportion{std::move(key), std::move(label), k, n, exact.value(), exact.text()};
    };
    const auto share = [&o](std::string key, std::string label, std::uint64_t k, std::uint64_t n,
                            Fraction exact) {
        return Proportion{
            std::move(key), std::move(label), k, n, exact.value(), exact.textOver(o.showOutcomes)};
    };
    const auto& s = t.modeSpins;
    const auto& r = t.modeReaches;
    const auto& j = t.modeJackpots;
    std::vector<ShareGroup> groups;
    // The two modes have different trials, so the rows do not add up to 1 and the group is not
    // marked multinomial. The same goes for the next two groups.
    groups.push_back({"reach_per_spin",
                      "Reach per spin",
                      false,
                      {rate("reach_per_spin_normal", "normal mode", r[Normal], s[Normal],
                            o.reachPerSpin[Normal]),
                       rate("reach_per_spin_kakuhen", "kakuhen mode", r[Kakuhen], s[Kakuhen],
                            o.reachPerSpin[Kakuhen])}});
    // The trials are the reaches here, not the spins, so these rows depend on how many reaches the
    // run had.
    groups.push_back({"jackpot_given_reach",
                      "Jackpot given reach",
                      false,
                      {rate("jackpot_given_reach_normal", "normal mode", j[Normal], r[Normal],
                            o.jackpotGivenReach[Normal]),
                       rate("jackpot_given_reach_kakuhen", "kakuhen mode", j[Kakuhen], r[Kakuhen],
                            o.jackpotGivenReach[Kakuhen])}});
    groups.push_back({"jackpot_per_spin",
                      "Jackpot per spin",
                      false,
                      {rate("jackpot_per_spin_normal", "normal mode", j[Normal], s[Normal],
                            o.jackpotPerSpin[Normal]),
                       rate("jackpot_per_spin_kakuhen", "kakuhen mode", j[Kakuhen], s[Kakuhen],
                            o.jackpotPerSpin[Kakuhen])}});
    // The trials are the two result counters added together, not modeJackpots, so only jackpots
    // already counted under a result enter the shares.
    const std::uint64_t settled =
        counter(t, panel::KakuhenJackpots) + counter(t, panel::NormalJackpots);
    // Not multinomial, because the rows overlap: the exact kakuhen share already contains the
    // jackpots promoted by the re-lottery.
    groups.push_back({"jackpot_results",
                      "Jackpot results (settled jackpots)",
                      false,
                      {rate("kakuhen_share", "kakuhen share", counter(t, panel::KakuhenJackpots),
                            settled, o.kakuhenShare),
                       rate("re_lottery_share", "re-lottery share", counter(t, panel::ReLotteries),
                            settled, o.reLotteryShare)}});

    // Summing the presentation counts themselves makes the measured shares of the group add up to
    // 1, as the chi-squared test needs.
    const std::uint64_t jackpots = sum(t.jackpotShows);
    const auto jackpotShow = [&](std::string key, std::string label, JackpotShow show) {
        const auto i = static_cast<std::size_t>(show);
        return share(std::move(key), std::move(label), t.jackpotShows[i], jackpots,
                     o.jackpotShows[i]);
    };
    groups.push_back(
        {"jackpot_presentations",
         "Presentations of jackpots",
         true,
         {jackpotShow("jackpot_show_normal", "normal", JackpotShow::Normal),
          jackpotShow("jackpot_show_stop_and_revive", "stop-and-revive",
                      JackpotShow::StopAndRevive),
          jackpotShow("jackpot_show_super", "super", JackpotShow::Super),
          jackpotShow("jackpot_show_near_miss_revive", "near-miss-revive",
                      JackpotShow::NearMissRevive),
          jackpotShow("jackpot_show_group_super", "group super", JackpotShow::GroupSuper),
          jackpotShow("jackpot_show_group_near_miss", "group near-miss",
                      JackpotShow::GroupNearMiss)}});
    const std::uint64_t misses = sum(t.missShows);
    const auto missShow = [&](std::string key, std::string label, MissShow show) {
        const auto i = static_cast<std::size_t>(show);
        return share(std::move(key), std::move(label), t.missShows[i], misses, o.missShows[i]);
    };
    groups.push_back({"miss_presentations",
                      "Presentations of misses",
                      true,
                      {missShow("miss_show_normal", "normal", MissShow::Normal),
                       missShow("miss_show_super", "super", MissShow::Super),
                       missShow("miss_show_group", "group", MissShow::Group)}});
    // Notices: the group notice first, as the panel orders them.
    const auto notices = [&](const std::string& prefix, const auto& counts, std::uint64_t n,
                             const auto& exact) {
        // The key is the prefix plus the name, so "jackpot_notice_" and "ion" give
        // "jackpot_notice_ion".
        const auto row = [&](const char* name, std::string label, Notice notice) {
            const auto i = static_cast<std::size_t>(notice);
            return share(prefix + name, std::move(label), counts[i], n, exact[i]);
        };
        return std::vector<Proportion>{row("group", "group notice", Notice::Group),
                                       row("ion", "ion notice", Notice::Ion),
                                       row("none", "none", Notice::None)};
    };
    // The trials are the totals of the presentations, so the notice counts have to add up to the
    // same number for their shares to make 1.
    groups.push_back({"jackpot_notices", "Notices with jackpots", true,
                      notices("jackpot_notice_", t.jackpotNotices, jackpots, o.jackpotNotices)});
    groups.push_back({"miss_notices", "Notices with misses", true,
                      notices("miss_notice_", t.missNotices, misses, o.missNotices)});
    return groups;
}

// Meant for groups whose tested() is true: the rows must cover every outcome, with exact shares
// that add up to 1. That constraint takes one degree of freedom, so three rows leave 2. An empty
// group would give -1.
ChiFigure chiFigure(const ShareGroup& g) {
    std::vector<std::uint64_t> observed;
    std::vector<double> shares;
    for (const Proportion& p : g.rows) {
        observed.push_back(p.count);
        shares.push_back(p.exact);
    }
    ChiFigure c;
    c.statistic = chiSquared(observed, shares);
    c.df = static_cast<int>(g.rows.size()) - 1;
    c.p = chiSquaredTail(c.statistic, c.df);
    return c;
}

PointsFigure pointsFigure(const Tally& t) {
    PointsFigure p;
    // Does not depend on the run, so it is set even when no spin has ended.
    p.stationary = exactOdds().stationaryPointsPerSpin.value() * 1000;
    if (t.spinsEnded > 0) {
        p.measured = static_cast<double>(t.panelNumber[panel::Points]) * 1000 /
                     static_cast<double>(t.spinsEnded);
        const ModeChain chain = ModeChain::ofMachine();
        double expected = 0;
        // The expectation starts from normal mode for each job, so the jobs are summed one by one.
        // A single chain over all the spins would miss the restarts and come out different.
        for (const std::uint64_t n : t.jobSpins) expected += chain.expectedPoints(n);
        p.exact = expected * 1000 / static_cast<double>(t.spinsEnded);
    }
    const std::size_t blocks = t.blockPoints.size();
    // Returns with batches at 0, which tells the report that there is no interval.
    if (blocks < 10) return p;
    // Integer division gives 30 to 59 batches once there are 30 blocks. With 95 blocks, per is 3
    // and batches 31, and the last 2 blocks stay out of the batches. Below 60 blocks each block is
    // its own batch.
    const std::size_t per = std::max<std::size_t>(1, blocks / 30);
    p.batches = blocks / per;
    p.batchSpins = per * BlockSpins;
    std::vector<double> means;
    for (std::size_t b = 0; b < p.batches; ++b) {
        double total = 0;
        for (std::size_t i = b * per; i < (b + 1) * per; ++i) {
            total += static_cast<double>(t.blockPoints[i]);
        }
        means.push_back(total / static_cast<double>(per));  // per 1000 spins
    }
    const double mean =
        std::accumulate(means.begin(), means.end(), 0.0) / static_cast<double>(p.batches);
    double ss = 0;
    for (const double m : means) ss += (m - mean) * (m - mean);
    // The sum of squares over batches - 1 is the sample variance of a batch mean; the second
    // division makes it the variance of their average. There are at least 10 batches here, so
    // neither divisor is zero.
    const double se =
        std::sqrt(ss / static_cast<double>(p.batches - 1) / static_cast<double>(p.batches));
    // The spread is estimated from the batches themselves, so the quantile is Student's t with
    // batches - 1 degrees of freedom.
    const double half = tQuantile975(static_cast<int>(p.batches) - 1) * se;
    // Centred on the figure for all spins, not on the mean of the batches, which can lack the
    // leftover blocks.
    p.interval = {p.measured - half, p.measured + half};
    return p;
}

ChainFigure chainFigure(const Tally& t) {
    ChainFigure c;
    c.count = t.chains.size();
    if (c.count == 0) return c;
    double total = 0, sq = 0;
    for (const std::uint32_t len : t.chains) {
        total += len;
        sq += static_cast<double>(len) * len;
        // Grows to the longest chain seen, with new entries at zero. Chains of 1, 3 and 1 jackpots
        // give the lengths 2, 0, 1.
        if (c.lengths.size() < len) c.lengths.resize(len);
        // Lengths start at 1; a chain of 0 would index before the first entry.
        ++c.lengths[len - 1];
    }
    const double n = static_cast<double>(c.count);
    c.mean = total / n;
    if (c.count > 1) {
        // The sample variance from running sums, without a second pass. For 1, 3 and 1 it is (11 -
        // 25/3) / 2 = 4/3. A single chain would divide by zero, hence the test above.
        const double var = (sq - total * total / n) / (n - 1);
        const double half = 1.959963984540054 * std::sqrt(var / n);
        c.interval = {c.mean - half, c.mean + half};
    }
    return c;
}

double exactChainMean() {
    return exactOdds().chainMean.value();
}

// Reaching this length and then stopping: if chains continued with chance 0.5, length 3 would have
// 0.25 * 0.5 = 0.125.
double chainLengthShare(std::size_t length) {
    return chainAtLeastShare(length) * (1 - chainContinues());
}

// The first jackpot is certain, so only length - 1 continuations count and length 1 gives 1. The
// length must be at least 1, because the unsigned subtraction would wrap at 0.
double chainAtLeastShare(std::size_t length) {
    return std::pow(chainContinues(), static_cast<double>(length - 1));
}

}  // namespace forest::sim
