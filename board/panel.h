#pragma once
#include <array>

namespace forest::panel {

// The statistics panel's counters, by what they count: each is the caption of one Date1
// label. The steps, the simulator and the checks all address them by these names.
enum Counter : int {
    Spins = 10,                // 総回転数, spins started
    DrySpins = 11,             // 現在はまり数, spins since the last jackpot round
    KakuhenJackpots = 12,      // 確変当たり, jackpots that lead to kakuhen mode
    NormalJackpots = 13,       // 通常当たり, jackpots that lead to normal mode
    NormalReachJackpots = 14,  // ノーマルＲ当たり
    NormalReachMisses = 15,    // ノーマルＲはずれ
    SuperReachJackpots = 16,   // スーパーＲ当たり
    SuperReachMisses = 17,     // スーパーＲはずれ
    GroupSuperJackpots = 18,   // 群スーパーＲ当たり
    GroupSuperMisses = 19,     // 群スーパーＲはずれ
    Points = 21,               // 森ポイント
    ReLotteries = 23,          // （再抽選数）
};

// The panel as it is laid out: each counter with the description label beside it, in the
// order of the rows, left column first.
struct Row {
    int description;  // Date1 index of the caption
    Counter counter;
};
inline constexpr std::array<Row, 12> Rows = {{{20, Points},
                                              {0, Spins},
                                              {7, DrySpins},
                                              {8, KakuhenJackpots},
                                              {22, ReLotteries},
                                              {9, NormalJackpots},
                                              {1, NormalReachJackpots},
                                              {2, NormalReachMisses},
                                              {3, SuperReachJackpots},
                                              {4, SuperReachMisses},
                                              {5, GroupSuperJackpots},
                                              {6, GroupSuperMisses}}};

}  // namespace forest::panel
