/*
 * Holds the board's changing state and carries out the changes that timer steps make to it. The
 * engine calls fireTimer, which runs the step from the timer table; the step calls back into the
 * setters, which find the element's slot, store the value and mark the slot as changed. Writes,
 * timer calls, draws and sounds also advance one mutation counter, and comparing it before and
 * after a step tells the engine whether the firing changed anything.
 */
#include "board/game_form.h"

#include <cmath>
#include <stdexcept>

#include "board/numeric_text.h"

namespace forest {

namespace {

// Maps group and index to a place in ElementTable, with -1 where the group has no such element. A
// size is the highest index plus one, so a gap in the numbering still counts. An element's index
// must be below MaxGroupSize.
struct SlotIndex {
    std::array<std::array<int, MaxGroupSize>, GroupCount> slots{};
    std::array<int, GroupCount> sizes{};
    SlotIndex() {
        for (auto& g : slots) g.fill(-1);
        for (int s = 0; s < ElementCount; ++s) {
            const ElementSpec& e = ElementTable[s];
            const auto g = static_cast<std::size_t>(e.group);
            slots[g][static_cast<std::size_t>(e.index)] = s;
            if (e.index + 1 > sizes[g]) sizes[g] = e.index + 1;
        }
    }
};

const SlotIndex& slotIndex() {
    static const SlotIndex index;
    return index;
}

// Throws unless each timer sits at the place of its id. The constructor relies on this: the check
// runs while engine_ is initialised, before handlers and names are copied by plain position.
std::array<int, TimerCount> intervalsOf(std::span<const TimerSpec, TimerCount> timers) {
    std::array<int, TimerCount> out{};
    for (std::size_t i = 0; i < TimerCount; ++i) {
        if (timers[i].id != static_cast<TimerId>(i)) {
            throw std::logic_error("timer table out of order at " + std::string(timers[i].name));
        }
        out[i] = timers[i].interval;
    }
    return out;
}

}  // namespace

int groupSize(Group g) {
    return slotIndex().sizes[static_cast<std::size_t>(g)];
}

int GameForm::slot(Ref r) {
    return slotIndex().slots[static_cast<std::size_t>(r.group)][static_cast<std::size_t>(r.index)];
}

GameForm::GameForm(const MachineTable& machine, Services services)
    : reelWindowChanged_(machine.reelWindowChanged),
      services_(services),
      engine_(intervalsOf(machine.timers), &GameForm::fireTimer, this),
      watchChanges_(services.observer != nullptr && services.observer->wantsChanges()) {
    for (std::size_t i = 0; i < TimerCount; ++i) {
        handlers_[i] = machine.timers[i].handler;
        names_[i] = machine.timers[i].name;
    }
    for (int g = 0; g < GroupCount; ++g) {
        for (int i = 0; i < MaxGroupSize; ++i) {
            // Slots run from -1 to 97, so they fit a signed byte.
            slotOf_[static_cast<std::size_t>(g)][static_cast<std::size_t>(i)] =
                static_cast<std::int8_t>(
                    slotIndex().slots[static_cast<std::size_t>(g)][static_cast<std::size_t>(i)]);
        }
    }
    for (int s = 0; s < ElementCount; ++s) {
        const ElementSpec& e = ElementTable[s];
        ElementState& st = state_[s];
        st.caption = std::string(e.caption);
        st.fore = e.fore;
        st.back = e.back;
        st.fill = e.fill;
        st.left = e.left;
        st.width = e.width;
        st.visible = e.visible;
        st.enabled = true;
    }
}

// Rewriting the same value or making a draw also counts as a change, so the result is false only
// when the step made no counted call at all.
bool GameForm::fireTimer(void* self, TimerId id) {
    auto& form = *static_cast<GameForm*>(self);
    const std::uint64_t before = form.mutations_;
    form.handlers_[static_cast<std::size_t>(id)](form);
    const bool changed = form.mutations_ != before;
    if (form.services_.observer != nullptr) {
        form.services_.observer->onTimer(form.engine_.now(), id, changed);
    }
    return changed;
}

void GameForm::setCaption(Ref r, std::string_view value) {
    const int s = slotOf(r);
    std::string& caption = state_[static_cast<std::size_t>(s)].caption;
    const bool differs = watchChanges_ && caption != value;
    // Symbols and reel indexes keep their length from step to step: overwrite in place.
    if (caption.size() == value.size()) {
        // value may be a view of this same caption, so this uses move, which allows overlap, and
        // not copy.
        std::char_traits<char>::move(caption.data(), value.data(), value.size());
    } else {
        caption.assign(value);
    }
    touch(s);
    // Reported before the reel windows' handler runs, so the log keeps the order of events.
    if (differs) services_.observer->onChange(engine_.now(), s, Property::Caption);
    // Runs on each write to a Waku caption, even of the same text, and finds the new text already
    // stored. A handler that itself sets a Waku caption would re-enter here.
    if (r.group == Group::Waku && reelWindowChanged_ != nullptr) reelWindowChanged_(*this);
}

void GameForm::setForeColor(Ref r, Colour c) {
    store<Colour>(slotOf(r), &ElementState::fore, c, Property::ForeColor);
}

void GameForm::setBackColor(Ref r, Colour c) {
    store<Colour>(slotOf(r), &ElementState::back, c, Property::BackColor);
}

void GameForm::setFillColor(Ref r, Colour c) {
    store<Colour>(slotOf(r), &ElementState::fill, c, Property::FillColor);
}

void GameForm::setVisible(Ref r, bool v) {
    store<bool>(slotOf(r), &ElementState::visible, v, Property::Visible);
}

void GameForm::setLeft(Ref r, int twips) {
    store<int>(slotOf(r), &ElementState::left, twips, Property::Left);
}

void GameForm::setWidth(Ref r, int twips) {
    store<int>(slotOf(r), &ElementState::width, twips, Property::Width);
}

void GameForm::setEnabled(Ref r, bool e) {
    store<bool>(slotOf(r), &ElementState::enabled, e, Property::Enabled);
}

// The background is no table element, so it has its own changed flag and is reported as slot -1.
void GameForm::setBackground(int imageIndex) {
    const bool differs = watchChanges_ && background_ != imageIndex;
    background_ = imageIndex;
    backgroundChanged_ = true;
    ++mutations_;
    if (differs) services_.observer->onChange(engine_.now(), -1, Property::Picture);
}

std::int64_t GameForm::number(Ref r) const {
    return readNumber(caption(r));
}

void GameForm::setNumber(Ref r, std::int64_t v) {
    setCaption(r, writeNumber(v));
}

// Text after the number is lost: "12x" reads as 12 and becomes "13". At the 64-bit maximum the
// value stays put.
void GameForm::Bump(Ref r) {
    setNumber(r, addSaturating(number(r), 1));
}

// Marks no slot, as a window variable is not an element, but still counts as a change so that
// sleeping timers get to see the new value.
void GameForm::setReelPos(int k, std::int32_t v) {
    reelPos_[static_cast<std::size_t>(k)] = v;
    ++mutations_;
}

void GameForm::setLightStep(std::int32_t v) {
    lightStep_ = v;
    ++mutations_;
}

void GameForm::setHitTally(std::int16_t v) {
    hitTally_ = v;
    ++mutations_;
}

void GameForm::setMissTally(std::int16_t v) {
    missTally_ = v;
    ++mutations_;
}

// Counted even if the timer is already enabled, so a polling step that calls this on every firing
// is not put to sleep.
void GameForm::Enable(TimerId id) {
    ++mutations_;
    engine_.enable(id);
}

void GameForm::Disable(TimerId id) {
    ++mutations_;
    engine_.disable(id);
}

void GameForm::SetInterval(TimerId id, int ms) {
    ++mutations_;
    engine_.setInterval(id, ms);
}

std::string_view GameForm::timerName(TimerId id) const {
    return names_[static_cast<std::size_t>(id)];
}

// Counts as a change because it uses up a random value: a step that draws must not be taken for an
// idle poll and skipped. With n = 12 and r = 0.13 the result is floor(1.56) = 1. n must be at
// least 1, and services_.random must be set, while the other services may be null.
int GameForm::Draw(int n) {
    ++mutations_;
    const double r = services_.random->uniform();
    int k = static_cast<int>(std::floor(n * r));
    // Guard the ends against a source that hands out values outside [0, 1).
    if (k < 0) k = 0;
    if (k >= n) k = n - 1;
    return k;
}

// The observer is told first, and even when there is no player, so a silent run leaves the same
// trace.
void GameForm::play(std::string_view name) {
    ++mutations_;
    if (services_.observer != nullptr) services_.observer->onSound(engine_.now(), true, name);
    if (services_.sound != nullptr) services_.sound->play(name);
}

void GameForm::close(std::string_view name) {
    ++mutations_;
    if (services_.observer != nullptr) services_.observer->onSound(engine_.now(), false, name);
    if (services_.sound != nullptr) services_.sound->close(name);
}

void GameForm::openHomePage(std::string_view address) {
    if (services_.shell != nullptr) services_.shell->open(address);
}

void GameForm::notifyClick(std::string_view button) {
    if (services_.observer != nullptr) services_.observer->onClick(engine_.now(), button);
}

}  // namespace forest
