// Any bytes as a draws file: either every draw read lies in [0, 1), or the error names the
// file and says what is wrong in a message safe to print.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/common/draws.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace forest;
    using fuzz::check;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        for (const double d : readDraws(in, "draws")) check(d >= 0.0 && d < 1.0);
    } catch (const DrawsFileError& e) {
        const std::string what = e.what();
        check(what.starts_with("draws"));
        for (const char c : what) check(static_cast<unsigned char>(c) >= 0x20 || c == '\t');
    }
    return 0;
}
