#pragma once
#include <cstdio>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>

namespace forest::sim {

class OutputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A file the simulator writes, opened before the run so that a path that cannot be written
// is found at once, and closed with a check, so that a full disk or a closed pipe is reported
// with its reason instead of lost.
class OutputFile {
  public:
    // Opens `path` for writing. Throws OutputError("cannot write PATH: reason").
    explicit OutputFile(const std::string& path);
    // Standard output, under the name "standard output".
    static std::unique_ptr<OutputFile> standardOutput();
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& name() const { return name_; }
    std::ostream& stream() { return stream_; }
    // Flushes and closes. Returns "" or the error: "writing NAME failed: reason".
    std::string finish();

  private:
    class Buffer final : public std::streambuf {
      public:
        explicit Buffer(std::FILE* file) : file_(file) {}
        int error() const { return error_; }
        void detach() { file_ = nullptr; }

      protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;

      private:
        std::FILE* file_;
        int error_ = 0;  // the first errno of a failed write
    };

    OutputFile(std::FILE* file, std::string name, bool owned);

    std::FILE* file_;
    std::string name_;
    bool owned_;
    Buffer buffer_;
    std::ostream stream_;
    bool finished_ = false;
};

}  // namespace forest::sim
