/*
 * Writes through C stdio behind a std::ostream and remembers the first write error. Text goes from
 * stream() through Buffer into fwrite; finish() then flushes, checks and closes, and is where a
 * caller learns of a failure. After it the buffer is detached, so later writes are refused.
 */
#include "app/sim/output_file.h"

#include <cerrno>
#include <cstring>

namespace forest::sim {

namespace {
std::FILE* openForWriting(const std::string& path) {
    // Cleared first, so that strerror is used only for a reason set by this fopen.
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw OutputError("cannot write " + path + ": " +
                          (errno != 0 ? std::strerror(errno) : "cannot open"));
    }
    return file;
}
}  // namespace

OutputFile::OutputFile(const std::string& path) : OutputFile(openForWriting(path), path, true) {}

OutputFile::OutputFile(std::FILE* file, std::string name, bool owned)
    : file_(file), name_(std::move(name)), owned_(owned), buffer_(file), stream_(&buffer_) {}

std::unique_ptr<OutputFile> OutputFile::standardOutput() {
    return std::unique_ptr<OutputFile>(new OutputFile(stdout, "standard output", false));
}

OutputFile::~OutputFile() {
    // An error found here is dropped; a caller that wants it calls finish() first.
    if (!finished_) finish();
}

std::string OutputFile::finish() {
    if (finished_) return "";
    finished_ = true;
    stream_.flush();
    // The earliest error wins. Later steps fill it in only while it is 0, but still run, so the
    // file is closed after a failed write too.
    int error = buffer_.error();
    if (file_ != nullptr) {
        errno = 0;
        if (std::fflush(file_) != 0 && error == 0) error = errno != 0 ? errno : EIO;
        if (std::ferror(file_) != 0 && error == 0) error = EIO;
        if (owned_) {
            errno = 0;
            if (std::fclose(file_) != 0 && error == 0) error = errno != 0 ? errno : EIO;
        }
        buffer_.detach();
        file_ = nullptr;
    }
    if (error == 0) return "";
    return "writing " + name_ + " failed: " + std::strerror(error);
}

// No put area is set, so single characters arrive here and pass on as one-byte writes; stdio does
// the buffering.
OutputFile::Buffer::int_type OutputFile::Buffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize OutputFile::Buffer::xsputn(const char* s, std::streamsize n) {
    if (file_ == nullptr || error_ != 0) return 0;
    errno = 0;
    const std::size_t wrote = std::fwrite(s, 1, static_cast<std::size_t>(n), file_);
    if (wrote != static_cast<std::size_t>(n)) {
        error_ = errno != 0 ? errno : EIO;
        return static_cast<std::streamsize>(wrote);
    }
    return n;
}

int OutputFile::Buffer::sync() {
    if (file_ == nullptr) return 0;
    errno = 0;
    if (std::fflush(file_) != 0) {
        if (error_ == 0) error_ = errno != 0 ? errno : EIO;
        return -1;
    }
    return 0;
}

}  // namespace forest::sim
