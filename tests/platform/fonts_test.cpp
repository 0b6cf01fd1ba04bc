/*
 * Checks the way from a face name to drawn text: the shipped rules pick the substitute, the chosen
 * font has the glyphs, the reel symbols fit their window, and some font is found even when the
 * mapped one is not installed. FontBook resolves a face and opens its font; TextCache renders
 * captions with that font and keeps them. Most tests share the fixture's fonts, but the fallback
 * test builds its own books because it needs different rules.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/platform/board_fixture.h"

namespace forest::test {
namespace {

// Code points of a UTF-8 text.
std::vector<Uint32> codePoints(std::string_view s) {
    std::vector<Uint32> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length. The text must be valid UTF-8, since neither the
        // continuation bytes nor the end of the text is checked.
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask drops the length bits and each further byte adds six. For "森" (E6 A3 AE), n is
        // 3 and the mask 0x0F, so c goes from 6 to 0x1A3 to 0x68EE.
        Uint32 c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

struct FaceCase {
    std::string_view face;
    bool bold;
    std::string_view family;
    bool syntheticBold;
};

TEST(Fonts, EachFaceNameMapsToItsSubstituteInBothSpellings) {
    // Fontconfig finds some font even without the rules, so a failure to load them is caught here
    // first.
    ASSERT_TRUE(shippedFonts().rulesLoaded());
    const FaceCase cases[] = {
        {"HG正楷書体-PRO", true, "Klee One", false},  // SemiBold is a real bold
        {"HG正楷書体－ＰＲＯ", false, "Klee One", false},
        {"HG創英角ｺﾞｼｯｸUB", false, "Noto Sans CJK JP", false},
        {"HG創英角ゴシックUB", false, "Noto Sans CJK JP", false},
        {"HG創英角ﾎﾟｯﾌﾟ体", false, "RocknRoll One", false},
        {"HG創英角ポップ体", false, "RocknRoll One", false},
        {"ＭＳ Ｐゴシック", false, "IPAPGothic", false},
        {"ＭＳ Ｐゴシック", true, "IPAPGothic", true},  // no bold face: made bold
        {"MS PGothic", false, "IPAPGothic", false},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(std::string(c.face));
        const FaceMatch m = shippedFonts().resolve(c.face, c.bold, false);
        EXPECT_EQ(m.family, c.family);
        EXPECT_EQ(m.syntheticBold, c.syntheticBold);
    }
    // The family name does not tell the weight, so the file name has to show that the bold face
    // was chosen, even though bold was not asked for.
    EXPECT_NE(shippedFonts().resolve("HG創英角ｺﾞｼｯｸUB", false, false).file.find("Bold"),
              std::string::npos);
}

// Every character a label or button can show, including the strip symbols that the reel
// windows show in their own font and the digits and minus sign of the counters.
TEST(Fonts, EveryFontHoldsEveryGlyphItDraws) {
    // Grouped by face, size and style, so each font is looked up once for all its characters.
    std::map<std::tuple<std::string_view, int, bool, bool>, std::set<Uint32>> needed;
    auto need = [&](const FontSpec& f, std::string_view text) {
        for (Uint32 c : codePoints(text)) needed[{f.face, f.pixels, f.bold, f.italic}].insert(c);
    };
    const FontSpec reel = GameForm::spec(Waku(0)).font;
    const FontSpec counter = GameForm::spec(Date1(10)).font;
    for (const ElementSpec& e : ElementTable) {
        if (e.kind == Kind::Label || e.kind == Kind::Button) need(e.font, e.caption);
        // The reels show these symbols in their own font, so that font needs them as well as the
        // one listed for the strip.
        if (e.group == Group::Youso) need(reel, e.caption);
    }
    need(counter, "-0123456789");
    for (const auto& [key, chars] : needed) {
        const auto& [face, pixels, bold, italic] = key;
        TTF_Font* f = shippedFonts().font(FontSpec{face, 0, pixels, bold, italic});
        ASSERT_NE(f, nullptr) << face;
        for (Uint32 c : chars) {
            if (c == ' ' || c == 0x3000) continue;  // blanks have no outline to check
            EXPECT_TRUE(TTF_GlyphIsProvided32(f, c)) << face << " lacks U+" << std::hex << c;
        }
    }
}

// The listed pixel height is the em and the caption's top is the em box's top: every
// symbol of the strip must then fit the 89 × 93 reel window.
TEST(Fonts, EveryReelSymbolFitsTheReelWindow) {
    const FontSpec spec = GameForm::spec(Waku(0)).font;
    TTF_Font* f = shippedFonts().font(spec);
    ASSERT_NE(f, nullptr);
    TextCache texts;
    for (int i = 0; i < 14; ++i) {
        const std::string symbol(GameForm::spec(Youso(i)).caption);
        SCOPED_TRACE(symbol);
        const TextCache::Text& t = texts.get(f, symbol, colour::Green);
        ASSERT_TRUE(t.surface);
        // Centres the text and puts its baseline at the em's ascent. A text 80 wide gets x0 = 4
        // and covers x 4 to 83 of the 89.
        const int x0 = (89 - t.width) / 2, y0 = emAscent(spec.pixels) - t.baseline;
        for (int y = 0; y < t.surface->h; ++y) {
            for (int x = 0; x < t.surface->w; ++x) {
                const Uint32 p =
                    static_cast<const Uint32*>(t.surface->pixels)[y * t.surface->pitch / 4 + x];
                // Alpha is the top byte; fainter than a quarter does not count as ink.
                if ((p >> 24) < 64) continue;
                EXPECT_TRUE(x0 + x >= 0 && x0 + x < 89 && y0 + y >= 0 && y0 + y < 93)
                    << "ink at " << x0 + x << "," << y0 + y;
            }
        }
    }
}

TEST(Fonts, WithoutTheMappedFontsFontconfigStillFindsOneThatDraws) {
    const auto conf = std::filesystem::temp_directory_path() / "forest-no-such-fonts.conf";
    {
        // The inner scope closes the stream, so the rules are on disk before a FontBook reads
        // them.
        std::ofstream out(conf);
        out << R"(<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><alias binding="same"><family>HG正楷書体-PRO</family>
<prefer><family>No Such Font Anywhere</family></prefer></alias></fontconfig>)";
    }
    for (const std::string& file : {conf.string(), std::string()}) {
        FontBook fonts(file);
        EXPECT_EQ(fonts.rulesLoaded(), !file.empty());
        TTF_Font* f = fonts.font(GameForm::spec(Waku(0)).font);
        ASSERT_NE(f, nullptr);
        TextCache texts;
        const TextCache::Text& t = texts.get(f, "森", colour::Green);
        ASSERT_TRUE(t.surface);
        EXPECT_GT(t.width, 0);
    }
    std::filesystem::remove(conf);
}

TEST(Fonts, TextIsRenderedOncePerCaptionFontAndColour) {
    TTF_Font* f = shippedFonts().font(GameForm::spec(Date1(10)).font);
    // Room for three texts, so the fourth distinct one pushes out the least recently used.
    TextCache texts(3);
    texts.get(f, "1", colour::Blue);
    texts.get(f, "1", colour::Blue);
    EXPECT_EQ(texts.renders(), 1U);
    texts.get(f, "1", colour::Purple);
    texts.get(f, "2", colour::Blue);
    EXPECT_EQ(texts.renders(), 3U);
    texts.get(f, "1", colour::Blue);  // most recent now; "1" purple is the oldest
    texts.get(f, "3", colour::Blue);  // drops "1" purple
    EXPECT_EQ(texts.size(), 3U);
    // Still kept, so the count stays at 4, the fourth being "3". Had the earlier hit not renewed
    // it, this text would have been dropped instead of the purple one.
    texts.get(f, "1", colour::Blue);
    EXPECT_EQ(texts.renders(), 4U);
    texts.get(f, "1", colour::Purple);
    EXPECT_EQ(texts.renders(), 5U);
}

}  // namespace
}  // namespace forest::test
