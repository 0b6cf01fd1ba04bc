#pragma once
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "board/element_table.h"
#include "paint/view.h"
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

using paint::emAscent;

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
