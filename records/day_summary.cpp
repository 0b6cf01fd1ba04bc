/*
 * Folds a day's sessions into one summary and keeps today's copy of it up to date. The spin count
 * since the last jackpot and the slump line run on from session to session, so the sessions must
 * come in playing order. Today only marks its summary stale on a change; the work is done at the
 * next summary() call.
 */
#include "records/day_summary.h"

#include <algorithm>
#include <utility>

namespace forest::records {

DaySummary summarize(std::string day, std::span<const Session> sessions) {
    DaySummary d;
    d.day = std::move(day);
    d.slump.push_back({0, 0});
    std::vector<JackpotLine> all;
    int chain = 0;
    for (const Session& s : sessions) {
        std::int64_t lastSpin = 0;
        for (const Jackpot& j : s.jackpots) {
            // Spins left over from an earlier session count too: 40 after its last jackpot, then a
            // jackpot at spin 25, gives 65.
            d.spinsSinceLastJackpot += j.spin - lastSpin;
            lastSpin = j.spin;
            chain = j.modeBefore == odds::KakuhenMode ? chain + 1 : 1;
            all.push_back({d.spinsSinceLastJackpot, j.kakuhenAfter, chain});
            d.spinsSinceLastJackpot = 0;
            ++(j.kakuhenAfter ? d.kakuhenJackpots : d.normalJackpots);
        }
        d.spinsSinceLastJackpot += s.spins - lastSpin;
        // Every session starts in normal mode: a chain never runs on into the next one.
        chain = 0;
        const SlumpPoint base = d.slump.back();
        const std::vector<SlumpPoint> own = slumpOf(s);
        // Starts at 1 because own[0] is (0, 0), which would repeat the base point.
        for (std::size_t i = 1; i < own.size(); ++i)
            d.slump.push_back({base.spin + own[i].spin, base.points + own[i].points});
        d.spins += s.spins;
    }
    const std::size_t shown = std::min(all.size(), DaySummary::LastJackpots);
    d.lastJackpots.assign(all.rbegin(), all.rbegin() + static_cast<std::ptrdiff_t>(shown));
    return d;
}

void Today::load(std::string day, std::vector<Session> earlier) {
    day_ = std::move(day);
    sessions_ = std::move(earlier);
    hasLive_ = false;
    dirty_ = true;
}

void Today::live(const Session& running) {
    // A session that started on another day has its own; the counter shows the one it plays.
    if (running.day != day_) load(running.day, {});
    // Once added, the running session stays last, so an update replaces it instead of counting it
    // twice.
    if (hasLive_) {
        sessions_.back() = running;
    } else {
        sessions_.push_back(running);
        hasLive_ = true;
    }
    dirty_ = true;
}

const DaySummary& Today::summary() {
    if (dirty_) {
        summary_ = summarize(day_, sessions_);
        dirty_ = false;
    }
    return summary_;
}

}  // namespace forest::records
