#include <algorithm>
#include <cmath>
#include <string>

#include "platform/draw.h"
#include "tests/platform/board_fixture.h"

namespace forest::test {
namespace {

// Halves are rounded down; for the 93 × 85 lamp that is 46 right and 42 down from its corner, the
// exact middle pixel because both sides are odd.
SDL_Point centre(const SDL_Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// The rectangle is cut to the surface first, so one that hangs over an edge is counted in part and
// one wholly outside gives 0.
int countPixels(const SDL_Surface* s, const SDL_Rect& r, Colour c, int tolerance) {
    int n = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, s->h); ++y) {
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, s->w); ++x) {
            if (sameColour(pixelAt(s, x, y), c, tolerance)) ++n;
        }
    }
    return n;
}

// The right and bottom edges are exclusive: x = 10 and w = 5 hold the columns 10 to 14.
bool inside(const SDL_Rect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// Pixels of r (within the surface) where a and b differ.
int differences(const SDL_Surface* a, const SDL_Surface* b, const SDL_Rect& r) {
    int n = 0;
    // Only a's size limits the loops, so b has to be at least as large as a.
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, a->h); ++y) {
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, a->w); ++x) {
            if (pixelAt(a, x, y) != pixelAt(b, x, y)) ++n;
        }
    }
    return n;
}

// Pixels outside r where a and b differ.
int differencesOutside(const SDL_Surface* a, const SDL_Surface* b, const SDL_Rect& r) {
    int n = 0;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            if (!inside(r, x, y) && pixelAt(a, x, y) != pixelAt(b, x, y)) ++n;
        }
    }
    return n;
}

TEST_F(BoardTest, ReelWindowsAreLightYellowWithABorderAndAGreenSymbol) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const SDL_Rect r = rectOf(Waku(k));
        // Positions are in twips, 15 to a pixel, so the windows start at 180, 310 and 440.
        EXPECT_EQ(r.x, (2700 + 1950 * k) / 15);
        EXPECT_EQ(r.w, 89);
        EXPECT_EQ(pixelAt(surface.get(), r.x + 2, r.y + 2), colour::LightYellow);
        EXPECT_EQ(pixelAt(surface.get(), r.x, r.y + r.h / 2), colour::Black);
        EXPECT_EQ(pixelAt(surface.get(), r.x + r.w - 1, r.y + 2), colour::Black);
        EXPECT_GT(countPixels(surface.get(), r, colour::Green, 8), 300);
    }
}

TEST_F(BoardTest, LampIsDarkGreenWithANavyRimAndTheSilverLetterOnIt) {
    const SDL_Rect lamp = rectOf(P1);  // 93 × 85: the circle is 85 across, centred
    const SDL_Point c = centre(lamp);
    // The circle fills the height, so its top touches the rectangle at the middle column; rows 0
    // and 1 are rim and row 3 is already fill.
    EXPECT_EQ(pixelAt(surface.get(), c.x, lamp.y), colour::Navy);
    EXPECT_EQ(pixelAt(surface.get(), c.x, lamp.y + 1), colour::Navy);
    EXPECT_EQ(pixelAt(surface.get(), c.x, lamp.y + 3), colour::DarkGreen);
    // 38 left of the centre is still inside the rim, as the radius is 42.5, and far enough out to
    // miss the letter.
    EXPECT_EQ(pixelAt(surface.get(), c.x - 38, c.y), colour::DarkGreen);
    // Left and right of the circle, inside the rectangle, the background shows.
    EXPECT_NE(pixelAt(surface.get(), lamp.x + 1, lamp.y + 2), colour::DarkGreen);
    // The letter is drawn over the lamp, not under it.
    const int silver = countPixels(surface.get(), lamp, colour::Silver, 8);
    EXPECT_GT(silver, 200);
    form.setFillColor(P1, colour::Yellow);
    paint();
    // An equal count shows the letter was drawn again over the new fill; the yellow pixel below
    // shows the lamp really was repainted.
    EXPECT_EQ(countPixels(surface.get(), lamp, colour::Silver, 8), silver);
    EXPECT_EQ(pixelAt(surface.get(), c.x - 38, c.y), colour::Yellow);
}

TEST_F(BoardTest, CaptionsOfTheStatisticsPanelAreDrawnInTheirColours) {
    for (int i : {0, 1, 9, 10, 19, 20, 21}) {
        SCOPED_TRACE(i);
        EXPECT_GT(countPixels(surface.get(), rectOf(Date1(i)), colour::Blue, 40), 4);
    }
    EXPECT_GT(countPixels(surface.get(), rectOf(Date1(22)), colour::Purple, 40), 4);
    EXPECT_GT(countPixels(surface.get(), rectOf(Date1(23)), colour::Purple, 40), 4);
}

