// The data counter painted beside the board on an offscreen surface, as the window shows it:
// probed where its layout puts each figure, at zoom 1 and 2 and in legible mode.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "tests/platform/board_fixture.h"

namespace forest::test {
namespace {

using namespace paint::lamp_colour;
using paint::DataCounter;

struct Mode {
    const char* name;
    int zoom;
    bool legible;
};

// A day with 8 spins since its last jackpot, a kakuhen jackpot, then a normal one won in
// kakuhen mode (a chain of two), and points that rose above zero.
paint::CounterDay aDay() {
    paint::CounterDay d;
    records::DaySummary& s = d.summary;
    s.day = "2026-12-15";
    s.spinsSinceLastJackpot = 8;
    s.spins = 120;
    s.kakuhenJackpots = 1;
    s.normalJackpots = 1;
    s.lastJackpots = {{20, false, 2}, {92, true, 1}};
    s.slump = {{0, 0}, {92, -1012}, {100, 200}, {112, 640}, {120, 552}};
    d.earlier = true;
    return d;
}

class CounterRender : public ::testing::TestWithParam<Mode> {
  protected:
    CounterRender()
        : form(Machine(), Services{&random, nullptr, nullptr, nullptr}),
          painter(shippedPictures(), shippedFonts()) {
        const Mode m = GetParam();
        View v = zoomedView(m.zoom);
        v.panel = DataCounter::Width;
        surface = makeBoardSurface((ClientWidthPixels + DataCounter::Width) * m.zoom,
                                   ClientHeightPixels * m.zoom);
        painter.setView(v);
        painter.setLegible(m.legible);
        painter.counter().show(aDay());
        painter.paint(form, buttons, surface.get());
        at = v.panelView();
    }
    // A rectangle of the counter's own pixels on the surface.
    SDL_Rect onSurface(const paint::Rect& r) const { return toSdl(at.rect(r)); }
    int count(const SDL_Rect& r, Colour c) const {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) n += pixelAt(surface.get(), x, y) == c;
        return n;
    }
    std::set<Colour> colours(const SDL_Rect& r) const {
        std::set<Colour> out;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) out.insert(pixelAt(surface.get(), x, y));
        return out;
    }

    ScriptedRandom random;
    GameForm form;
    ButtonPanel buttons;
    Painter painter;
    SurfacePtr surface;
    paint::View at;
};

TEST_P(CounterRender, TheLargeDigitsAreSharpSegmentsWithTheUnusedPlacesUnlit) {
    const paint::Rect box = DataCounter::SinceLastBox;
    const int z = GetParam().zoom;
    // Five places: the last shows 8 (every segment lit), the others only unlit segments.
    const int place = box.w / 5;
    const SDL_Rect last = onSurface({box.x + 4 * place, box.y, place, box.h});
    const SDL_Rect first = onSurface({box.x, box.y, place, box.h});
    EXPECT_GT(count(last, LedRed), 250 * z * z);
    EXPECT_EQ(count(first, LedRed), 0);
    EXPECT_GT(count(first, LedRedOff), 250 * z * z);
    // Sharp at every zoom: nothing but the lit, the unlit and the face, no blended edge.
    const std::set<Colour> only{LedRed, LedRedOff, FaceColour};
    for (const SDL_Rect& r : {last, first}) {
        for (const Colour c : colours(r))
            EXPECT_TRUE(only.count(c)) << std::hex << "colour 0x" << c;
    }
}

TEST_P(CounterRender, EachJackpotOfTheHistoryIsLitInItsKindsColour) {
    // The newest first: a normal one, then the kakuhen one.
    const SDL_Rect normal = onSurface(DataCounter::historyLamp(0));
    const SDL_Rect kakuhen = onSurface(DataCounter::historyLamp(1));
    const SDL_Rect none = onSurface(DataCounter::historyLamp(2));
    EXPECT_EQ(pixelAt(surface.get(), normal.x + 1, normal.y + 1), LedBlue);
    EXPECT_EQ(pixelAt(surface.get(), kakuhen.x + 1, kakuhen.y + 1), LedRed);
    EXPECT_EQ(count(none, LedBlue) + count(none, LedRed), 0);
    // The lamp carries its kind's name in black.
    EXPECT_GT(count(normal, colour::Black), 10);
}

