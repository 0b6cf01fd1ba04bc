#include "records/news.h"

#include "board/odds.h"

namespace forest::records {

void News::spinStarted(Millis /*at*/, int mode) {
    if (mode_ == odds::KakuhenMode && mode != odds::KakuhenMode) say(KakuhenOver);
    mode_ = mode;
}

void News::reach(Millis /*at*/, int /*mode*/) {
    say(Reach);
}

// Said when the presentation has shown it, never when the lottery drew it: the neighbour
// sees what the player sees.
void News::jackpotSettled(Millis /*at*/, bool kakuhenAfter, bool reLottery) {
    if (reLottery) {
        say(Jackpot);
    } else {
        say(kakuhenAfter ? JackpotKakuhen : JackpotNormal);
    }
}

void News::reLottery(Millis /*at*/) {
    say(Promoted);
}

}  // namespace forest::records