TEST_F(BoardTest, HiddenElementsLeaveTheBackgroundAsItIs) {
    const SDL_Surface* bg = shippedPictures().background(0);
    std::vector<SDL_Rect> shown;
    for (int s = 0; s < ElementCount; ++s) {
        const ElementSpec& e = ElementTable[static_cast<std::size_t>(s)];
        // Buttons count as shown whatever the table's visible flag says, registers never do, and
        // the rest go by the flag.
        if (e.kind == Kind::Button || (e.kind != Kind::Register && e.visible)) {
            shown.push_back(painter.rect(form, s));
        }
    }
    for (Ref hidden : {Kaku, Mainasu(0), Mainasu(1), Mainasu(2), Mainasu(3), Mainasu(4), Act(0),
                       Act(1), Act(2), Act(3), Image1(0), Image1(5), Image1(9)}) {
        SCOPED_TRACE(std::string(groupName(hidden.group)) + std::to_string(hidden.index));
        const SDL_Rect r = rectOf(hidden);
        int checked = 0, changed = 0;
        for (int y = r.y; y < std::min(r.y + r.h, ClientHeightPixels); ++y) {
            for (int x = r.x; x < std::min(r.x + r.w, ClientWidthPixels); ++x) {
                // A shown element may cover part of a hidden one's rectangle, and its pixels
                // rightly differ from the background.
                if (std::any_of(shown.begin(), shown.end(),
                                [&](const SDL_Rect& o) { return inside(o, x, y); })) {
                    continue;
                }
                ++checked;
                if (pixelAt(surface.get(), x, y) != pixelAt(bg, x, y)) ++changed;
            }
        }
        // Without this, a rectangle wholly covered or off the window would pass with nothing
        // compared.
        EXPECT_GT(checked, 0);
        EXPECT_EQ(changed, 0);
    }
}

TEST_F(BoardTest, GroupSpriteOverAReelWindowShowsTheReelThroughItsTransparentPixels) {
    const SurfacePtr before = snapshot();
    form.setLeft(Gun(0), 2700);  // the fish over the left reel window
    paint();
    const SDL_Rect fish = rectOf(Gun(0));
    const SDL_Rect reel = rectOf(Waku(0));
    const SurfacePtr scaled =
        scaleNearest(shippedPictures().sprite(PictureId::FishLeft), fish.w, fish.h);
    int opaque = 0, seeThrough = 0;
    for (int y = std::max(fish.y, reel.y); y < std::min(fish.y + fish.h, reel.y + reel.h); ++y) {
        for (int x = std::max(fish.x, reel.x); x < std::min(fish.x + fish.w, reel.x + reel.w);
             ++x) {
            // pitch is in bytes and a pixel takes four, so pitch / 4 is the row length in pixels;
            // subtracting the fish's corner turns board coordinates into sprite ones.
            const Uint32 argb = static_cast<const Uint32*>(
                scaled->pixels)[(y - fish.y) * scaled->pitch / 4 + (x - fish.x)];
            // ARGB has red in bits 16 to 23, Colour has it in the lowest byte, so red and blue
            // change places: 0xFF102030 becomes 0x302010.
            const Colour sprite = ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
            // Alpha is all or nothing here: any value above 0 has to show the sprite's own colour,
            // unblended.
            if ((argb >> 24) == 0) {
                ++seeThrough;
                EXPECT_EQ(pixelAt(surface.get(), x, y), pixelAt(before.get(), x, y));
            } else {
                ++opaque;
                EXPECT_EQ(pixelAt(surface.get(), x, y), sprite);
            }
        }
    }
    EXPECT_GT(opaque, 100);
    EXPECT_GT(seeThrough, 100);
}

TEST_F(BoardTest, ButtonsStayInFrontOfASpritePassingThem) {
    const SurfacePtr before = snapshot();
    form.setLeft(Gun(1), 9600);  // the bird across Start and End
    paint();
    const SDL_Rect bird = rectOf(Gun(1));
    // If the two did not overlap, the checks below would prove nothing about the drawing order.
    ASSERT_TRUE(draw::intersects(bird, ButtonPanel::rect(Group::Start)));
    EXPECT_GT(differences(surface.get(), before.get(), bird), 100);
    for (Group g : {Group::Start, Group::End}) {
        EXPECT_EQ(differences(surface.get(), before.get(), ButtonPanel::rect(g)), 0);
    }
}

