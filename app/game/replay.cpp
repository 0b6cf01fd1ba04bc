/*
 * Feeds the game draws from a list and writes the board's changes to a file. Once the list is used
 * up, seeded draws take over and a single message says so.
 */
#include "app/game/replay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace forest::game {

ReplayRandom::ReplayRandom(std::vector<double> draws, std::string fileName)
    : draws_(std::move(draws)), fileName_(std::move(fileName)) {}

double ReplayRandom::uniform() {
    if (draws_.remaining() > 0) return draws_.uniform();
    if (!told_) {
        told_ = true;
        std::fprintf(stderr,
                     "forest-spring: the draws in %s ran out after %zu draws; the game goes on "
                     "with seeded draws\n",
                     fileName_.c_str(), draws_.used());
    }
    return rest_.uniform();
}

BoardLogObserver::BoardLogObserver(const std::string& path) {
    // Cleared so that the message cannot carry an older error.
    errno = 0;
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        throw std::runtime_error("cannot write " + path + ": " +
                                 (errno != 0 ? std::strerror(errno) : "cannot open"));
    }
    writer_ = std::make_unique<sim::BoardLogWriter>(out_);
}

void BoardLogObserver::onChange(std::int64_t ms, int slot, Property property) {
    if (form_ != nullptr) writer_->change(*form_, ms, slot, property);
}

bool BoardLogObserver::finish() {
    // The writer hands its rest to out_ first; only then does flushing out_ show whether all of it
    // was written.
    writer_->flush();
    out_.flush();
    return static_cast<bool>(out_);
}

}  // namespace forest::game
