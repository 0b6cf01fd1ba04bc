// Legible and calm modes: what they change on the board, and what they leave alone.
#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "board/random.h"
#include "tests/platform/board_fixture.h"
#include "tests/support/scenario.h"

namespace forest::test {
namespace {

bool smallText(int slot) {
    const ElementSpec& e = ElementTable[static_cast<std::size_t>(slot)];
    return e.kind == Kind::Label && !e.opaque && e.font.pixels > 0 && e.font.pixels <= 21;
}

TEST_F(BoardTest, LegibleModeChangesOnlyPixelsNextToTheSmallTexts) {
    const SurfacePtr plain = snapshot();
    painter.setLegible(true);
    paint();
    const SurfacePtr legible = snapshot();
    painter.setLegible(false);
    paint();
    const SurfacePtr off = snapshot();

    // Where the small texts' ink is: what changes when their captions go.
    for (int s = 0; s < ElementCount; ++s) {
        const ElementSpec& e = ElementTable[static_cast<std::size_t>(s)];
        if (smallText(s)) form.setCaption({e.group, e.index}, "");
    }
    paint();
    const SurfacePtr bare = snapshot();

    const int w = plain->w, h = plain->h;
    const auto ink = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h &&
               pixelAt(plain.get(), x, y) != pixelAt(bare.get(), x, y);
    };
    int changed = 0, astray = 0, lostInk = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Colour was = pixelAt(plain.get(), x, y), now = pixelAt(legible.get(), x, y);
            EXPECT_EQ(pixelAt(off.get(), x, y), was) << "after legible mode, at " << x << "," << y;
            if (was == now) continue;
            ++changed;
            bool near = false;
            // A glyph's faintest edge may leave its pixel as it was: two pixels of leeway.
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx) near = ink(x + dx, y + dy);
            if (!near) ++astray;
            // Full-strength ink keeps its colour: the halo goes under the text, not over it.
            if ((was == colour::Blue || was == colour::Black) && ink(x, y) &&
                !sameColour(now, was, 8)) {
                ++lostInk;
            }
        }
    }
    EXPECT_GT(changed, 2000);
    EXPECT_EQ(astray, 0);
    EXPECT_EQ(lostInk, 0);

    // Every small caption and counter of the panel got its halo.
    for (Ref r : {Date1(0), Date1(10), Date1(20), Date1(21), Date1(22), Siyou(0), Siyou(3), Han(0),
                  Han(3)}) {
        SCOPED_TRACE(std::string(groupName(r.group)) + std::to_string(r.index));
        const SDL_Rect box = rectOf(r);
        int around = 0;
        for (int y = box.y - 1; y <= box.y + box.h; ++y)
            for (int x = box.x - 1; x <= box.x + box.w; ++x)
                around += pixelAt(plain.get(), x, y) != pixelAt(legible.get(), x, y) ? 1 : 0;
        EXPECT_GT(around, 10);
    }
}

// The opening draws first, then a seeded generator for the rest of the run.
class OpeningThenSeeded final : public RandomSource {
  public:
    explicit OpeningThenSeeded(ScriptedRandom opening) : opening_(std::move(opening)) {}
    double uniform() override {
        return opening_.remaining() > 0 ? opening_.uniform() : rest_.uniform();
    }

  private:
    ScriptedRandom opening_;
    SeededRandom rest_{7};
};

// A super reach with the ion notice and the premonition lamp, ending in a jackpot.
ScriptedRandom superReachWithIonNotice() {
    ScriptedRandom s;
    s.pushDraw(6, 14);  // left reel "７"
    s.pushDraw(1, 12);  // the right reel copies it: reach
    s.pushDraw(0, 9);   // a hit
    s.pushDraw(1, 15);  // the premonition lamp after 100 ms
    s.pushDraw(3, 20);  // super reach with the ion notice
    return s;
}

// What the player sees change: colours and visibility of each element, frame by frame.
struct FlashRun {
    std::vector<Recorder::Event> trace;
    std::array<std::vector<Millis>, ElementCount> shifts;  // when each element changed
    bool ionShown = false;
    bool caughtUp = false;  // every element drawn as the form has it at the end
    int mostInOneSecond(int slot) const {
        const auto& t = shifts[static_cast<std::size_t>(slot)];
        int most = 0;
        for (std::size_t i = 0, j = 0; j < t.size(); ++j) {
            while (t[j] - t[i] >= 1000) ++i;
            most = std::max(most, static_cast<int>(j - i + 1));
        }
        return most;
    }
};