TEST_F(BoardTest, ALabelIsClippedToItsRectangle) {
    const SurfacePtr before = snapshot();
    const SDL_Rect counter = rectOf(Date1(10));  // 47 × 19
    form.setCaption(Date1(10), "8888888888888888");
    painter.invalidateAll();  // a repaint of everything, not just the label's rectangle
    paint();
    // With everything repainted, the limits of the damaged area cannot hide text that spills out
    // of the label.
    EXPECT_EQ(differencesOutside(surface.get(), before.get(), counter), 0);
    // The text runs over both edges, so ink reaches the first and last columns.
    const SDL_Rect left{counter.x, counter.y, 2, counter.h};
    const SDL_Rect right{counter.x + counter.w - 2, counter.y, 2, counter.h};
    EXPECT_GT(countPixels(surface.get(), left, colour::Blue, 100), 0);
    EXPECT_GT(countPixels(surface.get(), right, colour::Blue, 100), 0);
}

TEST_F(BoardTest, ACaptionChangeRepaintsOnlyItsLabel) {
    const SurfacePtr before = snapshot();
    form.setCaption(Date1(10), "12");
    const auto damage = paint();
    const SDL_Rect counter = rectOf(Date1(10));
    ASSERT_EQ(damage.size(), 1U);
    EXPECT_TRUE(SDL_RectEquals(&damage[0], &counter));
    EXPECT_EQ(differencesOutside(surface.get(), before.get(), damage[0]), 0);
    EXPECT_GT(differences(surface.get(), before.get(), damage[0]), 0);

    // Nothing changed, nothing drawn; a register or a hidden label changes nothing drawn.
    EXPECT_TRUE(paint().empty());
    form.setText(Ind(1), "7");
    form.setCaption(Mainasu(0), "-ion");
    EXPECT_TRUE(paint().empty());
}

TEST_F(BoardTest, AMovedSpriteDamagesWhereItWasAndWhereItIs) {
    form.setLeft(Gun(3), 1500);
    // Brings the sprite to x = 100 and uses up that change, so the next paint reports only the
    // move to 400.
    paint();
    const SDL_Rect was = rectOf(Gun(3));
    form.setLeft(Gun(3), 6000);
    const auto damage = paint();
    const SDL_Rect now = rectOf(Gun(3));
    ASSERT_EQ(damage.size(), 2U);
    EXPECT_TRUE(SDL_RectEquals(&damage[0], &was) || SDL_RectEquals(&damage[1], &was));
    EXPECT_TRUE(SDL_RectEquals(&damage[0], &now) || SDL_RectEquals(&damage[1], &now));
    // Back at its rest place outside the window: only where it was is repainted.
    form.setLeft(Gun(3), 13950);
    const auto out = paint();
    ASSERT_EQ(out.size(), 1U);
    // now was read before this move, so it is the place being left; at 13950 / 15 = 930 the sprite
    // is beyond the 709 columns of the board and adds no rectangle.
    EXPECT_TRUE(SDL_RectEquals(&out[0], &now));
}

TEST_F(BoardTest, ABackgroundChangeRepaintsTheWholeBoardFromTheKeptPicture) {
    form.setBackground(0);  // the picture already shown: nothing to draw
    EXPECT_TRUE(paint().empty());
    form.setBackground(6);
    const auto damage = paint();
    ASSERT_EQ(damage.size(), 1U);
    EXPECT_EQ(damage[0].w, ClientWidthPixels);
    EXPECT_EQ(damage[0].h, ClientHeightPixels);
    const SDL_Surface* bg = shippedPictures().background(6);
    EXPECT_EQ(pixelAt(surface.get(), 5, 400), pixelAt(bg, 5, 400));
    EXPECT_EQ(pixelAt(surface.get(), 700, 680), pixelAt(bg, 700, 680));
}

TEST_F(BoardTest, AWiderWindowShowsTheCoverLabelInTheFaceColour) {
    SurfacePtr wide = makeBoardSurface(1300, 700);
    painter.paint(form, buttons, wide.get());
    const SDL_Rect cover = rectOf(Label1);
    const SDL_Rect fish = rectOf(Gun(0));
    EXPECT_EQ(pixelAt(wide.get(), cover.x + 50, cover.y + 50), colour::Face);
    // Only the fish's leftmost 2 columns peek out from under the cover.
    EXPECT_EQ(cover.x - fish.x, 2);
    // Beyond the background picture (989 wide) the face colour shows too.
    EXPECT_EQ(pixelAt(wide.get(), 1250, 20), colour::Face);
}

