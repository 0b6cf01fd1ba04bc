#pragma once
#include <array>
#include <cstdint>

// The machine's odds and payouts: every number the lottery draws against, in one place. The
// steps read them; the simulator's exact values and the invariant checker derive theirs.
namespace forest::odds {

// Every reel stop draws one of the strip's symbols.
inline constexpr int StripLength = 14;

// Modes index the tables below.
inline constexpr int NormalMode = 0;
inline constexpr int KakuhenMode = 1;

// Timer5: the right reel copies the left when Draw(CopyDraw[mode]) is CopyValue; otherwise it
// draws a stop of its own.
inline constexpr std::array<int, 2> CopyDraw = {12, 4};
inline constexpr int CopyValue = 1;

// Timer7: a reach is a jackpot when Draw(LotteryDraw[mode]) is 0.
inline constexpr std::array<int, 2> LotteryDraw = {9, 3};

// Hit and Out pick the presentation by Draw(ShowDraw): each presentation takes the values up
// to its last one.
inline constexpr int ShowDraw = 20;
enum class JackpotShow : std::uint8_t {
    Normal,
    StopAndRevive,
    Super,
    NearMissRevive,
    GroupSuper,
    GroupNearMiss
};
inline constexpr int JackpotShowCount = 6;
inline constexpr std::array<int, JackpotShowCount> JackpotShowLast = {1, 2, 6, 8, 16, 19};
enum class MissShow : std::uint8_t { Normal, Super, Group };
inline constexpr int MissShowCount = 3;
inline constexpr std::array<int, MissShowCount> MissShowLast = {12, 17, 19};

// The notice that goes with a presentation. A plain presentation shows the ion notice when
// Draw(NoticeDraw) is IonValue; super presentations always show one.
enum class Notice : std::uint8_t { None, Ion, Group };
inline constexpr int NoticeCount = 3;
enum class NoticeRule : std::uint8_t { IonByDraw, Ion, Group };
inline constexpr std::array<NoticeRule, JackpotShowCount> JackpotShowNotice = {
    NoticeRule::IonByDraw, NoticeRule::IonByDraw, NoticeRule::Ion,
    NoticeRule::Ion,       NoticeRule::Group,     NoticeRule::Group};
inline constexpr std::array<NoticeRule, MissShowCount> MissShowNotice = {
    NoticeRule::IonByDraw, NoticeRule::Ion, NoticeRule::Group};
inline constexpr int NoticeDraw = 3;
inline constexpr int IonValue = 1;

// Near misses stop beside the left symbol: Draw(NearMissDraw) 0 is the one before it.
inline constexpr int NearMissDraw = 2;

// Hit arms the premonition lamp when Draw(PremonitionDraw) is one of these values.
inline constexpr int PremonitionDraw = 15;
struct Premonition {
    int value;
    int delayMs;
};
inline constexpr std::array<Premonition, 4> Premonitions = {
    {{1, 100}, {5, 1000}, {9, 3000}, {13, 5000}}};

// A jackpot on a blue symbol goes to kakuhen mode only by the re-lottery: Draw(ReLotteryDraw)
// is ReLotteryValue. The re-lottery then shows one of these strip symbols, all green.
inline constexpr int ReLotteryDraw = 5;
inline constexpr int ReLotteryValue = 2;
inline constexpr std::array<int, 5> ReLotterySymbols = {6, 10, 11, 12, 13};

// Points: every jackpot round pays JackpotPoints; every normal-mode spin costs NormalSpinCost.
inline constexpr int JackpotPoints = 370;
inline constexpr int NormalSpinCost = 11;

// The presentation that Draw(ShowDraw) = value picks from a table of last values.
template <std::size_t N>
constexpr int showOf(int value, const std::array<int, N>& last) {
    int show = 0;
    while (show + 1 < static_cast<int>(N) && value > last[static_cast<std::size_t>(show)]) ++show;
    return show;
}

}  // namespace forest::odds
