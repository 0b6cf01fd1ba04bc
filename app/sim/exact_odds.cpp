/*
 * Works out the machine's odds as exact fractions from the draw sizes and tables of the board
 * code, instead of by simulation. Fraction reduces every result and its operators throw when a
 * value no longer fits 64 bits, so a derived figure is never silently wrapped. The derivation runs
 * once, on the first request, and the result is shared from then on. ModeChain takes those
 * fractions as doubles and follows the mode probabilities spin by spin.
 */
#include "app/sim/exact_odds.h"

#include <numeric>
#include <stdexcept>

#include "board/game_form.h"
#include "board/odds.h"

namespace forest::sim {

namespace {
// The builtin reports whether the product fits in 64 bits, so an overflow throws instead of
// leaving a wrong fraction.
std::int64_t times(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r)) throw std::overflow_error("fraction out of range");
    return r;
}

std::int64_t plus(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error("fraction out of range");
    return r;
}

// Draw(n) takes each of its n values alike.
Fraction oneOf(int n) {
    return {1, n};
}
}  // namespace

// Dividing by the gcd and moving the sign to the numerator gives each value one form: 3/-6 becomes
// -1/2 and 0/5 becomes 0/1. The memberwise equality depends on this.
Fraction::Fraction(std::int64_t numerator, std::int64_t denominator) {
    if (denominator == 0) throw std::domain_error("fraction over zero");
    const std::int64_t g = std::gcd(numerator, denominator);
    const std::int64_t sign = denominator < 0 ? -1 : 1;
    num_ = sign * numerator / g;
    den_ = sign * denominator / g;
}

std::string Fraction::text() const {
    return std::to_string(num_) + "/" + std::to_string(den_);
}

// With 20 outcomes, 1/10 becomes 2/20, while 7/15 needs lcm(20, 15) = 60 and becomes 28/60.
// Outcomes must be positive.
std::string Fraction::textOver(std::int64_t outcomes) const {
    const std::int64_t over = std::lcm(outcomes, den_);
    return std::to_string(num_ * (over / den_)) + "/" + std::to_string(over);
}

// Uses the least common denominator to keep the intermediate products small: 1/6 + 1/4 goes over
// 12 as 2 + 3, giving 5/12.
Fraction operator+(Fraction a, Fraction b) {
    const std::int64_t over = times(a.den_ / std::gcd(a.den_, b.den_), b.den_);
    return {plus(times(a.num_, over / a.den_), times(b.num_, over / b.den_)), over};
}
Fraction operator-(Fraction a, Fraction b) {
    return a + Fraction(-b.num_, b.den_);
}
Fraction operator*(Fraction a, Fraction b) {
    // Cross-reduced first, so that only the result has to fit.
    const std::int64_t g1 = std::gcd(a.num_, b.den_), g2 = std::gcd(b.num_, a.den_);
    // For 2/3 * 3/4, g1 is 2 and g2 is 3, which leaves 1/2. Neither gcd can be zero, because
    // denominators are always positive.
    return {times(a.num_ / g1, b.num_ / g2), times(a.den_ / g2, b.den_ / g1)};
}
// Dividing by zero puts zero in the denominator of the reciprocal, so the constructor throws
// std::domain_error.
Fraction operator/(Fraction a, Fraction b) {
    return a * Fraction(b.den_, b.num_);
}

