/*
 * Tests the pictures built into the program and the routines that decode, convert and scale them.
 * The embedded bytes are decoded to an SDL surface, whose size or alpha is then compared with what
 * the game's lists and the scaling formula demand. The icon decoder is first tried on a small ICO
 * file assembled in memory, so that its choice of image is checked against known colours, and then
 * on the shipped icon.
 */
#include <SDL2/SDL_image.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/board_fixture.h"

namespace forest::test {
namespace {

std::span<const unsigned char> shipped(std::string_view name) {
    for (const EmbeddedFile& f : embedded_pictures()) {
        if (f.name == name) return f.bytes;
    }
    return {};
}

// Works only on 32-bit surfaces with alpha in the top byte. The pitch is in bytes, so dividing by
// 4 turns the row offset into a pixel index: with a pitch of 248, pixel (3, 2) is at 496 / 4 + 3 =
// 127.
Uint8 alphaAt(const SDL_Surface* s, int x, int y) {
    return static_cast<Uint8>(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x] >> 24);
}

TEST(Pictures, EveryShippedPictureDecodesToItsListedSize) {
    for (const PictureFile& p : pictureFiles()) {
        SCOPED_TRACE(std::string(p.file));
        const SurfacePtr s = decodePicture(shipped(p.file));
        ASSERT_TRUE(s) << IMG_GetError();
        EXPECT_EQ(s->w, p.width);
        EXPECT_EQ(s->h, p.height);
        // Every background covers the client area at its designed size.
        if (p.file.starts_with("background")) {
            EXPECT_GE(s->w, ClientWidthPixels);
            EXPECT_GE(s->h, ClientHeightPixels);
        }
    }
}

TEST(Pictures, PaletteIndex255IsTransparentInEverySpriteAndNothingElseIs) {
    for (const PictureFile& p : pictureFiles()) {
        if (!p.file.ends_with(".gif")) continue;
        SCOPED_TRACE(std::string(p.file));
        const SurfacePtr indexed = decodePicture(shipped(p.file));
        ASSERT_TRUE(indexed);
        ASSERT_EQ(indexed->format->BitsPerPixel, 8);
        Uint32 key = 0;
        ASSERT_EQ(SDL_GetColorKey(indexed.get(), &key), 0);
        EXPECT_EQ(key, 255U);
        const SurfacePtr argb = spriteFromIndexed(indexed.get());
        int transparent = 0;
        for (int y = 0; y < indexed->h; ++y) {
            for (int x = 0; x < indexed->w; ++x) {
                const Uint8 index =
                    static_cast<const Uint8*>(indexed->pixels)[y * indexed->pitch + x];
                const Uint8 alpha = alphaAt(argb.get(), x, y);
                ASSERT_EQ(alpha, index == 255 ? 0 : 255) << x << "," << y;
                transparent += index == 255;
            }
        }
        // The loop would also pass on a sprite with no transparent pixel, or with no other kind,
        // so both are ruled out here.
        EXPECT_GT(transparent, 0);
        EXPECT_LT(transparent, indexed->w * indexed->h);
    }
}

TEST(Pictures, EnlargedSpriteKeepsItsTransparency) {
    // Gun(1): the 62 × 42 bird drawn 109 × 65.
    const SDL_Surface* bird = shippedPictures().sprite(PictureId::Bird);
    const SurfacePtr big = scaleNearest(bird, 109, 65);
    ASSERT_TRUE(big);
    int transparent = 0, opaque = 0;
    for (int y = 0; y < big->h; ++y) {
        for (int x = 0; x < big->w; ++x) {
            const Uint8 a = alphaAt(big.get(), x, y);
            // Any value in between would mean that neighbouring pixels were blended. The source
            // column is worked out in whole numbers: x = 0 gives 62 / 218 = 0 and x = 108 gives
            // 217 * 62 / 218 = 61, the bird's last column, so the reads stay inside it.
            ASSERT_TRUE(a == 0 || a == 255);
            // Nearest neighbour: each pixel is the source pixel under its centre.
            ASSERT_EQ(a, alphaAt(bird, (2 * x + 1) * bird->w / (2 * big->w),
                                 (2 * y + 1) * bird->h / (2 * big->h)));
            (a == 0 ? transparent : opaque) += 1;
        }
    }
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, 0);
}

