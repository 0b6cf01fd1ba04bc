#pragma once
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "board/element_table.h"
#include "platform/sdl_types.h"

struct _FcConfig;

namespace forest {

// What fontconfig made of a requested face.
struct FaceMatch {
    std::string file;
    int index = 0;
    std::string family;
    // The request wants a weight or slant the matched face does not have: SDL_ttf fakes it.
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// A listed pixel height is the em: the fonts the table names have cells one em tall,
// ideographs filling 0.88 em above the baseline and 0.12 em below. Our substitutes carry
// 0.45 em more leading, so a caption's line box is the em box, not the font's own cell,
// and its baseline lies emAscent() below the line's top.
constexpr int emAscent(int pixels) {
    return (pixels * 88 + 50) / 100;
}

// The four faces of the board, resolved through fontconfig with the game's own rules.
class FontBook {
  public:
    // The system's fontconfig set-up plus the rules in configFile (an absolute path; an
    // unreadable one leaves fontconfig's defaults).
    explicit FontBook(const std::string& configFile);
    ~FontBook();
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;

    bool rulesLoaded() const { return rulesLoaded_; }
    FaceMatch resolve(std::string_view face, bool bold, bool italic) const;
    // The font at its pixel em, or at another em (a zoomed board), opened once; null if no
    // font could be opened.
    TTF_Font* font(const FontSpec& spec) { return font(spec, spec.pixels); }
    TTF_Font* font(const FontSpec& spec, int pixels);

  private:
    _FcConfig* config_;
    bool rulesLoaded_ = false;
    std::map<std::tuple<std::string, int, bool, bool>, FontPtr> open_;
};

// The shipped fontconfig file: beside the executable, in the installed data folder, or
// in the source tree the game was built from; empty if none is there.
std::string findFontConfig();

}  // namespace forest