namespace {

// Strip symbols coloured unlike the first one: a jackpot on them leads to kakuhen mode.
int countKakuhenSymbols() {
    int n = 0;
    for (int i = 0; i < odds::StripLength; ++i) {
        if (GameForm::spec(Youso(i)).fore != GameForm::spec(Youso(0)).fore) ++n;
    }
    return n;
}

// The share of Draw(ShowDraw) that picks each presentation of a table of last values.
template <std::size_t N>
std::array<Fraction, N> showShares(const std::array<int, N>& last) {
    // Each table entry is the last draw value, inclusive, of its presentation. If ShowDraw is 20
    // and a table begins 9, 14, the first shares are 10/20 and 5/20. The final presentation runs
    // to the end of the draw whatever its entry says, so the shares add up to 1.
    std::array<Fraction, N> shares;
    int first = 0;
    for (std::size_t s = 0; s < N; ++s) {
        const int end = s + 1 == N ? odds::ShowDraw - 1 : last[s];
        shares[s] = Fraction(end - first + 1, odds::ShowDraw);
        first = end + 1;
    }
    return shares;
}

template <std::size_t N>
std::array<Fraction, NoticeCount> noticeShares(const std::array<Fraction, N>& shows,
                                               const std::array<odds::NoticeRule, N>& rules) {
    std::array<Fraction, NoticeCount> notices;
    auto& none = notices[static_cast<int>(Notice::None)];
    auto& ion = notices[static_cast<int>(Notice::Ion)];
    auto& group = notices[static_cast<int>(Notice::Group)];
    for (std::size_t s = 0; s < N; ++s) {
        switch (rules[s]) {
            case odds::NoticeRule::IonByDraw:
                // The presentation's share is split by a second draw: with a NoticeDraw of 3, a
                // share of 1/20 adds 1/60 to the ion notice and 2/60 to none.
                ion = ion + shows[s] * oneOf(odds::NoticeDraw);
                none = none + shows[s] * (1 - oneOf(odds::NoticeDraw));
                break;
            case odds::NoticeRule::Ion:
                ion = ion + shows[s];
                break;
            case odds::NoticeRule::Group:
                group = group + shows[s];
                break;
        }
    }
    return notices;
}

ExactOdds derive() {
    ExactOdds o;
    for (int m = 0; m < ModeCount; ++m) {
        // The right reel copies the left, or draws a stop of its own that may match it
        // (the strip's captions are all different).
        const Fraction copy = oneOf(odds::CopyDraw[m]);
        // With a copy chance of 1/10 and a strip of 10, this would be 1/10 + 9/10 * 1/10 = 19/100.
        o.reachPerSpin[m] = copy + (1 - copy) * oneOf(odds::StripLength);
        o.jackpotGivenReach[m] = oneOf(odds::LotteryDraw[m]);
        o.jackpotPerSpin[m] = o.reachPerSpin[m] * o.jackpotGivenReach[m];
    }
    // A jackpot's left symbol is any of the strip's alike; a blue one goes to the re-lottery.
    o.kakuhenSymbols = countKakuhenSymbols();
    const Fraction blue(odds::StripLength - o.kakuhenSymbols, odds::StripLength);
    o.reLotteryShare = blue * oneOf(odds::ReLotteryDraw);
    o.kakuhenShare = Fraction(o.kakuhenSymbols, odds::StripLength) + o.reLotteryShare;

    o.jackpotShows = showShares(odds::JackpotShowLast);
    o.missShows = showShares(odds::MissShowLast);
    o.jackpotNotices = noticeShares(o.jackpotShows, odds::JackpotShowNotice);
    o.missNotices = noticeShares(o.missShows, odds::MissShowNotice);
    o.showOutcomes = odds::ShowDraw;

    const Fraction q = o.kakuhenShare;
    // The mean of a geometric length that continues with chance q; q = 1/2 gives 2 jackpots. A q
    // of 1 would throw here.
    o.chainMean = 1 / (1 - q);
    const Fraction toKakuhen = o.jackpotPerSpin[Normal] * q;
    const Fraction toNormal = o.jackpotPerSpin[Kakuhen] * (1 - q);
    // In the long run the flows between the modes balance: (1 - k) * toKakuhen = k * toNormal.
    // With 1/300 and 1/100, k is 1/4.
    const Fraction k = toKakuhen / (toKakuhen + toNormal);
    o.stationaryKakuhen = k;
    o.jackpotPoints = odds::JackpotPoints;
    o.normalSpinCost = odds::NormalSpinCost;
    const Fraction jackpots = (1 - k) * o.jackpotPerSpin[Normal] + k * o.jackpotPerSpin[Kakuhen];
    o.stationaryPointsPerSpin = jackpots * o.jackpotPoints - (1 - k) * o.normalSpinCost;
    return o;
}

}  // namespace

const ExactOdds& exactOdds() {
    // Initialised on the first call, once even with several threads calling; the reference stays
    // valid until the program ends.
    static const ExactOdds odds = derive();
    return odds;
}

ModeChain ModeChain::ofMachine() {
    const ExactOdds& o = exactOdds();
    // The values follow the declaration order of ModeChain's fields. The spin cost goes in as it
    // stands and is subtracted in expectedPoints.
    return {{o.jackpotPerSpin[Normal].value(), o.jackpotPerSpin[Kakuhen].value()},
            o.kakuhenShare.value(),
            static_cast<double>(o.normalSpinCost),
            static_cast<double>(o.jackpotPoints)};
}

double ModeChain::expectedPoints(std::uint64_t spins) const {
    // Probability that the next spin is played in kakuhen mode, spin after spin.
    double k = 0;
    double points = 0;
    const double toKakuhen = pJackpot[0] * pKakuhenAfterJackpot;
    const double toNormal = pJackpot[1] * (1 - pKakuhenAfterJackpot);
    for (std::uint64_t i = 0; i < spins; ++i) {
        const double n = 1 - k;
        // Points are added before k moves on, because this spin is still played in the current
        // mode. The first spin has k = 0, so it pays the full cost and wins with pJackpot[0].
        points += -spinCost * n + jackpotPoints * (n * pJackpot[0] + k * pJackpot[1]);
        // A jackpot in kakuhen mode that leads back to kakuhen mode changes nothing, so only
        // toNormal drains k.
        k = k * (1 - toNormal) + n * toKakuhen;
    }
    return points;
}

}  // namespace forest::sim
