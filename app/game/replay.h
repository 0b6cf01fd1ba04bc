#pragma once
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/board_log.h"
#include "board/game_form.h"
#include "board/random.h"

namespace forest::game {

// The draws of a file first, then a seeded generator; the moment the file runs out is told
// once on stderr, so the player knows the run stops following it there.
class ReplayRandom final : public RandomSource {
  public:
    ReplayRandom(std::vector<double> draws, std::string fileName);
    double uniform() override;

  private:
    ScriptedRandom draws_;
    SeededRandom rest_;  // the system's entropy
    std::string fileName_;
    bool told_ = false;
};

// The window's board written as the simulator writes its board log.
class BoardLogObserver final : public Observer {
  public:
    // Throws std::runtime_error if the file cannot be opened.
    explicit BoardLogObserver(const std::string& path);
    void attach(const GameForm& form) { form_ = &form; }
    bool wantsChanges() const override { return true; }
    void onChange(std::int64_t ms, int slot, Property property) override;
    // Writes what is left; false if the file could not be written.
    bool finish();

  private:
    std::ofstream out_;
    std::unique_ptr<sim::BoardLogWriter> writer_;
    const GameForm* form_ = nullptr;
};

}  // namespace forest::game
