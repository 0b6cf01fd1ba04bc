// The painter on a canvas that records its calls: what any window gets from it, with no SDL
// and no browser.
#include "paint/board_painter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/random.h"
#include "machine/machine.h"

namespace forest::paint {
namespace {

// Draws nothing; remembers what it was asked, in order. Captions are 10 pixels a character.
class RecordingCanvas final : public Canvas {
  public:
    // One request as the painter made it. slot stays -1 for calls that belong to no element, and r
    // is whichever rectangle the tests compare: the clip for text and halos, the picture's part
    // for the background, the target for the rest.
    struct Call {
        std::string what;
        int slot = -1;
        Rect r;
    };
    std::vector<Call> calls;
    std::vector<std::string> captions;  // every text, in order
    // The tests set this together with the painter's view, since a zoom or a side panel needs a
    // larger canvas than the bare board.
    Size area{ClientWidthPixels, ClientHeightPixels};

    Size size() const override { return area; }
    void beginClip(const Rect& r) override { calls.push_back({"clip", -1, r}); }
    void endClip() override {}
    void fill(const Rect& r, Colour) override { calls.push_back({"fill", -1, r}); }
    void lamp(const Rect& r, Colour, Colour, int) override { calls.push_back({"lamp", -1, r}); }
    // Every picture reports the size of the unzoomed board, so at 1x a part of the picture has the
    // same coordinates as the place it covers.
    Size backgroundSize(int) override { return {ClientWidthPixels, ClientHeightPixels}; }
    void background(int, const Rect&, const Rect& part) override {
        calls.push_back({"background", -1, part});
    }
    void sprite(int slot, PictureId, const Rect& r, bool) override {
        calls.push_back({"sprite", slot, r});
    }
    void setFont(int, const FontSpec&, int) override {}
    // The width counts bytes, not glyphs: a full-width digit is three bytes in UTF-8 and measures
    // 30. Font and zoom change nothing, as setFont is ignored, so a caption is as wide at 2x as at
    // 1x.
    int textWidth(int, std::string_view caption, Colour) override {
        return 10 * static_cast<int>(caption.size());
    }
    int inkBelowBaseline(int, std::string_view, Colour) override { return 0; }
    void text(int slot, std::string_view caption, Colour, int, int, const Rect& clip) override {
        calls.push_back({"text", slot, clip});
        // Copied into a string, because the view need not outlive the call.
        captions.emplace_back(caption);
    }
    void textHalo(int slot, std::string_view, Colour, int, Colour, int, int,
                  const Rect& clip) override {
        calls.push_back({"halo", slot, clip});
    }
};

class PainterTest : public ::testing::Test {
  protected:
    // The first paint draws the whole board and its calls are thrown away, so whatever a test
    // finds in canvas.calls comes from its own changes.
    PainterTest() : form(Machine(), Services{&random, nullptr, nullptr, nullptr}) {
        painter.paint(form, buttons, canvas);
        canvas.calls.clear();
    }
    // Declared before form, which is constructed with its address; members are built in this order
    // and destroyed in reverse, so random outlives form.
    ScriptedRandom random;
    GameForm form;
    Buttons buttons;
    BoardPainter painter;
    RecordingCanvas canvas;
};

TEST_F(PainterTest, NothingChangedNothingDrawn) {
    // The returned damage and the recorded calls are checked apart: a painter that reported no
    // damage could still have drawn.
    EXPECT_TRUE(painter.paint(form, buttons, canvas).empty());
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(PainterTest, ACaptionChangeRepaintsItsRectangleBackToFront) {
    const int reel = GameForm::slot(Waku(1));
    form.setCaption(Waku(1), "７");
    const auto damage = painter.paint(form, buttons, canvas);
    const Rect r = painter.rect(form, reel);
    ASSERT_EQ(damage.size(), 1U);
    EXPECT_EQ(damage[0], r);
    // The background first, then whatever lies there in the element table's order.
    ASSERT_GE(canvas.calls.size(), 3U);
    EXPECT_EQ(canvas.calls[0].what, "clip");
    EXPECT_EQ(canvas.calls[1].what, "background");
    EXPECT_EQ(canvas.calls[1].r, r);
    // Below every slot, so the first element passes. The comparison allows equal slots because one
    // element may make several calls in a row, such as a sprite and its text.
    int last = -1;
    bool reelText = false;
    for (const auto& c : canvas.calls) {
        // Clips, fills, lamps and the background carry no slot and take no part in the order.
        if (c.slot < 0) continue;
        EXPECT_GE(c.slot, last) << c.what;
        last = c.slot;
        reelText = reelText || (c.what == "text" && c.slot == reel);
    }
    EXPECT_TRUE(reelText);
}

TEST_F(PainterTest, LegibleHalosReachOnePixelPastTheLabel) {
    painter.setLegible(true);
    painter.paint(form, buttons, canvas);
    const int date = GameForm::slot(Date1(0));
    const Rect r = painter.rect(form, date);
    bool haloed = false;
    for (const auto& c : canvas.calls) {
        if (c.what != "halo" || c.slot != date) continue;
        haloed = true;
        // The clip grows by one pixel on each side, so the width grows by two: a label at x 100,
        // 50 wide, gets a halo clip at x 99, 52 wide. Clipped to the label's own rectangle, the
        // halo would lose its outer edge.
        EXPECT_EQ(c.r, (Rect{r.x - 1, r.y - 1, r.w + 2, r.h + 2}));
    }
    EXPECT_TRUE(haloed);
    // The reels' big captions keep none.
    for (const auto& c : canvas.calls)
        EXPECT_FALSE(c.what == "halo" && c.slot == GameForm::slot(Waku(0)));
}

TEST_F(PainterTest, TheSpeedMarkShowsUnderEndWhileFasterAndHidesNothingElse) {
    // Searches all calls since the last clear, so canvas.calls must be emptied before a paint that
    // is expected to leave the mark out.
    const auto marked = [&] {
        for (const auto& c : canvas.calls)
            if (c.what == "text" && c.slot == SpeedMark::Slot) return true;
        return false;
    };
    painter.setSpeed(4);
    auto damage = painter.paint(form, buttons, canvas);
    ASSERT_EQ(damage.size(), 1U);
    EXPECT_EQ(damage[0], SpeedMark::Place);
    EXPECT_TRUE(marked());
    // Nothing of the machine is drawn where the mark sits.
    for (int s = 0; s < ElementCount; ++s) {
        const Look& l = painter.drawn(s);
        EXPECT_FALSE(l.shown && intersects(l.rect, SpeedMark::Place)) << s;
    }
    // Without this the text call from the first paint would still be found by the last marked().
    canvas.calls.clear();
    EXPECT_TRUE(painter.paint(form, buttons, canvas).empty()) << "a lasting mark costs nothing";
    painter.setSpeed(1);
    damage = painter.paint(form, buttons, canvas);
    ASSERT_EQ(damage.size(), 1U);
    // Going back to normal speed damages the same rectangle, so that what lies under the mark is
    // painted over it.
    EXPECT_EQ(damage[0], SpeedMark::Place);
    EXPECT_FALSE(marked());
}

// A day as the counter would show it, told apart by its spins.
CounterDay dayOf(std::int64_t spins) {
    CounterDay d;
    d.summary.day = "2026-12-15";
    // Only the spins differ between two such days; a counter that compared the day's name alone
    // would miss the news.
    d.summary.spins = spins;
    return d;
}

TEST_F(PainterTest, TheCounterRepaintsItsPanelAloneAndOnlyWhenShown) {
    // Hidden (no panel): its news costs nothing.
    painter.counter().show(dayOf(1));
    EXPECT_TRUE(painter.paint(form, buttons, canvas).empty());

    View v = zoomedView(2);
    // The panel's width is given in unzoomed pixels, so the canvas below multiplies board and
    // panel alike by the zoom, and the panel begins at twice the board's width.
    v.panel = DataCounter::Width;
    canvas.area = {(ClientWidthPixels + DataCounter::Width) * 2, ClientHeightPixels * 2};
    painter.setView(v);
    painter.paint(form, buttons, canvas);  // everything, the counter with it
    canvas.calls.clear();
    EXPECT_TRUE(painter.paint(form, buttons, canvas).empty());

    painter.counter().show(dayOf(2));
    const auto damage = painter.paint(form, buttons, canvas);
    ASSERT_EQ(damage.size(), 1U);
    EXPECT_EQ(damage[0],
              (Rect{ClientWidthPixels * 2, 0, DataCounter::Width * 2, ClientHeightPixels * 2}));
    // Nothing of the board under it is painted again.
    for (const auto& c : canvas.calls) EXPECT_NE(c.what, "sprite");
}

TEST_F(PainterTest, CalmModeShowsTheCounterAtMostOnceAGapAndThenTheNewestDay) {
    View v = zoomedView(1);
    v.panel = DataCounter::Width;
    canvas.area = {ClientWidthPixels + DataCounter::Width, ClientHeightPixels};
    painter.setView(v);
    painter.setCalm(true);
    painter.counter().show(dayOf(1));
    // The paint that follows happens at this time and shows the first day at once; the gap is
    // counted from here.
    const Millis t0 = form.now();
    ASSERT_FALSE(painter.paint(form, buttons, canvas).empty());

    painter.counter().show(dayOf(2));
    // Replaces the day shown just before it, which never reached the canvas; both fall within the
    // gap.
    painter.counter().show(dayOf(3));
    form.engine().advanceTo(t0 + DataCounter::CalmGap - 1);
    // Drops any changes the form gathered while time moved on, which leaves the counter as the
    // only possible reason to paint.
    form.clearChanges();
    EXPECT_TRUE(painter.paint(form, buttons, canvas).empty());
    // The painter tells when the held day falls due, so that a window can wait until then instead
    // of painting again and again.
    EXPECT_EQ(painter.nextHeldChange(), t0 + DataCounter::CalmGap);

    form.engine().advanceTo(t0 + DataCounter::CalmGap);
    form.clearChanges();
    canvas.calls.clear();
    const auto damage = painter.paint(form, buttons, canvas);
    ASSERT_EQ(damage.size(), 1U);
    EXPECT_EQ(damage[0], v.panelRect());
    EXPECT_FALSE(painter.nextHeldChange().has_value());
}

TEST_F(PainterTest, ASignCoversNothingThePlayerReadsAndGoesAfterItsTime) {
    // The longest sign the game shows, at 1x and 2x.
    const std::string longest = "Screenshot saved: Screenshots/forest-spring-20261215-083000.png";
    for (const int zoom : {1, 2}) {
        SCOPED_TRACE(zoom);
        painter.setView(zoomedView(zoom));
        canvas.area = {ClientWidthPixels * zoom, ClientHeightPixels * zoom};
        painter.paint(form, buttons, canvas);
        canvas.calls.clear();

        painter.signs().show(longest, 1000);
        const auto damage = painter.paint(form, buttons, canvas);
        const Rect sign = painter.signRect();
        ASSERT_FALSE(sign.empty());
        EXPECT_EQ(damage, std::vector<Rect>{sign});
        // An intersection equal to the sign itself means that the sign lies wholly inside the
        // board.
        EXPECT_TRUE(intersection(sign, painter.view().board()) == sign);
        int texts = 0;
        // Adds one for each matching call. A total of one means the sign is drawn as a single
        // text, not split into lines.
        for (const auto& c : canvas.calls) texts += c.what == "text" && c.slot == Signs::Slot;
        EXPECT_EQ(texts, 1);
        // No caption and no button lies under it: the reels, the kakuhen sign (shown or not),
        // the counters, the buttons.
        for (int s = 0; s < ElementCount; ++s) {
            const ElementSpec& e = ElementTable[static_cast<std::size_t>(s)];
            if (e.kind != Kind::Label && e.kind != Kind::Button) continue;
            if (e.kind == Kind::Label && e.caption.empty()) continue;
            EXPECT_FALSE(intersects(sign, painter.rect(form, s)))
                << groupName(e.group) << "(" << e.index << ")";
        }

        // The time is the one passed to show, not the form's clock. The sign stays through the
        // last millisecond before due, and tick returns true at due itself, when it takes the sign
        // away.
        EXPECT_EQ(painter.signs().due(), 1000 + Signs::Duration);
        EXPECT_FALSE(painter.signs().tick(1000 + Signs::Duration - 1));
        EXPECT_TRUE(painter.paint(form, buttons, canvas).empty());
        EXPECT_TRUE(painter.signs().tick(1000 + Signs::Duration));
        canvas.calls.clear();
        // The removal damages exactly the sign's old rectangle, which brings back the board under
        // it. The next zoom thus starts with no sign up.
        EXPECT_EQ(painter.paint(form, buttons, canvas), std::vector<Rect>{sign});
        for (const auto& c : canvas.calls) EXPECT_NE(c.slot, Signs::Slot);
        EXPECT_TRUE(painter.signRect().empty());
        EXPECT_FALSE(painter.signs().due());
    }
}

// What a screen reader is told the counter shows: every figure on it, the day it is of, and
// when asked the figures alone.
TEST(CounterWords, SayEveryFigureTheCounterShows) {
    CounterDay d;
    d.daysBack = 2;
    d.summary.day = "2025-12-04";
    d.summary.spinsSinceLastJackpot = 37;
    d.summary.spins = 512;
    d.summary.kakuhenJackpots = 3;
    d.summary.normalJackpots = 1;
    // Each entry gives the starts, whether it was kakuhen, and the length of the run. The words
    // name the run for the first (2連) and leave it out for the normal one.
    d.summary.lastJackpots = {{12, true, 2}, {140, false, 1}};
    // The words take the last point's value as the current one, 640, and the extremes over all
    // points, 900 and -250.
    d.summary.slump = {{0, 0}, {100, -250}, {300, 900}, {512, 640}};
    EXPECT_EQ(counterWords(d, false),
              "データ 2日前 2025-12-04。大当り後スタート 37、総スタート 512、大当り 4回（確変 3、"
              "通常 1）。大当り履歴：12スタート 確変 2連、140スタート 通常。スランプ：640（最高 "
              "900、最低 -250）。");
    d.daysBack = 0;
    // With figures alone, the date, the history and the slump are left out; day zero reads as
    // today.
    EXPECT_EQ(counterWords(d, true),
              "本日の大当り後スタート 37、総スタート 512、大当り 4回（確変 3、通常 1）。");
}

// The counter's day hints: the arrow keys' on a desktop, words in frames to tap on a touch
// screen, where the taps land.
TEST(CounterHints, ArrowsForKeysWordsWithoutArrowsForTouch) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch);
        DataCounter counter;
        counter.setTouch(touch);
        CounterDay day = dayOf(5);
        day.earlier = true;
        counter.show(day);
        RecordingCanvas canvas;
        canvas.area = {DataCounter::Width, DataCounter::Height};
        counter.paint(canvas, View{}, DataCounter::rect(View{}), 0);
        // A set, so a caption drawn twice still counts as one.
        const std::set<std::string> captions(canvas.captions.begin(), canvas.captions.end());
        EXPECT_EQ(captions.count(std::string(counter_text::EarlierHint)), touch ? 0U : 1U);
        EXPECT_EQ(captions.count(std::string(counter_text::LaterHint)), touch ? 0U : 1U);
        EXPECT_EQ(captions.count(std::string(counter_text::EarlierTap)), touch ? 1U : 0U);
        EXPECT_EQ(captions.count(std::string(counter_text::LaterTap)), touch ? 1U : 0U);
        if (touch) {
            // Looks through every caption on the counter, not just the two hints.
            for (const std::string& c : captions) {
                EXPECT_EQ(c.find("←"), std::string::npos) << c;
                EXPECT_EQ(c.find("→"), std::string::npos) << c;
            }
        }
    }
}

