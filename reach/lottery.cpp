#include "board/numeric_text.h"
#include "reach/steps.h"

namespace forest {

namespace {
void ionNotice(GameForm& f) {
    f.Enable(TimerId::IonT1);
    f.Enable(TimerId::IonT2);
}

void groupNotice(GameForm& f) {
    f.Enable(TimerId::Gungo);
}

void nearMissOffset(GameForm& f) {
    f.setText(Ind(4), f.Draw(2) == 0 ? "-1" : "1");
}

int premonitionDelay(int a) {
    switch (a) {
        case 1:
            return 100;
        case 5:
            return 1000;
        case 9:
            return 3000;
        case 13:
            return 5000;
        default:
            return 0;
    }
}
}  // namespace

void Timer7(GameForm& f) {
    const int n = f.IsEnabled(TimerId::Tkaku) ? 3 : 9;
    f.Enable(f.Draw(n) != 0 ? TimerId::Out : TimerId::Hit);
    f.Disable(TimerId::Timer7);
}

void Hit(GameForm& f) {
    if (const int delay = premonitionDelay(f.Draw(15)); delay != 0) {
        f.SetInterval(TimerId::Pre1, delay);
        f.Enable(TimerId::Pre1);
    }
    const int rc = f.Draw(20);
    if (rc <= 1) {
        if (f.Draw(3) == 1) ionNotice(f);
        f.Enable(TimerId::Hit1);
    } else if (rc == 2) {
        if (f.Draw(3) == 1) ionNotice(f);
        f.setText(Ind(4), writeNumber(f.Draw(14)));
        f.Enable(TimerId::Hit2);
    } else if (rc <= 6) {
        ionNotice(f);
        f.Enable(TimerId::Hit3);
        f.setHitTally(16);
    } else if (rc <= 8) {
        ionNotice(f);
        nearMissOffset(f);
        f.Enable(TimerId::Hit4);
        f.setHitTally(16);
    } else if (rc <= 16) {
        groupNotice(f);
        f.Enable(TimerId::Hit3);
        f.setHitTally(18);
    } else {
        groupNotice(f);
        nearMissOffset(f);
        f.Enable(TimerId::Hit4);
        f.setHitTally(18);
    }
    f.Disable(TimerId::Hit);
}

void Out(GameForm& f) {
    const int rc = f.Draw(20);
    if (rc <= 12) {
        if (f.Draw(3) == 1) ionNotice(f);
        std::int64_t a = f.Draw(14);
        const std::int64_t v = f.number(Ind(0));
        // The target of a plain miss must never complete the line.
        if (a == v) a = v != 0 ? v - 1 : 1;
        f.setText(Ind(4), writeNumber(a));
        f.Enable(TimerId::Out1);
    } else if (rc <= 17) {
        ionNotice(f);
        nearMissOffset(f);
        f.setMissTally(17);
        f.Enable(TimerId::Out2);
    } else {
        groupNotice(f);
        nearMissOffset(f);
        f.setMissTally(19);
        f.Enable(TimerId::Out2);
    }
    f.Disable(TimerId::Out);
}

}  // namespace forest
