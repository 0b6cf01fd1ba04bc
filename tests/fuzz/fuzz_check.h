#pragma once
#include <cstdlib>

namespace forest::fuzz {
// A broken promise stops the fuzzer with a crash it can save and replay.
inline void check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace forest::fuzz
