#pragma once
#include <string_view>

namespace forest::web {

// The font family the page ships for a face the board asks for (both the half-width and the
// full-width spelling of each name); empty for a face it does not know.
std::string_view webFamily(std::string_view face);

}  // namespace forest::web
