// Any bytes as the records file: opening it, to write or only to read, either works or says
// why in a RecordsError, and what opens can be read back. SQLite reads the file itself, so the
// bytes go to a file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/records_db.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path made = [] {
        std::string name = (std::filesystem::temp_directory_path() / "records-fuzz-XXXXXX");
        if (::mkdtemp(name.data()) == nullptr) std::abort();
        return std::filesystem::path(name);
    }();
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace forest;
    const std::filesystem::path path = folder() / "records.sqlite";
    for (const char* end : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(path.string() + end);
    }
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Opened as a game that cannot write it does, then as one that can (and may migrate it).
    for (const bool readOnly : {true, false}) {
        try {
            RecordsDbOptions options;
            options.busyTimeoutMs = 0;
            options.create = false;
            options.readOnly = readOnly;
            RecordsDb db(path, options);
            for (const std::string& day : db.days()) db.sessions(day);
            db.sessions();
        } catch (const RecordsError&) {
            // A file that is not the game's records is refused; that is the answer.
        }
    }
    return 0;
}
