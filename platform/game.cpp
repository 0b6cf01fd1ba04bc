#include "platform/game.h"

#include "embedded_pictures.h"
#include "machine/machine.h"
#include "platform/browser.h"
#include "platform/data_dirs.h"
#include "platform/sound_cue.h"

namespace forest {

namespace {
std::unique_ptr<SoundCue> soundFor(const GameSetup& s) {
    if (!s.sound) return std::make_unique<NullSound>();
    auto mixer = std::make_unique<MixerSoundCue>();
    mixer->setMuted(s.muted);
    if (s.volume) mixer->setVolume(*s.volume);
    return mixer;
}

std::unique_ptr<Shell> shellFor(const GameSetup& s) {
    if (!s.shell) return std::make_unique<NullShell>();
    return std::make_unique<BrowserShell>();
}

std::unique_ptr<RecordsKeeper> keeperFor(const GameSetup& s) {
    if (!s.records || s.records->empty()) return nullptr;
    return std::make_unique<RecordsKeeper>(*s.records);
}
}  // namespace

Game::Game(const GameSetup& setup)
    : pictures_(embedded_pictures()),
      fonts_(findFontConfig()),
      sound_(soundFor(setup)),
      shell_(shellFor(setup)),
      keeper_(keeperFor(setup)),
      recorder_(keeper_ ? std::make_unique<records::Recorder>(
                              keeper_.get(), [](Millis) { return unixNow(); }, localDay)
                        : nullptr),
      watcher_(recorder_ ? std::make_unique<records::GameObserver>(*recorder_, setup.observer)
                         : nullptr),
      form_(setup.machine != nullptr ? *setup.machine : Machine(),
            Services{setup.random != nullptr ? setup.random : &ownRandom_, sound_.get(),
                     shell_.get(), watcher_ ? watcher_.get() : setup.observer}),
      painter_(pictures_, fonts_),
      window_(pictures_, setup.window),
      loop_(form_, window_, painter_, homePageAddress(FOREST_HOME_PAGE)) {
    if (watcher_) watcher_->attach(form_);
    painter_.setLegible(setup.legible);
    painter_.setCalm(setup.calm);
    if (auto* mixer = dynamic_cast<MixerSoundCue*>(sound_.get())) {
        loop_.controlSound(mixer);
        // The cues are decoded once the board is up, while the player has yet to click Start.
        loop_.onFirstFrame([mixer](double) { mixer->preload(SoundCueNames); });
    }
}

Game::~Game() {
    // A game left without End (an error) still closes its session.
    if (recorder_) recorder_->ended(form_.now());
}

}  // namespace forest
