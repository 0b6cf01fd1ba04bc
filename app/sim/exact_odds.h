#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "app/sim/simulator.h"

namespace forest::sim {

// A fraction kept exact: numerator over a positive denominator, always reduced.
class Fraction {
  public:
    Fraction(std::int64_t numerator = 0, std::int64_t denominator = 1);
    std::int64_t numerator() const { return num_; }
    std::int64_t denominator() const { return den_; }
    double value() const { return static_cast<double>(num_) / static_cast<double>(den_); }
    // "25/168": fully reduced.
    std::string text() const;
    // Written over the least multiple of `outcomes` that holds it whole: over 20 for 2/20,
    // over 60 for 28/60.
    std::string textOver(std::int64_t outcomes) const;

    friend Fraction operator+(Fraction a, Fraction b);
    friend Fraction operator-(Fraction a, Fraction b);
    friend Fraction operator*(Fraction a, Fraction b);
    friend Fraction operator/(Fraction a, Fraction b);
    friend bool operator==(Fraction a, Fraction b) = default;

  private:
    std::int64_t num_;
    std::int64_t den_;
};

// The exact odds the simulator measures against, worked out from the machine's table.
struct ExactOdds {
    std::array<Fraction, ModeCount> reachPerSpin;
    std::array<Fraction, ModeCount> jackpotGivenReach;
    std::array<Fraction, ModeCount> jackpotPerSpin;
    // Among settled jackpots: those that lead to kakuhen mode, and those the re-lottery
    // promoted.
    Fraction kakuhenShare;
    Fraction reLotteryShare;
    std::array<Fraction, JackpotShowCount> jackpotShows;
    std::array<Fraction, MissShowCount> missShows;
    std::array<Fraction, NoticeCount> jackpotNotices;
    std::array<Fraction, NoticeCount> missNotices;
    // Jackpots in a chain: geometric, continuing with kakuhenShare.
    Fraction chainMean;
    // The mode chain in the long run: the share of spins in kakuhen mode and the points a spin.
    Fraction stationaryKakuhen;
    Fraction stationaryPointsPerSpin;
    std::int64_t jackpotPoints = 0;
    std::int64_t normalSpinCost = 0;
    // Outcomes of the presentation draw: the shares of presentations and notices are written
    // over them.
    std::int64_t showOutcomes = 0;
    // Strip symbols that lead to kakuhen mode, by their colour.
    int kakuhenSymbols = 0;
};
const ExactOdds& exactOdds();

// The machine's mode from spin to spin is a two-state Markov chain: a jackpot in mode m
// leads to kakuhen mode with the kakuhen share and to normal mode otherwise; without a
// jackpot the mode stays. Each normal spin costs points and each jackpot pays.
struct ModeChain {
    std::array<double, ModeCount> pJackpot;
    double pKakuhenAfterJackpot;
    double spinCost;
    double jackpotPoints;

    static ModeChain ofMachine();
    // Expected points of a machine that starts in normal mode and plays `spins` spins.
    double expectedPoints(std::uint64_t spins) const;
};

}  // namespace forest::sim
