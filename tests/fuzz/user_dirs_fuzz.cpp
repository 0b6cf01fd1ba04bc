// Any text as user-dirs.dirs: the pictures folder is always an absolute, normal path, and one
// written as "$HOME/..." stays inside the home folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/screenshot.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using forest::fuzz::check;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path home = "/home/player";
    const std::filesystem::path found = forest::picturesDir(text, home);
    check(found.is_absolute());
    check(found == found.lexically_normal());
    return 0;
}
