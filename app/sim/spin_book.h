#pragma once
#include <algorithm>
#include <cstdint>

#include "app/sim/simulator.h"

namespace forest::sim {

// The bookkeeping of a run, event by event: both engines call it at the same places, so
// they count alike. Timing is the machine engine's own business and stays out.
class SpinBook {
  public:
    SpinBook(Tally& tally, const RunOptions& options) : t_(tally), options_(options) {}

    void spinStarted(int mode) {
        jackpotSpin_ = false;
        mode_ = mode;
        if (mode_ == Normal && chain_ > 0) {
            t_.chains.push_back(chain_);
            chain_ = 0;
        }
        ++t_.modeSpins[static_cast<std::size_t>(mode_)];
        ++t_.spins;
        if (options_.progress != nullptr) {
            options_.progress->store(t_.spins, std::memory_order_relaxed);
        }
    }
    void reach(int mode) { ++t_.modeReaches[static_cast<std::size_t>(mode)]; }
    void jackpotDrawn() {
        ++t_.modeJackpots[static_cast<std::size_t>(mode_)];
        jackpotSpin_ = true;
        ++chain_;
    }
    void jackpotShown(odds::JackpotShow show, odds::Notice notice) {
        ++t_.jackpotShows[static_cast<std::size_t>(show)];
        ++t_.jackpotNotices[static_cast<std::size_t>(notice)];
    }
    void missShown(odds::MissShow show, odds::Notice notice) {
        ++t_.missShows[static_cast<std::size_t>(show)];
        ++t_.missNotices[static_cast<std::size_t>(notice)];
    }
    void reLottery() { ++t_.reLotteries; }

    // The spin is over; `points()` reads the points, only when a block ends or the spin log
    // wants them. Returns whether the run has played its spins.
    template <class Points>
    bool spinEnded(Points points) {
        ++t_.spinsEnded;
        if (jackpotSpin_) {
            t_.longestDryRun = std::max(t_.longestDryRun, dry_);
            dry_ = 0;
        } else {
            ++dry_;
        }
        const bool blockEnds = t_.spinsEnded % BlockSpins == 0;
        if (blockEnds || options_.spinLog != nullptr) {
            const std::int64_t p = points();
            if (blockEnds) {
                t_.blockPoints.push_back(p - blockStart_);
                blockStart_ = p;
            }
            if (options_.spinLog != nullptr) {
                options_.spinLog->push_back({p, mode_ == Kakuhen, jackpotSpin_});
            }
        }
        return t_.spinsEnded >= options_.spins;
    }

    // The run stopped. A chain is over once the machine is back in normal mode after its last
    // jackpot, between spins; otherwise it is still open.
    void finish(bool spinOpen, bool kakuhen) {
        t_.longestDryRun = std::max(t_.longestDryRun, dry_);
        if (chain_ == 0) return;
        if (!spinOpen && !kakuhen) {
            t_.chains.push_back(chain_);
        } else {
            ++t_.openChains;
        }
    }

    int mode() const { return mode_; }

  private:
    Tally& t_;
    const RunOptions& options_;
    int mode_ = Normal;
    bool jackpotSpin_ = false;
    std::uint64_t dry_ = 0;
    std::uint32_t chain_ = 0;
    std::int64_t blockStart_ = 0;
};

}  // namespace forest::sim
