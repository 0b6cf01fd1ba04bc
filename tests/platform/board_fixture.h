#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "board/random.h"
#include "embedded_pictures.h"
#include "machine/machine.h"
#include "platform/fonts.h"
#include "platform/painter.h"
#include "platform/pictures.h"

namespace forest::test {

// SDL_ttf for the whole test program; no video subsystem is needed to paint surfaces.
// It stays up to the end: the shared fonts close at exit, after any tear-down.
class TtfEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
};

// Decoded once per test program: decoding every picture takes a while.
const Pictures& shippedPictures();
// The fonts through the fontconfig file the game ships.
FontBook& shippedFonts();

// 0xBBGGRR of the pixel at (x, y) of a board surface.
Colour pixelAt(const SDL_Surface* s, int x, int y);
Colour pixelAt(const SDL_Surface* s, SDL_Point p);
bool sameColour(Colour a, Colour b, int tolerance = 0);

// The initial board painted into an offscreen surface of the client area's size.
class BoardTest : public ::testing::Test {
  protected:
    BoardTest();

    // Paints what changed; returns the repainted rectangles.
    std::vector<SDL_Rect> paint() { return painter.paint(form, buttons, surface.get()); }
    SDL_Rect rectOf(Ref r) const { return painter.rect(form, GameForm::slot(r)); }
    SurfacePtr snapshot() const;

    ScriptedRandom random;
    GameForm form;
    ButtonPanel buttons;
    Painter painter;
    SurfacePtr surface;
};

}  // namespace forest::test
