#include "scenario_random.h"

namespace forest {

namespace {
int drawOf(double r, int n) {
    return static_cast<int>(r * n);
}
}  // namespace

double NoReachRandom::uniform() {
    const auto slot = calls_++ % 4;
    double r = rest_.uniform();
    switch (slot) {
        case 0:
            left_ = drawOf(r, 14);
            break;
        case 1:
            if (drawOf(r, 12) == 1) r = 0.5 / 12;  // never the copy
            break;
        case 2:
            while (drawOf(r, 14) == left_) r = rest_.uniform();
            break;
        default:
            break;
    }
    return r;
}

ScriptedRandom superGroupOpening() {
    ScriptedRandom s;
    s.pushDraw(6, 14);  // Timer4: left reel "７", a kakuhen symbol (settles without a draw)
    s.pushDraw(1, 12);  // Timer5: the right reel copies the left: reach
    s.pushDraw(0, 9);   // Timer7: 0 is a hit
    s.pushDraw(1, 15);  // Hit: premonition lamp after 100 ms
    s.pushDraw(9, 20);  // Hit: 9..16 is the super reach with the group notice
    return s;
}

ScriptedRandom superIonOpening() {
    ScriptedRandom s;
    s.pushDraw(6, 14);  // Timer4: left reel "７"
    s.pushDraw(1, 12);  // Timer5: the right reel copies the left: reach
    s.pushDraw(0, 9);   // Timer7: a hit
    s.pushDraw(1, 15);  // Hit: premonition lamp after 100 ms
    s.pushDraw(3, 20);  // Hit: 3..6 is the super reach with the ion notice
    return s;
}

}  // namespace forest
