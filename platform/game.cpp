/*
 * Builds the whole game from a GameSetup and connects its parts. Settings come first, because the
 * sound and the window are made from them. Sound and shell fall back to null objects when switched
 * off, while the records keeper becomes a null pointer that its users must accept. The constructor
 * body then ties together parts that could not know each other while being built, and leaves slow
 * or reportable work to the first frame.
 */
#include "platform/game.h"

#include <iostream>
#include <string>
#include <vector>

#include "embedded_pictures.h"
#include "machine/machine.h"
#include "platform/browser.h"
#include "platform/data_dirs.h"
#include "platform/sound_cue.h"

namespace forest {

namespace {
std::unique_ptr<SoundCue> soundFor(const GameSetup& s, const PlayerSettings& settings) {
    if (!s.sound) return std::make_unique<NullSound>();
    auto mixer = std::make_unique<MixerSoundCue>();
    mixer->setMuted(settings.on("mute"));
    mixer->setVolume(settings["volume"]);
    return mixer;
}

WindowOptions windowFor(const PlayerSettings& settings) {
    WindowOptions w;
    // A zoom of 0 or less leaves the default of WindowOptions in place.
    if (settings["zoom"] > 0) w.zoom = settings["zoom"];
    w.fullscreen = settings.on("fullscreen");
    if (settings.on("data_counter")) w.panel = paint::DataCounter::Width;
    return w;
}

std::unique_ptr<Shell> shellFor(const GameSetup& s) {
    if (!s.shell) return std::make_unique<NullShell>();
    return std::make_unique<BrowserShell>();
}

std::unique_ptr<RecordsKeeper> keeperFor(const GameSetup& s) {
    // No records file, or an empty name for it, means no keeper at all; the feed and the recorder
    // are then given null.
    if (!s.records || s.records->empty()) return nullptr;
    return std::make_unique<RecordsKeeper>(*s.records);
}
}  // namespace

// Several members take pointers or references to earlier ones: cues_ to sound_, feed_ and
// recorder_ to keeper_, form_ to cues_ and watcher_, loop_ to form_, window_ and painter_. C++
// initialises members in the order the class declares them, not the order written here, so moving
// a declaration can hand out something not yet built.
Game::Game(const GameSetup& setup)
    : settings_(setup.settingsFile, setup.settings, std::cerr),
      pictures_(embedded_pictures()),
      fonts_(findFontConfig()),
      sound_(soundFor(setup, settings_)),
      cues_(*sound_,
            [mixer = dynamic_cast<MixerSoundCue*>(sound_.get())](std::string_view name) {
                // With NullSound the cast gives null, and then no cue has a known length.
                return mixer != nullptr ? mixer->lengthOf(name) : std::nullopt;
            }),
      shell_(shellFor(setup)),
      keeper_(keeperFor(setup)),
      feed_(std::make_unique<CounterFeed>(keeper_.get(), [] { return localDay(unixNow()); })),
      // Without records the recorder still follows the session, for the data counter.
      recorder_(std::make_unique<records::Recorder>(
          keeper_.get(), [](Millis) { return unixNow(); }, localDay)),
      watcher_(std::make_unique<records::GameObserver>(*recorder_, setup.observer)),
      form_(setup.machine != nullptr ? *setup.machine : Machine(),
            Services{setup.random != nullptr ? setup.random : &ownRandom_, &cues_, shell_.get(),
                     watcher_.get()}),
      painter_(pictures_, fonts_),
      window_(pictures_, windowFor(settings_)),
      loop_(form_, window_, painter_, homePageAddress(FOREST_HOME_PAGE)) {
    // The form was given the watcher when it was built, so the watcher can only learn of the form
    // now.
    watcher_->attach(form_);
    cues_.attach(form_.engine());
    loop_.playCues(&cues_);
    loop_.setSpeed(settings_["speed"]);
    // The data counter follows play through this callback: each change the recorder reports sends
    // the running session to the feed, with or without a records file.
    recorder_->onChange([this] { feed_->live(recorder_->session()); });
    loop_.feedCounter(feed_.get());
    loop_.watchRecords(keeper_.get());
    painter_.setLegible(settings_.on("legible"));
    painter_.setCalm(settings_.on("calm"));
    loop_.rememberIn(&settings_);
    loop_.bind(settings_.bindings());
    auto* mixer = dynamic_cast<MixerSoundCue*>(sound_.get());
    if (mixer != nullptr) {
        loop_.controlSound(mixer);
        loop_.setMuteInBackground(settings_.on("mute_in_background"));
    }
    // Once the board is up, while the player has yet to click Start: the cues are decoded,
    // and what the player should know of the start is said on the board.
    loop_.onFirstFrame([this, mixer](double) {
        // The messages are gathered and joined into one sign, since a new sign replaces the one
        // shown. Two of them read "Some sound cues were not found · Nothing is being recorded".
        std::vector<std::string> says;
        if (!settings_.badBinding().empty()) says.push_back(settings_.badBinding());
        if (mixer != nullptr) {
            mixer->preload(SoundCueNames);
            if (const auto missing = mixer->missingCues(); !missing.empty()) {
                std::cerr << missingCuesLine(missing, std::size(SoundCueNames), dataDirs()) << '\n';
                // The terminal gets the details, the board only a short line: one wording when
                // every cue is missing, another when some are.
                says.emplace_back(missing.size() >= std::size(SoundCueNames)
                                      ? "Silent: no sound cues found"
                                      : "Some sound cues were not found");
            }
        }
        if (window_.zoomLowered()) says.push_back(zoomSign(window_.zoom()));
        if (keeper_) {
            keeper_->flush();  // the file opened, or given up
            if (!keeper_->keeping()) says.emplace_back("Nothing is being recorded");
        }
        std::string sign;
        for (const std::string& s : says) sign += (sign.empty() ? "" : " · ") + s;
        if (!sign.empty()) loop_.sign(sign);
    });
}

// Members are destroyed only after this body has run, so the recorder, the form and the keeper are
// all still alive here.
Game::~Game() {
    // A game left without End (an error) still closes its session.
    recorder_->ended(form_.now());
}

}  // namespace forest
