// The guide to the machine (docs/machine-guide.md) lists every timer with the file of its step,
// its interval and the timers it switches on. This test holds the guide to the code: the table
// order, the intervals, where each step is defined, and the timers each step was seen to switch
// on over a long run.
#include <gtest/gtest.h>

#include <bitset>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "board/random.h"
#include "machine/machine.h"

namespace forest {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string trim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '`')) s.pop_back();
    while (!s.empty() && (s.front() == ' ' || s.front() == '`')) s.erase(0, 1);
    return s;
}

struct GuideRow {
    std::string timer, file, interval, enables;
};

// The rows of the guide's timer table: "| `Name` | `file` | interval | what | `A`, `B` |".
std::vector<GuideRow> guideRows() {
    std::istringstream guide(readFile(FOREST_SOURCE_DIR "/docs/machine-guide.md"));
    std::vector<GuideRow> rows;
    bool inTimers = false;
    for (std::string line; std::getline(guide, line);) {
        if (line.starts_with("## ")) inTimers = line == "## Timers";
        if (!inTimers || !line.starts_with("| `")) continue;
        std::vector<std::string> cells;
        std::istringstream in(line.substr(1));
        for (std::string cell; std::getline(in, cell, '|');) cells.push_back(trim(cell));
        if (cells.size() < 5) continue;
        rows.push_back({cells[0], cells[1], cells[2], cells[4]});
    }
    return rows;
}

// Which timers each step switches on, seen over a long seeded run.
class EnableWatch final : public Observer {
  public:
    void attach(const GameForm& form) {
        form_ = &form;
        before_ = snapshot();
    }
    void onTimer(Millis, TimerId id, bool changed) override {
        if (!changed) return;
        const auto now = snapshot();
        for (std::size_t t = 0; t < TimerCount; ++t) {
            if (now[t] && !before_[t]) seen[static_cast<std::size_t>(id)].insert(t);
        }
        before_ = now;
    }
    void onClick(Millis, std::string_view) override { before_ = snapshot(); }

    std::array<std::set<std::size_t>, TimerCount> seen;

  private:
    std::bitset<TimerCount> snapshot() const {
        std::bitset<TimerCount> b;
        for (std::size_t t = 0; t < TimerCount; ++t)
            b[t] = form_->IsEnabled(static_cast<TimerId>(t));
        return b;
    }
    const GameForm* form_ = nullptr;
    std::bitset<TimerCount> before_;
};

std::string stepFile(std::string_view name) {
    const std::string signature = "void " + std::string(name) + "(GameForm& f)";
    for (const char* file :
         {"reels/reel_windows.cpp", "reels/spin_cycle.cpp", "reach/lottery.cpp",
          "reach/normal_reach.cpp", "reach/super_reach.cpp", "reach/settlement.cpp",
          "notices/lights.cpp", "notices/ion_group.cpp"}) {
        if (readFile(std::string(FOREST_SOURCE_DIR) + "/" + file).find(signature) !=
            std::string::npos)
            return file;
    }
    return "?";
}

TEST(MachineGuide, ListsEveryTimerAsTheCodeHasIt) {
    EnableWatch watch;
    SeededRandom random(2024);
    GameForm form(Machine(), Services{&random, nullptr, nullptr, &watch});
    watch.attach(form);
    StartClick(form);
    form.engine().setSleepIdlePolls(true);
    form.engine().advanceTo(40LL * 3600 * 1000);  // forty hours: every branch of every step

    std::vector<GuideRow> want;
    for (const TimerSpec& t : TimerTable) {
        std::string enables;
        for (const std::size_t on : watch.seen[static_cast<std::size_t>(t.id)]) {
            if (!enables.empty()) enables += "`, `";
            enables += TimerTable[on].name;
        }
        want.push_back({std::string(t.name), stepFile(t.name), std::to_string(t.interval),
                        enables.empty() ? "none" : enables});
    }
    if (std::getenv("FOREST_PRINT_GUIDE") != nullptr) {
        for (const GuideRow& r : want) {
            std::cout << "| `" << r.timer << "` | `" << r.file << "` | " << r.interval << " | | "
                      << (r.enables == "none" ? "none" : "`" + r.enables + "`") << " |\n";
        }
    }
    const std::vector<GuideRow> got = guideRows();
    ASSERT_EQ(got.size(), want.size()) << "the guide lists " << got.size() << " timers";
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].timer, want[i].timer) << "row " << i;
        EXPECT_EQ(got[i].file, want[i].file) << want[i].timer;
        EXPECT_EQ(got[i].interval, want[i].interval) << want[i].timer;
        EXPECT_EQ(got[i].enables, want[i].enables) << want[i].timer;
    }
}

}  // namespace
}  // namespace forest
