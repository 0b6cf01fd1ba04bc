// Any text as a session from the page's store: decoded only in its one form, and a session
// that decodes encodes to a text that decodes to the same session.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "records/session_text.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace forest::records;
    using forest::fuzz::check;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto session = sessionFromText(text);
    if (!session) return 0;
    check(session->id > 0 && session->spins >= 0 && session->updated >= session->started);
    const auto again = sessionFromText(sessionText(*session));
    check(again.has_value() && *again == *session);
    return 0;
}
