#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace forest {

// The leading decimal number of a text, after leading blanks; 0 when there is none.
// Values beyond the 64-bit range saturate.
std::int64_t readNumber(std::string_view text);

// A number as other programs write it (0.25, 9.5546e-05, -3): the whole text, finite, and
// correctly rounded. False for anything else (blanks, hexadecimal, inf, nan).
bool parseDouble(std::string_view text, double& v);

// The shortest decimal form: no blank, no plus sign ("0", "12", "-11").
std::string writeNumber(std::int64_t value);

// v + d without overflow (saturating).
std::int64_t addSaturating(std::int64_t v, std::int64_t d);

}  // namespace forest
