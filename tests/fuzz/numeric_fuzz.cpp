// Arbitrary texts through the numeric read rule and Bump: no undefined behaviour, and what Bump
// writes reads back as the number it meant.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "board/numeric_text.h"
#include "board/random.h"
#include "machine/machine.h"

namespace {
void check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace forest;
    static ScriptedRandom random;
    static GameForm form(Machine(), Services{&random, nullptr, nullptr, nullptr});

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int64_t v = readNumber(text);
    check(readNumber(writeNumber(v)) == v);

    form.setCaption(Date1(21), text);
    form.Bump(Date1(21));
    const std::int64_t bumped = addSaturating(v, 1);
    check(form.caption(Date1(21)) == writeNumber(bumped));
    check(form.number(Date1(21)) == bumped);

    // The same rule serves the index registers the presentations compare.
    form.setText(Ind(4), text);
    check(form.number(Ind(4)) == v);
    return 0;
}