TEST(CounterHints, ATapFindsTheHintUnderItAndNothingElse) {
    using Hint = DataCounter::Hint;
    // The boxes are in the counter's own coordinates and are half-open: x + w - 1 is the last
    // column inside, and y - 1 is already outside.
    const Rect e = DataCounter::EarlierHintBox, l = DataCounter::LaterHintBox;
    const struct {
        int x, y;
        std::optional<Hint> hint;
    } cases[] = {
        {e.x + e.w / 2, e.y + e.h / 2, Hint::Earlier},
        {e.x, e.y, Hint::Earlier},
        {l.x + l.w - 1, l.y + l.h - 1, Hint::Later},
        {DataCounter::Width / 2, e.y + e.h / 2, std::nullopt},  // between the two
        {e.x + e.w / 2, e.y - 1, std::nullopt},
        {DataCounter::SlumpBox.x + 4, DataCounter::SlumpBox.y + DataCounter::SlumpBox.h - 1,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(DataCounter::hintAt(c.x, c.y), c.hint);
    }
    // Both lie wholly on the counter.
    for (const Rect& r : {e, l}) {
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.w, DataCounter::Width);
        EXPECT_LE(r.y + r.h, DataCounter::Height);
    }
}

TEST(MergeDamage, OverlappingRectanglesBecomeOneAndEmptyOnesGo) {
    std::vector<Rect> rects{
        {0, 0, 10, 10}, {20, 0, 5, 5}, {5, 5, 10, 10}, {3, 3, 0, 4}, {14, 0, 7, 2}};
    // The first and third merge into their bounding box, 15 by 15. The fifth, x 14 to 21 and y 0
    // to 2, meets neither of them alone but does meet that box, and it also reaches the second at
    // x 20. One pass over the original pairs would therefore not be enough. The fourth has no
    // width and goes.
    mergeDamage(rects);
    // The first and third overlap, and then the fifth joins them and the second.
    ASSERT_EQ(rects.size(), 1U);
    EXPECT_EQ(rects[0], (Rect{0, 0, 25, 15}));
    std::vector<Rect> apart{{0, 0, 10, 10}, {10, 0, 5, 5}};
    mergeDamage(apart);  // touching is not overlapping
    EXPECT_EQ(apart.size(), 2U);
}

