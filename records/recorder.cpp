/*
 * Builds the running session from game events and reports each change to the sink first, then to
 * the change callback. A jackpot arrives in steps: the draw opens a pending record, the show adds
 * to it, and settling completes it and appends it to the session. Outside Start and End, nothing
 * is added to the session.
 */
#include "records/recorder.h"

#include "board/numeric_text.h"

namespace forest::records {

void Recorder::started(Millis at) {
    if (playing_) return;
    playing_ = true;
    // Clears the id as well, so the sink gets a session with id 0.
    session_ = {};
    session_.started = clock_(at);
    session_.updated = session_.started;
    session_.day = day_(session_.started);
    mode_ = odds::NormalMode;
    if (sink_ != nullptr) sink_->sessionStarted(session_);
    if (changed_) changed_();
}

void Recorder::ended(Millis at) {
    if (!playing_) return;
    playing_ = false;
    session_.updated = clock_(at);
    session_.ended = session_.updated;
    if (sink_ != nullptr) sink_->sessionEnded(session_);
    if (changed_) changed_();
}

void Recorder::progressed(Millis at) {
    session_.updated = clock_(at);
    if (sink_ != nullptr) sink_->progressed(session_);
    if (changed_) changed_();
}

void Recorder::spinStarted(Millis at, int mode) {
    if (!playing_) return;
    mode_ = mode;
    ++session_.spins;
    if (mode == odds::NormalMode)
        session_.points = addSaturating(session_.points, -odds::NormalSpinCost);
    progressed(at);
}

void Recorder::jackpotDrawn(Millis, odds::Notice notice) {
    pending_ = {};
    // The spin being played is already counted, so spinStarted must come before the draw.
    pending_.spin = session_.spins;
    pending_.modeBefore = mode_;
    pending_.notice = notice;
}

void Recorder::jackpotShown(Millis, odds::JackpotShow show, odds::Notice) {
    pending_.show = show;
}

void Recorder::jackpotSettled(Millis at, bool kakuhenAfter, bool reLottery) {
    if (!playing_) return;
    Jackpot j = pending_;
    j.time = clock_(at);
    j.kakuhenAfter = kakuhenAfter;
    j.reLottery = reLottery;
    // The first jackpot counts from the session's start: jackpots at spins 60 and 85 get 60 and
    // 25.
    const std::int64_t previous = session_.jackpots.empty() ? 0 : session_.jackpots.back().spin;
    j.spinsSincePrevious = j.spin - previous;
    session_.jackpots.push_back(j);
    session_.updated = j.time;
    if (sink_ != nullptr) sink_->jackpotSettled(session_);
    if (changed_) changed_();
}

void Recorder::roundPaid(Millis at) {
    if (!playing_) return;
    session_.points = addSaturating(session_.points, odds::JackpotPoints);
    progressed(at);
}

}  // namespace forest::records