TEST_F(BoardTest, ButtonsShowFocusPressAndDisabledState) {
    const SDL_Rect start = ButtonPanel::rect(Group::Start);
    const SurfacePtr focused = snapshot();
    EXPECT_EQ(pixelAt(focused.get(), start.x, start.y), colour::Black);  // the focus frame

    form.setEnabled(StartButton, false);
    buttons.follow(form);
    const auto damage = paint();
    // Start greyed, End takes the focus: both repainted with their focus rings, nothing else.
    const SDL_Rect end = ButtonPanel::rect(Group::End);
    const int ring = paint::BoardPainter::FocusRing;
    const SDL_Rect both{start.x - ring, start.y - ring, start.w + 2 * ring,
                        end.y + end.h - start.y + 2 * ring};
    for (const SDL_Rect& d : damage) {
        SDL_Rect in{};
        EXPECT_TRUE(SDL_IntersectRect(&d, &both, &in) && SDL_RectEquals(&in, &d));
    }
    const auto damaged = [&](int x, int y) {
        return std::any_of(damage.begin(), damage.end(),
                           [&](const SDL_Rect& d) { return inside(d, x, y); });
    };
    for (const SDL_Rect& b : {start, end}) {
        for (int y = b.y - ring; y < b.y + b.h + ring; ++y)
            for (int x = b.x - ring; x < b.x + b.w + ring; ++x)
                ASSERT_TRUE(damaged(x, y)) << x << "," << y;
    }
    EXPECT_NE(pixelAt(surface.get(), start.x, start.y), colour::Black);
    EXPECT_EQ(countPixels(surface.get(), start, colour::ButtonText, 0), 0);
    EXPECT_EQ(pixelAt(surface.get(), end.x, end.y), colour::Black);
}

// The relative luminance of a colour (0xBBGGRR) and the contrast ratio of two, as the web's
// accessibility guidelines reckon them.
double luminance(Colour c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour::red(c)) + 0.7152 * channel(colour::green(c)) +
           0.0722 * channel(colour::blue(c));
}

double contrast(Colour a, Colour b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The keyboard focus must be plain on every button whatever photograph is behind it: a ring
// of two bands two pixels wide each, dark outside and light inside, all round the button on
// every scenery. Two colours 9:1 or more apart guarantee that one of them stands 3:1 from any
// pixel beside them; here each pixel of the photograph along the ring is measured against
// them, and the light band against the button's face. Moved on, the ring leaves the board as
// it was.
TEST_F(BoardTest, TheFocusRingStandsOutOnEveryButtonAndEveryScenery) {
    using paint::BoardPainter;
    const int band = BoardPainter::FocusRing / 2;
    ASSERT_GE(band, 2);
    ASSERT_GE(contrast(BoardPainter::FocusRingLight, BoardPainter::FocusRingDark), 9.0);
    for (int k = 0; k < 10; ++k) {
        form.setBackground(k);
        for (Group g : ButtonPanel::Order) {
            SCOPED_TRACE(testing::Message() << "background " << k << ", " << groupName(g));
            buttons.focusOn(form, g);
            buttons.showFocus(false);
            paint();
            const SurfacePtr plain = snapshot();
            buttons.showFocus(true);
            paint();
            const SDL_Rect r = ButtonPanel::rect(g);
            const Colour face = form.backColor({g, 0});
            EXPECT_GE(contrast(BoardPainter::FocusRingLight, face), 3.0);
            EXPECT_GE(contrast(colour::ButtonFrame, face), 3.0);
            // From the photograph just outside the ring in to the button's edge, at (x, y)
            // going (dx, dy): the dark band, the light band, the button's dark frame.
            int weak = 0;
            const auto across = [&](int x, int y, int dx, int dy) {
                const Colour photo = pixelAt(plain.get(), x, y);
                const double best = std::max(contrast(photo, BoardPainter::FocusRingDark),
                                             contrast(photo, BoardPainter::FocusRingLight));
                if (best < 3) ++weak;
                for (int i = 1; i <= 2 * band + 1; ++i) {
                    const Colour want = i <= band       ? BoardPainter::FocusRingDark
                                        : i <= 2 * band ? BoardPainter::FocusRingLight
                                                        : colour::ButtonFrame;
                    if (pixelAt(surface.get(), x + dx * i, y + dy * i) != want) ++weak;
                }
            };
            const int out = 2 * band + 1;
            for (int x = r.x; x < r.x + r.w; ++x) {
                across(x, r.y - out, 0, 1);
                across(x, r.y + r.h - 1 + out, 0, -1);
            }
            for (int y = r.y; y < r.y + r.h; ++y) {
                across(r.x - out, y, 1, 0);
                across(r.x + r.w - 1 + out, y, -1, 0);
            }
            EXPECT_EQ(weak, 0);

            buttons.showFocus(false);
            paint();
            EXPECT_EQ(differences(plain.get(), surface.get(),
                                  {r.x - out, r.y - out, r.w + 2 * out, r.h + 2 * out}),
                      0);
        }
    }
}

}  // namespace
}  // namespace forest::test
