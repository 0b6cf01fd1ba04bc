#include "notices/steps.h"

namespace forest {

void Ttai(GameForm& f) {
    for (int i = 0; i < 7; ++i) {
        if (f.foreColor(Tai(i)) != colour::Blue) f.setForeColor(Tai(i), colour::Blue);
    }
    // The chase resumes after the last label it lit, wherever a reach interrupted it.
    const int a = static_cast<int>(f.lightStep() % 7);
    f.setForeColor(Tai(a), colour::LightCyan);
    // Kept reduced, like the reel positions: only its place modulo 7 is ever read.
    f.setLightStep((a + 1) % 7);
}

void Ttai2(GameForm& f) {
    const Colour next = f.foreColor(Tai(0)) == colour::Blue ? colour::LightCyan : colour::Blue;
    for (int i = 0; i < 7; ++i) f.setForeColor(Tai(i), next);
}

void Pre1(GameForm& f) {
    f.Enable(TimerId::Pre2);
    f.Disable(TimerId::Pre1);
    f.setForeColor(P2, colour::Yellow);
    f.Bump(Text2);
}

void Pre2(GameForm& f) {
    f.setFillColor(P1, f.fillColor(P1) == colour::DarkGreen ? colour::Red : colour::DarkGreen);
}

}  // namespace forest
