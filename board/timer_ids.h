#pragma once
#include <cstdint>

namespace forest {

// The game's timers in the order of the timer table; equal due times fire in this order.
enum class TimerId : std::uint8_t {
    Timer1,
    Timer2,
    Timer3,
    Timer8,
    Timer4,
    Timer5,
    Timer6,
    rimu,
    Timer7,
    Hit,
    Out,
    Hit1,
    Hit11,
    Hit12,
    Hit2,
    Hit20,
    Hit21,
    Hit22,
    Hit23,
    Out1,
    Out11,
    Out12,
    Hit3,
    Hit32,
    Hit33,
    Hit4,
    Hit42,
    Hit43,
    Hit44,
    Hit45,
    Out2,
    Out22,
    Out23,
    Sp,
    ActT1,
    Resel1,
    Resel2,
    Hitiv1,
    Hitiv2,
    Hitiv3,
    Tkaku2,
    Tkaku,
    Ttai,
    Ttai2,
    Pre1,
    Pre2,
    IonT1,
    IonT2,
    Gungo,
    Selepic,
};
inline constexpr int TimerCount = 50;
static_assert(static_cast<int>(TimerId::Selepic) + 1 == TimerCount);

}  // namespace forest
