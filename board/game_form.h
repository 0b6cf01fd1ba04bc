#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "board/colour.h"
#include "board/element_table.h"
#include "board/services.h"
#include "board/timer_engine.h"
#include "board/timer_ids.h"

namespace forest {

// An element by array name and index, as the steps address it: Waku(1), Date1(21).
struct Ref {
    Group group;
    int index;
};
constexpr Ref Waku(int i) {
    return {Group::Waku, i};
}
constexpr Ref Youso(int i) {
    return {Group::Youso, i};
}
constexpr Ref Date1(int i) {
    return {Group::Date1, i};
}
constexpr Ref Han(int i) {
    return {Group::Han, i};
}
constexpr Ref Siyou(int i) {
    return {Group::Siyou, i};
}
constexpr Ref Tai(int i) {
    return {Group::Tai, i};
}
constexpr Ref Mainasu(int i) {
    return {Group::Mainasu, i};
}
constexpr Ref Act(int i) {
    return {Group::Act, i};
}
constexpr Ref Gun(int i) {
    return {Group::Gun, i};
}
constexpr Ref Image1(int i) {
    return {Group::Image1, i};
}
constexpr Ref Ind(int i) {
    return {Group::Ind, i};
}
inline constexpr Ref Kaku{Group::Kaku, 0};
inline constexpr Ref P1{Group::P1, 0};
inline constexpr Ref P2{Group::P2, 0};
inline constexpr Ref Label1{Group::Label1, 0};
inline constexpr Ref Text2{Group::Text2, 0};
inline constexpr Ref StartButton{Group::Start, 0};
inline constexpr Ref EndButton{Group::End, 0};
inline constexpr Ref Command1Button{Group::Command1, 0};

class GameForm;
using Step = void (*)(GameForm&);

struct TimerSpec {
    TimerId id;
    std::string_view name;
    int interval;  // initial interval, ms
    Step handler;
};

// The engine finds a timer's interval and step by its id: a table lists each at its id's place.
constexpr bool inTimerIdOrder(std::span<const TimerSpec, TimerCount> timers) {
    for (std::size_t i = 0; i < TimerCount; ++i) {
        if (timers[i].id != static_cast<TimerId>(i)) return false;
    }
    return true;
}

// What the board needs from the subsystems: the timer table and the reel windows'
// caption-change handler.
struct MachineTable {
    std::span<const TimerSpec, TimerCount> timers;
    Step reelWindowChanged;
};

struct Services {
    RandomSource* random = nullptr;
    SoundCue* sound = nullptr;  // null: silent
    Shell* shell = nullptr;     // null: the home page is not opened
    Observer* observer = nullptr;
};

// The one window: every element's changing properties, the six window variables, the
// timers, and the services behind Draw, SoundCue and the home-page link.
class GameForm {
  public:
    GameForm(const MachineTable& machine, Services services);
    GameForm(const GameForm&) = delete;
    GameForm& operator=(const GameForm&) = delete;

    // Element properties. Caption and Text share one store (a register's text).
    const std::string& caption(Ref r) const { return at(r).caption; }
    const std::string& text(Ref r) const { return caption(r); }
    // The only way any caption is set: a reel window's change raises its handler.
    void setCaption(Ref r, std::string_view value);
    void setText(Ref r, std::string_view value) { setCaption(r, value); }
    Colour foreColor(Ref r) const { return at(r).fore; }
    void setForeColor(Ref r, Colour c);
    Colour backColor(Ref r) const { return at(r).back; }
    void setBackColor(Ref r, Colour c);
    Colour fillColor(Ref r) const { return at(r).fill; }
    void setFillColor(Ref r, Colour c);
    bool visible(Ref r) const { return at(r).visible; }
    void setVisible(Ref r, bool v);
    int left(Ref r) const { return at(r).left; }
    void setLeft(Ref r, int twips);
    int width(Ref r) const { return at(r).width; }
    void setWidth(Ref r, int twips);
    bool enabled(Ref r) const { return at(r).enabled; }
    void setEnabled(Ref r, bool e);