// An ICO file of 32-bit bitmaps of the given sizes, each one colour but for a black bottom row.
std::vector<unsigned char> makeIco(const std::vector<std::pair<int, Uint32>>& entries) {
    std::vector<unsigned char> out;
    // Little-endian, as the ICO format requires. Both helpers write into bytes that exist already,
    // so the buffer must be resized first.
    auto put16 = [&](std::size_t at, unsigned v) {
        out[at] = static_cast<unsigned char>(v);
        out[at + 1] = static_cast<unsigned char>(v >> 8);
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    // The 6-byte header and the 16-byte directory entries come before any image; with three
    // entries the first image starts at byte 54.
    out.resize(6 + 16 * entries.size());
    put16(2, 1);
    put16(4, static_cast<unsigned>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto [size, argb] = entries[i];
        // The AND mask has one bit per pixel, with rows padded to 4 bytes: size 48 gives (79 / 32)
        // * 4 = 8 bytes a row, 384 in all.
        const std::size_t mask = static_cast<std::size_t>(((size + 31) / 32) * 4 * size);
        const std::size_t length = 40 + static_cast<std::size_t>(size * size * 4) + mask;
        const std::size_t e = 6 + 16 * i, at = out.size();
        out[e] = static_cast<unsigned char>(size);
        out[e + 1] = static_cast<unsigned char>(size);
        put16(e + 4, 1);
        put16(e + 6, 32);
        put32(e + 8, static_cast<std::uint32_t>(length));
        put32(e + 12, static_cast<std::uint32_t>(at));
        // The new bytes are zero, which leaves the AND mask behind the pixels clear.
        out.resize(at + length, 0);
        put32(at, 40);
        put32(at + 4, static_cast<std::uint32_t>(size));
        // Bitmaps inside an ICO give twice the height, counting colour rows and mask rows.
        put32(at + 8, static_cast<std::uint32_t>(2 * size));
        put16(at + 12, 1);
        put16(at + 14, 32);
        // Rows are stored bottom-up: the first stored row, the bottom one, is marked black.
        for (int p = 0; p < size * size; ++p) {
            put32(at + 40 + 4 * static_cast<std::size_t>(p), p < size ? 0xFF000000 : argb);
        }
    }
    return out;
}

TEST(Pictures, IconEntryIsPickedBySizeAndDepth) {
    // Partial alpha (the 48-pixel image) is kept, whatever the AND mask says.
    const std::vector<std::pair<int, Uint32>> entries{
        {16, 0xFF0000FF}, {32, 0xFF00FF00}, {48, 0x80FF0000}};
    const auto ico = makeIco(entries);
    for (const auto& [size, argb] : entries) {
        SCOPED_TRACE(size);
        const SurfacePtr s = decodeIconEntry(ico, size);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->w, size);
        const auto* pixels = static_cast<const Uint32*>(s->pixels);
        EXPECT_EQ(pixels[s->w + 1], argb);
        // Rows come out top-down, so the black row that was stored first must now be the last.
        EXPECT_EQ(pixels[(size - 1) * s->pitch / 4], 0xFF000000);
    }
    // A size the file lacks gives no surface, not the nearest image. The 30 bytes of the next
    // check hold the directory entry of the 16-pixel image whole but none of its data, which
    // starts at byte 54.
    EXPECT_FALSE(decodeIconEntry(ico, 24));
    EXPECT_FALSE(decodeIconEntry(std::span(ico).first(30), 16));
}

TEST(Pictures, TheShippedIconHasTheImagesTheWindowAndPointerUse) {
    EXPECT_EQ(shippedPictures().windowIcon()->w, 48);
    EXPECT_EQ(shippedPictures().pointerIcon()->w, 32);
    // The bird is drawn on a transparent ground.
    EXPECT_EQ(alphaAt(shippedPictures().pointerIcon(), 0, 0), 0);
}

TEST(Pictures, ThePointerAtAZoomIsTheIconsImageOfTheFittingSize) {
    std::span<const unsigned char> ico;
    for (const EmbeddedFile& f : embedded_pictures())
        if (f.name == IconFile) ico = f.bytes;
    // Compares only the w * 4 bytes of pixels in each row, because the pitches may differ and row
    // padding has no defined content. Both surfaces must be 32-bit and non-null.
    const auto same = [](const SDL_Surface* a, const SDL_Surface* b) {
        if (a->w != b->w || a->h != b->h) return false;
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                            static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                            static_cast<std::size_t>(a->w) * 4) != 0)
                return false;
        return true;
    };
    const Pictures& pictures = shippedPictures();
    // Sizes the icon has are taken as they are; others from the next larger one, shrunk.
    EXPECT_TRUE(same(pictures.pointerIcon(32).get(), pictures.pointerIcon()));
    EXPECT_TRUE(same(pictures.pointerIcon(48).get(), decodeIconEntry(ico, 48).get()));
    const SurfacePtr big = decodeIconEntry(ico, 256);
    ASSERT_TRUE(big);
    for (int size : {64, 96, 128}) {
        SCOPED_TRACE(size);
        const SurfacePtr p = pictures.pointerIcon(size);
        ASSERT_TRUE(p);
        EXPECT_TRUE(same(p.get(), scaleSmooth(big.get(), size, size).get()));
        EXPECT_EQ(alphaAt(p.get(), 0, 0), 0);
    }
}

}  // namespace
}  // namespace forest::test
