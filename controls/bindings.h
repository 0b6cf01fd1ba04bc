#pragma once
// Which keys do which action: the defaults of the table, with the player's own in place of
// an action's defaults.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "controls/actions.h"
#include "controls/keys.h"

namespace forest::controls {

// A player's line `bind.ACTION = KEYS`, read: for the action, in place of its defaults.
struct BindLine {
    Action action;
    std::vector<Chord> chords;
    int line = 0;  // in the settings text, from 1
};

class Bindings {
  public:
    Bindings();  // the defaults

    // The action a chord does now; the counter's actions only while it is shown, and a
    // chord with Shift on a symbol key also as the same chord without.
    std::optional<Action> action(const Chord& chord, bool counterShown) const;
    const std::vector<Chord>& keys(Action a) const { return keys_[static_cast<std::size_t>(a)]; }
    void set(Action a, std::vector<Chord> chords) {
        keys_[static_cast<std::size_t>(a)] = std::move(chords);
    }
    // Another action already on one of `chords` that would act in the same moments, if any.
    std::optional<Action> clash(Action a, const std::vector<Chord>& chords) const;

  private:
    std::array<std::vector<Chord>, ActionCount> keys_;
};

struct BindProblem {
    int line;
    std::string what;
};

// The defaults with the player's lines in place. A line that puts a key on a second action
// (one of the defaults, or another line's) is a problem and is left out, its action keeping
// its defaults: of two clashing lines, the later one.
struct Resolved {
    Bindings bindings;
    std::vector<BindProblem> problems;
    std::vector<BindLine> kept;  // the lines in use
};
Resolved resolve(const std::vector<BindLine>& lines);

}  // namespace forest::controls
