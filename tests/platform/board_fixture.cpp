/*
 * Gives tests that paint on SDL surfaces shared pictures and fonts, pixel readers and a board that
 * is already painted. Registering the environment during static initialisation lets SDL_ttf start
 * before the first test. The pictures and fonts are made on first use and then kept.
 */
#include "tests/platform/board_fixture.h"

#include <cstdlib>
#include <cstring>

namespace forest::test {

namespace {
[[maybe_unused]] auto* const ttf = ::testing::AddGlobalTestEnvironment(new TtfEnvironment);
}

const Pictures& shippedPictures() {
    static const Pictures pictures(embedded_pictures());
    return pictures;
}

FontBook& shippedFonts() {
    static FontBook fonts(FOREST_FONTS_CONF_SOURCE);
    return fonts;
}

Colour pixelAt(const SDL_Surface* s, int x, int y) {
    // Any depth: the board is 32-bit, the kept backgrounds 24-bit.
    const int bytes = s->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * bytes;
    Uint32 value = 0;
    // On a little-endian machine a 24-bit pixel fills the low three bytes; reading a whole Uint32
    // would take in its neighbour.
    std::memcpy(&value, p, static_cast<std::size_t>(bytes));
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    // Red is lowest: 0x12, 0x34, 0x56 give 0x563412.
    return Colour{r} | (Colour{g} << 8) | (Colour{b} << 16);
}

Colour pixelAt(const SDL_Surface* s, SDL_Point p) {
    return pixelAt(s, p.x, p.y);
}

bool sameColour(Colour a, Colour b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(d) > tolerance) return false;
    }
    return true;
}

BoardTest::BoardTest()
    : form(Machine(), Services{&random, nullptr, nullptr, nullptr}),
      painter(shippedPictures(), shippedFonts()),
      surface(makeBoardSurface(ClientWidthPixels, ClientHeightPixels)) {
    paint();
}

SurfacePtr BoardTest::snapshot() const {
    // A separate copy, which later paints leave alone.
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), BoardFormat, 0));
}

}  // namespace forest::test
