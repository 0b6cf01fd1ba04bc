#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include "board/game_form.h"
#include "board/random.h"
#include "machine/cues_at_speed.h"
#include "platform/counter_feed.h"
#include "platform/fonts.h"
#include "platform/game_loop.h"
#include "platform/painter.h"
#include "platform/pictures.h"
#include "platform/records_keeper.h"
#include "platform/settings_file.h"
#include "platform/window.h"
#include "records/game_observer.h"

namespace forest {

// What a program chooses of the game it builds; everything else is the game's own.
struct GameSetup {
    const MachineTable* machine = nullptr;  // null: the game's timer table
    RandomSource* random = nullptr;         // null: a generator seeded from the system
    Observer* observer = nullptr;
    bool sound = true;  // false: the steps' cues are not played at all
    bool shell = true;  // false: "HP" opens nothing
    // The player's settings file, read at the start and written when a key changes a
    // setting. Empty: every setting starts at its default and nothing is written.
    std::filesystem::path settingsFile;
    // Settings for this run only, over the file's (the command line).
    SettingOverrides settings;
    // Where the records of play are kept (recordsPath() for the player's own); none: nothing
    // is kept.
    std::optional<std::filesystem::path> records;
};

// The whole game wired in one place: settings, video, pictures, fonts, sound, shell, the
// records, the board, the painter, the window and the loop. The game, the demo and the
// measuring tools all build it.
class Game {
  public:
    explicit Game(const GameSetup& setup);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    GameForm& form() { return form_; }
    GameLoop& loop() { return loop_; }
    // The session as it is played (kept on disk only with records).
    records::Recorder* recorder() { return recorder_.get(); }
    RecordsKeeper* keeper() { return keeper_.get(); }
    // Until End or the close box.
    void run() { loop_.run(); }

  private:
    PlayerSettings settings_;
    VideoSession video_;
    Pictures pictures_;
    FontBook fonts_;
    SeededRandom ownRandom_;
    // After video: the player opens audio on its own and never throws.
    std::unique_ptr<SoundCue> sound_;
    CuesAtSpeed cues_;  // what the steps play, at the player's speed
    std::unique_ptr<Shell> shell_;
    // Before the board: it reports to them from its first step. The keeper goes last, and
    // writes what is left.
    std::unique_ptr<RecordsKeeper> keeper_;
    std::unique_ptr<CounterFeed> feed_;
    std::unique_ptr<records::Recorder> recorder_;
    std::unique_ptr<records::GameObserver> watcher_;
    GameForm form_;
    Painter painter_;
    GameWindow window_;
    GameLoop loop_;
};

}  // namespace forest
