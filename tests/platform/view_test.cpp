// The board at other scales: zoomed by a whole factor, fitted to a screen, and the smooth
// scaling behind both.
#include "platform/view.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/window.h"
#include "tests/platform/board_fixture.h"

namespace forest::test {
namespace {

TEST(View, MapsBoardRectanglesAndPointsBothWays) {
    struct Case {
        View view;
        SDL_Rect board, surface;
    };
    const View fitted = fittedView(1920, 1080);  // 1080 / 688: 1.57, bars left and right
    const Case cases[] = {
        {zoomedView(1), {180, 236, 89, 93}, {180, 236, 89, 93}},
        {zoomedView(2), {180, 236, 89, 93}, {360, 472, 178, 186}},
        {zoomedView(3), {-4, 0, 10, 1}, {-12, 0, 30, 3}},
        {fitted, {0, 0, 709, 688}, {404, 0, 1112, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.scale);
        const SDL_Rect r = c.view.rect(c.board);
        EXPECT_TRUE(SDL_RectEquals(&r, &c.surface))
            << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
    // Every board pixel is found again under its own surface pixels, at any scale.
    for (const View& v : {zoomedView(2), fitted, fittedView(1024, 768)}) {
        SCOPED_TRACE(v.scale);
        for (int bx = 0; bx < ClientWidthPixels; ++bx) {
            const int from = v.x(bx), to = v.x(bx + 1);
            for (int sx = from; sx < to; ++sx) ASSERT_EQ(v.boardPoint(sx, v.y(5)).x, bx);
        }
    }
    // Outside the fitted board no board point is hit.
    EXPECT_LT(fitted.boardPoint(10, 500).x, 0);
}

TEST(View, DesktopZoomComesFromGdkScaleElseXftDpi) {
    struct Case {
        const char* gdk;
        std::string resources;
        int zoom;
    };
    const Case cases[] = {
        {"2", "Xft.dpi:\t96\n", 2},
        {"3", "", 3},
        {"9", "", MaxZoom},
        {"0", "Xft.dpi:\t192\n", 2},  // not a scale: the dpi decides
        {"1.5", "", 1},
        {nullptr, "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2},
        {nullptr, "Xft.dpi:\t144\n", 1},  // rounded down
        {nullptr, "Xft.dpi: 288", 3},
        {nullptr, "Xft.dpi:\tsharp\n", 1},
        {nullptr, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gdk != nullptr ? c.gdk : "unset") + " / " + c.resources);
        EXPECT_EQ(desktopZoom(c.gdk, c.resources), c.zoom);
    }
}

TEST(View, TheZoomInUseIsTheLargestWhoseWindowFitsUpToTheAskedOne) {
    // Board 709 x 688, the counter 236 wide; the room is the usable screen less the frame.
    struct Case {
        int wanted, boardW, roomW, roomH, zoom;
    };
    const Case cases[] = {
        {2, 709 + 236, 1920 - 10, 1080 - 30, 1},  // the counter shown on a 1080-row screen
        {2, 709, 1920 - 10, 1080 - 30, 1},
        {4, 709, 2560 - 10, 1600 - 30, 2},
        {2, 709 + 236, 1890, 1376, 2},  // exactly the room
        {2, 709 + 236, 1889, 1376, 1},  // one column short
        {3, 709, 4000, 4000, 3},        // never more than asked
        {9, 709, 9000, 9000, MaxZoom},
        {2, 709, 500, 400, 1},  // nothing fits: the board at its own size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wanted) + " " + std::to_string(c.roomW) + "x" +
                     std::to_string(c.roomH));
        EXPECT_EQ(zoomThatFits(c.wanted, c.boardW, 688, c.roomW, c.roomH), c.zoom);
    }
}

SurfacePtr argb(int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
    return s;
}

Uint32 argbAt(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
}

TEST(ScaleSmooth, TransparentPixelsLendNoColourAndShrinkingAverages) {
    // Left half opaque red, right half transparent black: enlarged, the edge fades out in
    // alpha only, never towards black.
    SurfacePtr sprite = argb(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            static_cast<Uint32*>(sprite->pixels)[y * sprite->pitch / 4 + x] =
                x < 2 ? 0xFFFF0000U : 0x00000000U;
    const SurfacePtr big = scaleSmooth(sprite.get(), 16, 8);
    ASSERT_TRUE(big);
    int partial = 0;
    for (int x = 0; x < 16; ++x) {
        const Uint32 p = argbAt(big.get(), x, 4);
        const Uint32 a = p >> 24;
        if (a == 0) continue;
        EXPECT_EQ(p & 0xFFFFFFU, 0xFF0000U) << x;
        if (a < 255) ++partial;
    }
    EXPECT_GT(partial, 0);
    EXPECT_EQ(argbAt(big.get(), 0, 0), 0xFFFF0000U);
    EXPECT_EQ(argbAt(big.get(), 15, 7) >> 24, 0U);

    // A fine checkerboard shrunk by four is an even grey everywhere.
    SurfacePtr checker = argb(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            static_cast<Uint32*>(checker->pixels)[y * checker->pitch / 4 + x] =
                (x + y) % 2 == 0 ? 0xFFFFFFFFU : 0xFF000000U;
    const SurfacePtr small = scaleSmooth(checker.get(), 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_NEAR(static_cast<int>(argbAt(small.get(), x, y) & 0xFF), 128, 16)
                << x << "," << y;
}

// Mean difference per channel between the zoom-2 board shrunk by half and the 1× board.
double halvedDifference(const SDL_Surface* twice, const SDL_Surface* once, const SDL_Rect& r) {
    double sum = 0;
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            int mean[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const Colour c = pixelAt(twice, 2 * x + dx, 2 * y + dy);
                    for (int k = 0; k < 3; ++k) mean[k] += static_cast<int>((c >> (8 * k)) & 0xFF);
                }
            }
            const Colour c = pixelAt(once, x, y);
            for (int k = 0; k < 3; ++k) {
                sum += std::abs(mean[k] / 4.0 - static_cast<double>((c >> (8 * k)) & 0xFF));
            }
            n += 3;
        }
    }
    return sum / n;
}

// The board at zoom 2 beside the usual one (only the zoomed painter paints after set-up:
// painting takes the form's change marks).
class ZoomTest : public BoardTest {
  protected:
    ZoomTest() : twice(makeBoardSurface(2 * ClientWidthPixels, 2 * ClientHeightPixels)) {
        zoomed.setView(zoomedView(2));
        zoomed.paint(form, buttons, twice.get());
    }
    Painter zoomed{shippedPictures(), shippedFonts()};
    SurfacePtr twice;
};

TEST_F(ZoomTest, HalvedItLooksLikeTheBoardAtItsOwnSize) {
    // Enlarging smoothly and halving again softens a photograph a little by itself: that
    // much difference is the floor, measured on the 1× board enlarged the same way.
    const SurfacePtr blurred = scaleSmooth(surface.get(), twice->w, twice->h);
    // Over the whole board, and over the parts made mostly of text and lines.
    struct Part {
        const char* name;
        SDL_Rect r;
        double margin;
    };
    const Part parts[] = {
        {"board", {0, 0, ClientWidthPixels, ClientHeightPixels}, 1.5},
        {"reels", rectOf(Waku(0)), 4},
        {"panel", {377, 548, 332, 140}, 4},
        {"buttons", {652, 128, 45, 93}, 6},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(p.name);
        const double floor = halvedDifference(blurred.get(), surface.get(), p.r);
        EXPECT_LT(halvedDifference(twice.get(), surface.get(), p.r), floor + p.margin);
    }
}

TEST_F(ZoomTest, TextIsSetAtTheZoomedSizeNotEnlarged) {
    // Enlarged pixels would make every aligned 2 × 2 block one colour; type set at twice the
    // size has edges that fall inside blocks.
    const SDL_Rect reel = zoomed.rect(form, GameForm::slot(Waku(0)));
    int mixed = 0;
    for (int y = reel.y; y < reel.y + reel.h; y += 2) {
        for (int x = reel.x; x < reel.x + reel.w; x += 2) {
            const Colour c = pixelAt(twice.get(), x, y);
            if (pixelAt(twice.get(), x + 1, y) != c || pixelAt(twice.get(), x, y + 1) != c ||
                pixelAt(twice.get(), x + 1, y + 1) != c) {
                ++mixed;
            }
        }
    }
    EXPECT_GT(mixed, 200);
}

TEST_F(ZoomTest, AReelStepRepaintsOnlyTheThreeReelWindows) {
    for (int k = 0; k < 3; ++k) form.setCaption(Waku(k), "７");
    const auto damage = zoomed.paint(form, buttons, twice.get());
    ASSERT_EQ(damage.size(), 3U);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const SDL_Rect want =
            zoomedView(2).rect({(2700 + 1950 * k) / TwipsPerPixel, 3540 / TwipsPerPixel, 89, 93});
        EXPECT_TRUE(SDL_RectEquals(&damage[static_cast<std::size_t>(k)], &want));
    }
    EXPECT_TRUE(zoomed.paint(form, buttons, twice.get()).empty());
}

TEST_F(BoardTest, FittedToAScreenTheBoardIsCentredAndTheRestBlack) {
    SurfacePtr screen = makeBoardSurface(1024, 768);
    painter.setView(fittedView(1024, 768));
    painter.paint(form, buttons, screen.get());
    const SDL_Rect board = painter.view().board();  // 768 / 688 of the board, centred
    EXPECT_EQ(board.h, 768);
    EXPECT_EQ(board.x, (1024 - board.w) / 2);
    for (const SDL_Point p : {SDL_Point{0, 0}, SDL_Point{board.x - 1, 400},
                              SDL_Point{board.x + board.w, 10}, SDL_Point{1023, 767}}) {
        EXPECT_EQ(pixelAt(screen.get(), p), colour::Black) << p.x << "," << p.y;
    }
    // The left reel window: light yellow inside its black border, where the scale puts it.
    const SDL_Rect reel = painter.rect(form, GameForm::slot(Waku(0)));
    EXPECT_EQ(reel.x, painter.view().x(180));
    EXPECT_EQ(pixelAt(screen.get(), reel.x + 3, reel.y + 3), colour::LightYellow);
    EXPECT_EQ(pixelAt(screen.get(), reel.x, reel.y + 3), colour::Black);
    // Back to the board's own size, every pixel is as before.
    SurfacePtr again = makeBoardSurface(ClientWidthPixels, ClientHeightPixels);
    painter.setView(View{});
    painter.paint(form, buttons, again.get());
    int differ = 0;
    for (int y = 0; y < ClientHeightPixels; ++y)
        for (int x = 0; x < ClientWidthPixels; ++x)
            differ += pixelAt(again.get(), x, y) != pixelAt(surface.get(), x, y) ? 1 : 0;
    EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace forest::test
