#pragma once
#include "board/game_form.h"

namespace forest {

// Title lights and the premonition lamp.
void Ttai(GameForm& f);
void Ttai2(GameForm& f);
void Pre1(GameForm& f);
void Pre2(GameForm& f);

// Ion and group notices.
void IonT1(GameForm& f);
void IonT2(GameForm& f);
void Gungo(GameForm& f);

// Scenery change.
void Selepic(GameForm& f);

}  // namespace forest