    // The window's background: which Image1 picture it shows (0..9).
    int background() const { return background_; }
    void setBackground(int imageIndex);

    // Numbers held in texts.
    std::int64_t number(Ref r) const;
    void setNumber(Ref r, std::int64_t v);
    void Bump(Ref r);

    // Window variables.
    std::int32_t reelPos(int k) const { return reelPos_[k]; }
    void setReelPos(int k, std::int32_t v);
    std::int32_t lightStep() const { return lightStep_; }
    void setLightStep(std::int32_t v);
    std::int16_t hitTally() const { return hitTally_; }
    void setHitTally(std::int16_t v);
    std::int16_t missTally() const { return missTally_; }
    void setMissTally(std::int16_t v);

    // Timers.
    void Enable(TimerId id);
    void Disable(TimerId id);
    void SetInterval(TimerId id, int ms);
    bool IsEnabled(TimerId id) const { return engine_.isEnabled(id); }
    int Interval(TimerId id) const { return engine_.interval(id); }
    TimerEngine& engine() { return engine_; }
    const TimerEngine& engine() const { return engine_; }
    Millis now() const { return engine_.now(); }
    std::string_view timerName(TimerId id) const;

    // floor(n × r), r uniform in [0, 1).
    int Draw(int n);

    // Sound commands and the home page.
    void play(std::string_view name);
    void close(std::string_view name);
    void openHomePage(std::string_view address);
    void notifyClick(std::string_view button);

    // The window is to close (End or the close box).
    bool closeRequested() const { return closeRequested_; }
    void requestClose() { closeRequested_ = true; }

    // Elements whose drawn look changed since the last clearChanges(), by table slot.
    const std::bitset<ElementCount>& changedSlots() const { return changed_; }
    bool backgroundChanged() const { return backgroundChanged_; }
    void clearChanges() {
        changed_.reset();
        backgroundChanged_ = false;
    }
    // Counts every write to the board, timers, draws and sounds.
    std::uint64_t mutationCount() const { return mutations_; }

    static int slot(Ref r);  // for callers outside the form; the form itself uses at()
    static const ElementSpec& spec(Ref r) { return ElementTable[slot(r)]; }

  private:
    struct ElementState {
        std::string caption;
        Colour fore = 0, back = 0, fill = 0;
        int left = 0, width = 0;
        bool visible = false, enabled = true;
    };
    static bool fireTimer(void* self, TimerId id);
    // Slot lookups sit on every property access: keep them inline, from a table the form
    // copies at construction.
    int slotOf(Ref r) const {
        return slotOf_[static_cast<std::size_t>(r.group)][static_cast<std::size_t>(r.index)];
    }
    const ElementState& at(Ref r) const { return state_[static_cast<std::size_t>(slotOf(r))]; }
    void touch(int s) {
        ++mutations_;
        changed_[static_cast<std::size_t>(s)] = true;
    }
    // Stores a property and, for an observer that wants changes, reports a new value.
    template <typename T>
    void store(int s, T ElementState::*field, T value, Property p) {
        T& current = state_[static_cast<std::size_t>(s)].*field;
        const bool differs = watchChanges_ && current != value;
        current = value;
        touch(s);
        if (differs) services_.observer->onChange(engine_.now(), s, p);
    }

    std::array<ElementState, ElementCount> state_;
    std::array<std::array<std::int8_t, MaxGroupSize>, GroupCount> slotOf_{};
    std::array<Step, TimerCount> handlers_{};
    std::array<std::string_view, TimerCount> names_{};
    Step reelWindowChanged_;
    Services services_;
    TimerEngine engine_;
    int background_ = 0;
    std::array<std::int32_t, 3> reelPos_{};
    std::int32_t lightStep_ = 0;
    std::int16_t hitTally_ = 0;
    std::int16_t missTally_ = 0;
    std::bitset<ElementCount> changed_;
    bool backgroundChanged_ = false;
    bool closeRequested_ = false;
    bool watchChanges_ = false;
    std::uint64_t mutations_ = 0;
};

}  // namespace forest