TEST_P(CounterRender, TheSlumpGraphHasItsZeroLineAndTheCurveOnBothSidesOfIt) {
    const SDL_Rect box = onSurface(DataCounter::SlumpBox);
    const int zeroY = box.y + box.h / 2;
    EXPECT_GT(count({box.x, zeroY, box.w, 1}, ZeroLine), box.w / 4);
    // The day went 1012 below zero and 640 above: the curve is lit on both sides.
    const int above = count({box.x, box.y, box.w, zeroY - box.y}, LedYellow);
    const int below = count({box.x, zeroY + 1, box.w, box.y + box.h - zeroY - 1}, LedYellow);
    EXPECT_GT(above, 5);
    EXPECT_GT(below, 5);
    // Unbroken: every column from the first spin to the last has a lit pixel.
    int gaps = 0, lastLit = 0;
    for (int x = box.x; x < box.x + box.w; ++x)
        if (count({x, box.y, 1, box.h}, LedYellow) > 0) lastLit = x;
    for (int x = box.x; x < lastLit; ++x) gaps += count({x, box.y, 1, box.h}, LedYellow) == 0;
    EXPECT_EQ(gaps, 0);
    EXPECT_GT(lastLit, box.x + box.w / 20);
}

TEST_P(CounterRender, LabelsAreWhiteAndLargerInLegibleMode) {
    // The title row of the spins since the last jackpot: its label alone.
    const SDL_Rect row = onSurface({4, 40, 200, 20});
    const int white = count(row, LegibleLabel), grey = count(row, LabelColour);
    if (GetParam().legible) {
        // Smoothed edges of white ink may pass through the plain grey now and then.
        EXPECT_GT(white, 60);
        EXPECT_LT(grey, white / 10);
    } else {
        EXPECT_EQ(white, 0);
        EXPECT_GT(grey, 60 * GetParam().zoom);
    }
}

TEST(CounterRenderLegible, LegibleTextReachesFurtherThanPlain) {
    // The same label, set larger: its ink spans more columns.
    const auto inkWidth = [](bool legible) {
        ScriptedRandom random;
        GameForm form(Machine(), Services{&random, nullptr, nullptr, nullptr});
        ButtonPanel buttons;
        Painter painter(shippedPictures(), shippedFonts());
        View v = zoomedView(1);
        v.panel = DataCounter::Width;
        SurfacePtr s = makeBoardSurface(ClientWidthPixels + DataCounter::Width, ClientHeightPixels);
        painter.setView(v);
        painter.setLegible(legible);
        painter.counter().show(aDay());
        painter.paint(form, buttons, s.get());
        const Colour ink = legible ? LegibleLabel : LabelColour;
        int right = 0;
        for (int y = 40; y < 60; ++y)
            for (int x = ClientWidthPixels; x < ClientWidthPixels + 200; ++x)
                if (pixelAt(s.get(), x, y) == ink) right = std::max(right, x);
        return right;
    };
    EXPECT_GT(inkWidth(true), inkWidth(false) + 8);
}

TEST(CounterRenderView, TheCounterStandsRightOfTheBoardAndFullscreenFitsBoth) {
    // At a zoom it starts where the board ends; fitted, the two share the screen's scale.
    View zoomed = zoomedView(2);
    zoomed.panel = DataCounter::Width;
    EXPECT_EQ(toSdl(zoomed.panelRect()).x, ClientWidthPixels * 2);
    const View fitted = fittedView(1920, 1080, DataCounter::Width);
    const SDL_Rect board = fitted.board(), panel = toSdl(fitted.panelRect());
    EXPECT_EQ(panel.x, board.x + board.w);
    EXPECT_LE(panel.x + panel.w, 1920);
    EXPECT_EQ(board.h, 1080);
    EXPECT_LE(std::abs(board.x - (1920 - (panel.x + panel.w))), 1);  // centred
}

INSTANTIATE_TEST_SUITE_P(Modes, CounterRender,
                         ::testing::Values(Mode{"zoom1", 1, false}, Mode{"zoom2", 2, false},
                                           Mode{"legible", 1, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace forest::test