FlashRun playSuperReach(bool calm) {
    OpeningThenSeeded random(superReachWithIonNotice());
    Recorder recorder;
    GameForm form(Machine(), Services{&random, nullptr, nullptr, &recorder});
    ButtonPanel buttons;
    Painter painter(shippedPictures(), shippedFonts());
    painter.setCalm(calm);
    SurfacePtr surface = makeBoardSurface(ClientWidthPixels, ClientHeightPixels);
    FlashRun run;
    const auto state = [&](int s) {
        const Painter::Look& l = painter.drawn(s);
        return l.shown ? std::array<Colour, 4>{1, l.fore, l.back, l.fill}
                       : std::array<Colour, 4>{0, 0, 0, 0};
    };
    painter.paint(form, buttons, surface.get());
    std::array<std::array<Colour, 4>, ElementCount> was{};
    for (int s = 0; s < ElementCount; ++s) was[static_cast<std::size_t>(s)] = state(s);
    StartClick(form);
    // One frame every 16 ms, as the game draws at most once a display refresh.
    for (Millis t = 16; t <= 16000; t += 16) {
        form.engine().advanceTo(t);
        painter.paint(form, buttons, surface.get());
        for (int s = 0; s < ElementCount; ++s) {
            const auto now = state(s);
            if (now == was[static_cast<std::size_t>(s)]) continue;
            was[static_cast<std::size_t>(s)] = now;
            run.shifts[static_cast<std::size_t>(s)].push_back(t);
        }
        for (int i = 0; i < 5; ++i)
            run.ionShown = run.ionShown || painter.drawn(GameForm::slot(Mainasu(i))).shown;
    }
    // A change held back is shown once its time has come.
    form.engine().advanceTo(form.now() + Painter::CalmGap);
    painter.paint(form, buttons, surface.get());
    run.caughtUp = true;
    for (int s = 0; s < ElementCount; ++s) {
        const ElementSpec& e = ElementTable[static_cast<std::size_t>(s)];
        if (e.kind == Kind::Register || e.kind == Kind::Button) continue;
        const Ref r{e.group, e.index};
        const Painter::Look& l = painter.drawn(s);
        const bool visible = form.visible(r);
        if (l.shown != visible ||
            (visible && (l.fore != form.foreColor(r) || l.back != form.backColor(r) ||
                         l.fill != form.fillColor(r)))) {
            run.caughtUp = false;
        }
    }
    run.trace = recorder.events;
    return run;
}

TEST(CalmMode, NoElementChangesMoreThanThreeTimesASecondAndTheMachineRunsTheSame) {
    const FlashRun plain = playSuperReach(false);
    const FlashRun calm = playSuperReach(true);

    // Without calm mode the reach flashes: reels, title, lamp and ion notice.
    std::map<std::string, int> fast;
    for (int s = 0; s < ElementCount; ++s) {
        const ElementSpec& e = ElementTable[static_cast<std::size_t>(s)];
        if (plain.mostInOneSecond(s) > 3)
            fast[std::string(groupName(e.group))] =
                std::max(fast[std::string(groupName(e.group))], plain.mostInOneSecond(s));
    }
    for (const char* g : {"Waku", "Tai", "P1", "Mainasu"}) EXPECT_TRUE(fast.contains(g)) << g;

    for (int s = 0; s < ElementCount; ++s) {
        const ElementSpec& e = ElementTable[static_cast<std::size_t>(s)];
        SCOPED_TRACE(std::string(groupName(e.group)) + std::to_string(e.index));
        EXPECT_LE(calm.mostInOneSecond(s), 3);
        // Slower, not stopped: what flashed still changes.
        if (plain.mostInOneSecond(s) > 3) {
            EXPECT_GE(calm.mostInOneSecond(s), 2);
        }
    }
    EXPECT_TRUE(calm.ionShown);
    EXPECT_TRUE(calm.caughtUp);

    // The same firings and sounds at the same times.
    ASSERT_EQ(calm.trace.size(), plain.trace.size());
    for (std::size_t i = 0; i < plain.trace.size(); ++i) {
        EXPECT_EQ(calm.trace[i].at, plain.trace[i].at) << i;
        EXPECT_EQ(calm.trace[i].what, plain.trace[i].what) << i;
    }
    EXPECT_GT(plain.trace.size(), 100U);
}

}  // namespace
}  // namespace forest::test
