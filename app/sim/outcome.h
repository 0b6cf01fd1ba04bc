#pragma once
// The outcome engine: the machine's draws alone, without timers or a board.
//
// Every figure the simulator counts is decided by the draws; the timers only decide when
// they happen. A spin of the machine takes its draws in an order that its timers fix once and
// for all, so that order can be written down as straight-line code:
//
//   Timer8        the spin starts: Spins and DrySpins go up, a normal spin costs its points
//   Selepic       Draw(10) for the scenery, when the spin before ended a reach (it is enabled
//                 with Timer8 at that end, has the same interval and comes after it in the
//                 timer table)
//   Timer4        Draw(14): the left reel's stop
//   Timer5        Draw(CopyDraw[mode]), and Draw(14) when the right reel does not copy
//   Timer6        Draw(14) for the middle reel when the captions differ; the spin ends
//   Timer7        Draw(LotteryDraw[mode]) at a reach
//   Hit           Draw(15) premonition, Draw(20) presentation, Draw(3) for a plain one's
//                 notice, then Draw(14) (stop-and-revive) or Draw(2) (near miss)
//   Out           Draw(20), Draw(3) for a plain one's notice, then Draw(14) (plain) or Draw(2)
//   IonT1         Draw(5) fifteen times: it fires every 130 ms until IonT2 stops it at 2000 ms,
//                 before the presentation's first step (2000 ms) can fire
//   settlement    Draw(5) re-lottery on a blue left symbol; Resel2 Draw(5) picks its symbol
//                 (due with Tkaku2, and first in the table, so before the mode changes)
//
// The events the machine engine's observer counts (spin started, reach, jackpot drawn,
// presentation shown, re-lottery, spin ended) are counted at the same places between draws,
// so a draws file that runs out leaves the same counts in both engines. Virtual time and
// timer firings are not kept: they are the timers' business.
#include <cstdint>

#include "app/sim/session_meter.h"
#include "app/sim/simulator.h"
#include "board/services.h"

namespace forest::sim {

// Plays like runMachine, on the draws alone. Draws come from `random`; a ScriptedRandom that
// runs out stops the run as it stops the machine. Trace and board log are not kept.
Tally runOutcome(RandomSource& random, const RunOptions& options);

// The same with a generator seeded like SeededRandom(seed), without a virtual call a draw.
Tally runOutcomeSeeded(std::uint64_t seed, const RunOptions& options);

// One session of `spins` spins from a fresh machine in normal mode, on a generator seeded
// like SeededRandom(seed).
SessionResult playOutcomeSession(std::uint64_t seed, std::uint64_t spins);

}  // namespace forest::sim
