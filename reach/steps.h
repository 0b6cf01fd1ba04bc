#pragma once
#include "board/game_form.h"

namespace forest {

// The lottery at a reach.
void Timer7(GameForm& f);
void Hit(GameForm& f);
void Out(GameForm& f);

// Normal reach presentations.
void Hit1(GameForm& f);
void Hit11(GameForm& f);
void Hit12(GameForm& f);
void Hit2(GameForm& f);
void Hit20(GameForm& f);
void Hit21(GameForm& f);
void Hit22(GameForm& f);
void Hit23(GameForm& f);
void Out1(GameForm& f);
void Out11(GameForm& f);
void Out12(GameForm& f);

// Super reach presentations and their effects.
void Hit3(GameForm& f);
void Hit32(GameForm& f);
void Hit33(GameForm& f);
void Hit4(GameForm& f);
void Hit42(GameForm& f);
void Hit43(GameForm& f);
void Hit44(GameForm& f);
void Hit45(GameForm& f);
void Out2(GameForm& f);
void Out22(GameForm& f);
void Out23(GameForm& f);
void Sp(GameForm& f);
void ActT1(GameForm& f);
// The strip index beside the left reel's symbol that a near miss stops on.
int NearMissIndex(const GameForm& f);

// Settlement, re-lottery, the jackpot round and kakuhen mode.
void SettleJackpot(GameForm& f, int tally);
void Resel1(GameForm& f);
void Resel2(GameForm& f);
void Hitiv1(GameForm& f);
void Hitiv2(GameForm& f);
void Hitiv3(GameForm& f);
void Tkaku2(GameForm& f);
void Tkaku(GameForm& f);

}  // namespace forest
