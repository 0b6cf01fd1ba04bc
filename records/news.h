#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/services.h"
#include "machine/game_events.h"

namespace forest::records {

// What a neighbour at the hall would say about the machine, in a few words: a reach, a
// jackpot and whether kakuhen follows, the end of kakuhen, the end of play. Never every
// spin. The page reads it out to a screen reader; the machine never knows it is watched.
class News final : public Observer, private GameEvents {
  public:
    static constexpr std::string_view Reach = "リーチ";
    static constexpr std::string_view JackpotKakuhen = "大当り！確変";
    static constexpr std::string_view JackpotNormal = "大当り。通常";
    // A blue jackpot the re-lottery promotes: its kakuhen is said when it is shown.
    static constexpr std::string_view Jackpot = "大当り";
    static constexpr std::string_view Promoted = "再抽選で確変に昇格";
    static constexpr std::string_view KakuhenOver = "確変終了";
    static constexpr std::string_view Ended = "遊技終了";

    void attach(const GameForm& form) { form_ = &form; }
    // What happened since the last call, oldest first.
    std::vector<std::string> take() { return std::exchange(said_, {}); }

    void onTimer(std::int64_t ms, TimerId id, bool changed) override {
        if (changed && form_ != nullptr) decoder_.fired(*form_, ms, id);
    }
    void onClick(std::int64_t /*ms*/, std::string_view button) override {
        if (button == "End") say(Ended);
    }

  private:
    void spinStarted(Millis at, int mode) override;
    void reach(Millis at, int mode) override;
    void jackpotSettled(Millis at, bool kakuhenAfter, bool reLottery) override;
    void reLottery(Millis at) override;
    void say(std::string_view words) { said_.emplace_back(words); }

    const GameForm* form_ = nullptr;
    GameEventDecoder decoder_{*this};
    std::vector<std::string> said_;
    int mode_ = -1;  // of the last spin
};

}  // namespace forest::records
