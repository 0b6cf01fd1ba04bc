#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace forest {

// The leading decimal number of a text, after leading blanks; 0 when there is none.
// Values beyond the 64-bit range saturate.
std::int64_t readNumber(std::string_view text);

// The shortest decimal form: no blank, no plus sign ("0", "12", "-11").
std::string writeNumber(std::int64_t value);

// v + d without overflow (saturating).
std::int64_t addSaturating(std::int64_t v, std::int64_t d);

}  // namespace forest
