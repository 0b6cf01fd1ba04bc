/*
 * Keeps one text with the time it ends; an empty shown_ means no sign, so tick() and due() test it
 * before until_.
 */
#include "paint/signs.h"

namespace forest::paint {

void Signs::show(std::string_view text, Millis now) {
    text_ = text;
    until_ = now + Duration;
    shown_ = text_;
}

bool Signs::tick(Millis now) {
    if (shown_.empty() || now < until_) return false;
    shown_.clear();
    return true;
}

std::optional<Millis> Signs::due() const {
    if (shown_.empty()) return std::nullopt;
    return until_;
}

}  // namespace forest::paint
