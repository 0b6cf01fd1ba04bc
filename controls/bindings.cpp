/*
 * Holds one list of chords for each action and looks up the action for a chord by walking the
 * action table. The constructor fills the lists from the table, set() replaces a whole list, and
 * action() and clash() read them. resolve() builds a fresh set of bindings on each round and drops
 * one clashing line at a time until clash() finds nothing.
 */
#include "controls/bindings.h"

#include <algorithm>

namespace forest::controls {

Bindings::Bindings() {
    for (const ActionSpec& s : ActionTable) {
        keys_[static_cast<std::size_t>(s.action)] = parseKeys(s.keys).chords;
    }
}

std::optional<Action> Bindings::action(const Chord& chord, bool counterShown) const {
    const auto find = [&](const Chord& c) -> std::optional<Action> {
        std::optional<Action> found;
        for (const ActionSpec& s : ActionTable) {
            const auto& k = keys(s.action);
            // An Always match does not end the search, because a counter action may come later in
            // the table. With the defaults, "Gamepad Left" gives EarlierDay while the counter is
            // shown and FocusPrevious while it is hidden.
            if (std::find(k.begin(), k.end(), c) == k.end()) continue;
            if (s.when == When::CounterShown) {
                if (counterShown) return s.action;  // the counter's keys come first
            } else if (!found) {
                found = s.action;
            }
        }
        return found;
    };
    // The exact chord goes first, so a binding that names Shift itself wins over the fallback
    // without it.
    if (auto a = find(chord)) return a;
    if (chord.shift && isSymbolKey(chord.key)) {
        Chord plain = chord;
        plain.shift = false;
        return find(plain);
    }
    return std::nullopt;
}

std::optional<Action> Bindings::clash(Action a, const std::vector<Chord>& chords) const {
    const When when = spec(a).when;
    for (const ActionSpec& s : ActionTable) {
        // Actions with a different `when` may share a key, since action() picks between them by
        // whether the counter is shown.
        if (s.action == a || s.when != when) continue;
        for (const Chord& c : chords) {
            const auto& k = keys(s.action);
            if (std::find(k.begin(), k.end(), c) != k.end()) return s.action;
        }
    }
    return std::nullopt;
}

Resolved resolve(const std::vector<BindLine>& lines) {
    std::vector<BindLine> kept = lines;
    std::vector<BindProblem> problems;
    for (;;) {
        Bindings b;
        for (const BindLine& l : kept) b.set(l.action, l.chords);
        // The latest line that clashes goes, and the rest are looked at again without it:
        // its action's defaults come back and may clash in turn.
        auto culprit = kept.end();
        Action other{};
        for (auto l = kept.begin(); l != kept.end(); ++l) {
            if (const auto c = b.clash(l->action, l->chords);
                c && (culprit == kept.end() || l->line > culprit->line)) {
                culprit = l;
                other = *c;
            }
        }
        if (culprit == kept.end()) {
            // One problem a line: the order of lines.
            std::sort(problems.begin(), problems.end(),
                      [](const BindProblem& x, const BindProblem& y) { return x.line < y.line; });
            return {b, problems, kept};
        }
        problems.push_back({culprit->line, "'bind." + std::string(spec(culprit->action).name) +
                                               "' takes a key of '" +
                                               std::string(spec(other).name) +
                                               "'; it keeps its default keys"});
        // Each round removes one line, so the loop ends at the latest when no player lines are
        // left.
        kept.erase(culprit);
    }
}

}  // namespace forest::controls
