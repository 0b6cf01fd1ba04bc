#include <array>

#include "notices/steps.h"

namespace forest {

namespace {
// The group sprites' rest places, right of the client area.
constexpr std::array<int, 6> GunRestLefts = {11610, 12570, 13560, 13950, 16290, 15750};

void hideIonNotices(GameForm& f) {
    for (int i = 0; i < 5; ++i) {
        if (f.visible(Mainasu(i))) f.setVisible(Mainasu(i), false);
    }
}
}  // namespace

void IonT1(GameForm& f) {
    hideIonNotices(f);
    f.setVisible(Mainasu(f.Draw(5)), true);
}

void IonT2(GameForm& f) {
    f.Disable(TimerId::IonT1);
    hideIonNotices(f);
    f.Disable(TimerId::IonT2);
}

void Gungo(GameForm& f) {
    for (int i = 0; i < 6; ++i) {
        // Gun(4) leaves last; the sweep ends once no part of it is right of the left edge.
        if (f.left(Gun(4)) > 0 - f.width(Gun(4))) {
            if (!f.visible(Gun(i))) f.setVisible(Gun(i), true);
            f.setLeft(Gun(i), f.left(Gun(i)) - 170);
        } else {
            for (int j = 0; j < 6; ++j)
                f.setLeft(Gun(j), GunRestLefts[static_cast<std::size_t>(j)]);
            f.Disable(TimerId::Gungo);
        }
    }
}

void Selepic(GameForm& f) {
    f.setBackground(f.Draw(10));
    f.Disable(TimerId::Selepic);
}

}  // namespace forest
