/*
 * Ties each timer to its name, starting interval and handler, and hands the whole set out as one
 * machine description. The handlers come from the reel, reach and notice code; what links them is
 * that they enable and disable one another's timers through the form. The table is constant, so
 * intervals changed during play live elsewhere.
 */
#include "machine/machine.h"
#include "notices/steps.h"
#include "reach/steps.h"
#include "reels/steps.h"

namespace forest {

namespace {

// A row's place must equal its TimerId value, as timers are looked up by that number: Timer8 has
// value 3 and stands in the fourth row. The order also decides ties, so Timer1, Timer2 and Timer3
// fire in that order when due at the same millisecond.
constexpr std::array<TimerSpec, TimerCount> Table = {{
    {TimerId::Timer1, "Timer1", 30, &Timer1},
    {TimerId::Timer2, "Timer2", 30, &Timer2},
    {TimerId::Timer3, "Timer3", 30, &Timer3},
    {TimerId::Timer8, "Timer8", 1500, &Timer8},
    {TimerId::Timer4, "Timer4", 1700, &Timer4},
    {TimerId::Timer5, "Timer5", 800, &Timer5},
    {TimerId::Timer6, "Timer6", 800, &Timer6},
    {TimerId::rimu, "rimu", 1000, &rimu},
    {TimerId::Timer7, "Timer7", 1, &Timer7},
    {TimerId::Hit, "Hit", 1, &Hit},
    {TimerId::Out, "Out", 1, &Out},
    {TimerId::Hit1, "Hit1", 2000, &Hit1},
    {TimerId::Hit11, "Hit11", 3000, &Hit11},
    {TimerId::Hit12, "Hit12", 1, &Hit12},
    {TimerId::Hit2, "Hit2", 2000, &Hit2},
    {TimerId::Hit20, "Hit20", 3000, &Hit20},
    {TimerId::Hit21, "Hit21", 1, &Hit21},
    {TimerId::Hit22, "Hit22", 1000, &Hit22},
    {TimerId::Hit23, "Hit23", 1000, &Hit23},
    {TimerId::Out1, "Out1", 2000, &Out1},
    {TimerId::Out11, "Out11", 3000, &Out11},
    {TimerId::Out12, "Out12", 1, &Out12},
    {TimerId::Hit3, "Hit3", 2000, &Hit3},
    {TimerId::Hit32, "Hit32", 3000, &Hit32},
    {TimerId::Hit33, "Hit33", 1, &Hit33},
    {TimerId::Hit4, "Hit4", 2000, &Hit4},
    {TimerId::Hit42, "Hit42", 3000, &Hit42},
    {TimerId::Hit43, "Hit43", 1, &Hit43},
    {TimerId::Hit44, "Hit44", 1000, &Hit44},
    {TimerId::Hit45, "Hit45", 1000, &Hit45},
    {TimerId::Out2, "Out2", 2000, &Out2},
    {TimerId::Out22, "Out22", 3000, &Out22},
    {TimerId::Out23, "Out23", 1, &Out23},
    {TimerId::Sp, "Sp", 70, &Sp},
    {TimerId::ActT1, "ActT1", 30, &ActT1},
    {TimerId::Resel1, "Resel1", 1500, &Resel1},
    {TimerId::Resel2, "Resel2", 1500, &Resel2},
    {TimerId::Hitiv1, "Hitiv1", 1500, &Hitiv1},
    {TimerId::Hitiv2, "Hitiv2", 700, &Hitiv2},
    {TimerId::Hitiv3, "Hitiv3", 5600, &Hitiv3},
    {TimerId::Tkaku2, "Tkaku2", 3000, &Tkaku2},
    {TimerId::Tkaku, "Tkaku", 1000, &Tkaku},
    {TimerId::Ttai, "Ttai", 700, &Ttai},
    {TimerId::Ttai2, "Ttai2", 100, &Ttai2},
    {TimerId::Pre1, "Pre1", 100, &Pre1},
    {TimerId::Pre2, "Pre2", 120, &Pre2},
    {TimerId::IonT1, "IonT1", 130, &IonT1},
    {TimerId::IonT2, "IonT2", 2000, &IonT2},
    {TimerId::Gungo, "Gungo", 10, &Gungo},
    {TimerId::Selepic, "Selepic", 1500, &Selepic},
}};
// A row moved or inserted without the same change to the enum stops the build here.
static_assert(inTimerIdOrder(Table), "the timer table is not in TimerId order");

}  // namespace

// Being initialised at compile time, the table can be read even by the start-up code of other
// source files.
constinit const std::array<TimerSpec, TimerCount> TimerTable = Table;

const MachineTable& Machine() {
    // Built on the first call and shared by every later one, so the returned reference stays valid
    // while the program runs.
    static const MachineTable table{TimerTable, &ReelWindowChanged};
    return table;
}

}  // namespace forest