// A file that cannot be opened yields an empty string and no error, hence the checks for emptiness
// where it is used.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// docs/painter.md lists the primitives a window must give the painter: the very ones of
// paint/primitives.h.
TEST(PainterGuide, ListsEveryPrimitiveOfTheCanvasAndNoOther) {
    const std::string header = readFile(FOREST_SOURCE_DIR "/paint/primitives.h");
    const std::string guide = readFile(FOREST_SOURCE_DIR "/docs/painter.md");
    ASSERT_FALSE(header.empty());
    ASSERT_FALSE(guide.empty());
    std::set<std::string> declared, listed;
    // Takes the name from a declaration such as "virtual Size size(". The return type must be a
    // single word, with or without a namespace; a const, reference or template return type would
    // not match. A virtual destructor is passed over because of its tilde.
    const std::regex virtualFunction(R"(virtual\s+[\w:]+\s+(\w+)\()");
    for (std::sregex_iterator it(header.begin(), header.end(), virtualFunction), end; it != end;
         ++it)
        declared.insert((*it)[1]);
    // A row counts only if its first cell is a single name in backticks, which leaves out the
    // table's heading and rule. The match stops at that cell's closing bar, so the newline that
    // the next row needs is still there.
    const std::regex row(R"(\n\| `(\w+)` \|)");
    for (std::sregex_iterator it(guide.begin(), guide.end(), row), end; it != end; ++it)
        listed.insert((*it)[1]);
    // Two empty sets would be equal, so this keeps the test from passing when the pattern no
    // longer finds the declarations.
    EXPECT_GT(declared.size(), 10U);
    EXPECT_EQ(listed, declared);
}

}  // namespace
}  // namespace forest::paint
