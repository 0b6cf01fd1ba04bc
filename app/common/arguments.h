#pragma once
#include <charconv>
#include <cstdint>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace forest {

// A command line that cannot be followed; the message says why.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A mistake on the command line gets its message and a pointer to the help, not the whole help:
// a long help would bury the one line that matters.
inline void reportUsageError(std::ostream& err, std::string_view program, std::string_view why) {
    err << program << ": " << why << "\nTry '" << program << " --help' for the options.\n";
}

// Walks a command line of long options: "--name value", "--name=value" and flags.
class ArgumentReader {
  public:
    explicit ArgumentReader(std::span<const std::string_view> args) : args_(args) {}

    // Moves to the next argument; false after the last.
    bool next() {
        if (++i_ >= args_.size()) return false;
        name_ = args_[i_];
        value_ = {};
        inlineValue_ = false;
        if (const auto eq = name_.find('='); name_.starts_with("--") && eq != name_.npos) {
            value_ = name_.substr(eq + 1);
            name_ = name_.substr(0, eq);
            inlineValue_ = true;
        }
        return true;
    }
    // The option's name, without an inline "=value".
    std::string_view name() const { return name_; }
    // The argument as it was given.
    std::string_view raw() const { return args_[i_]; }
    // The option's value: inline, or the next argument.
    std::string_view value() {
        if (inlineValue_) return value_;
        if (i_ + 1 >= args_.size()) throw UsageError(std::string(name_) + " needs a value");
        return args_[++i_];
    }
    // A value that names a file: not empty.
    std::string fileName() {
        const std::string_view v = value();
        if (v.empty()) throw UsageError(std::string(name_) + " needs a file name");
        return std::string(v);
    }
    // A whole number from low to high.
    std::uint64_t number(std::uint64_t low, std::uint64_t high) {
        const std::string_view text = value();
        std::uint64_t v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < low ||
            v > high) {
            throw UsageError(std::string(name_) + " needs a whole number from " +
                             std::to_string(low) + " to " + std::to_string(high) + ", not '" +
                             std::string(text) + "'");
        }
        return v;
    }
    // An option that takes no value.
    void flag() const {
        if (inlineValue_) throw UsageError(std::string(name_) + " takes no value");
    }

  private:
    std::span<const std::string_view> args_;
    std::size_t i_ = static_cast<std::size_t>(-1);
    std::string_view name_, value_;
    bool inlineValue_ = false;
};

}  // namespace forest
