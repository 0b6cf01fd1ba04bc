/*
 * Finds a font file for each requested face through fontconfig and opens it with SDL_ttf. font()
 * first looks in its cache; on a miss resolve() names the file, the face's index in it and the
 * styles to fake, and the opened font is stored for the next call. Matching uses a configuration
 * owned by the FontBook, made of the system's set-up and the game's rules, so those must be loaded
 * before the first lookup.
 */
#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <vector>

#include "platform/data_dirs.h"

namespace forest {

namespace {

const FcChar8* fc(const char* s) {
    return reinterpret_cast<const FcChar8*>(s);
}

// The string belongs to the pattern, so it is copied here and outlives FcPatternDestroy. Only the
// first value is read, and a missing one gives an empty string.
std::string fcString(FcPattern* p, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(p, object, 0, &value) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(value);
}

// fontconfig leaves value alone when the property is missing, so the fallback survives.
int fcInt(FcPattern* p, const char* object, int fallback) {
    int value = fallback;
    FcPatternGetInteger(p, object, 0, &value);
    return value;
}

}  // namespace

FontBook::FontBook(const std::string& configFile) : config_(FcInitLoadConfigAndFonts()) {
    // Without a rules file, or when it fails to parse, rulesLoaded_ stays false and matching goes
    // on with the system's set-up.
    if (!configFile.empty() && std::filesystem::is_regular_file(configFile)) {
        rulesLoaded_ = FcConfigParseAndLoad(config_, fc(configFile.c_str()), FcTrue) == FcTrue;
    }
}

FontBook::~FontBook() {
    open_.clear();
    FcConfigDestroy(config_);
}

FaceMatch FontBook::resolve(std::string_view face, bool bold, bool italic) const {
    FaceMatch out;
    FcPattern* pattern = FcPatternCreate();
    // Added as a plain string: FcNameParse would read "-PRO" in "HG正楷書体-PRO" as a size.
    FcPatternAddString(pattern, FC_FAMILY, fc(std::string(face).c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // The board's fonts use the Japanese character set: a substitute must have its glyphs.
    FcPatternAddString(pattern, FC_LANG, fc("ja"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions beforehand, in this order: the rules edit the
    // request, then the defaults fill in what is still unset.
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // This returns the nearest font and not necessarily the face asked for, which is why the
    // family found is reported too.
    FcPattern* match = FcFontMatch(config_, pattern, &result);
    if (match != nullptr) {
        out.file = fcString(match, FC_FILE);
        out.index = fcInt(match, FC_INDEX, 0);
        out.family = fcString(match, FC_FAMILY);
        // fontconfig's own rules mark a face it would embolden or shear; without those
        // rules the face's weight and slant tell.
        FcBool embolden = FcFalse;
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
        FcMatrix* matrix = nullptr;
        const bool sheared =
            FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix->xy != 0;
        // Bold is faked only if asked for: a regular match (80) lies below demibold (180) and gets
        // it, while a demibold one is heavy enough as it is.
        out.syntheticBold =
            bold && (embolden || fcInt(match, FC_WEIGHT, FC_WEIGHT_REGULAR) < FC_WEIGHT_DEMIBOLD);
        // An oblique face already slants, so it is not sheared a second time.
        out.syntheticItalic =
            italic && (sheared || fcInt(match, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return out;
}

// The pointer belongs to the cache and is valid as long as the FontBook; callers must not close
// it. The key holds everything that shapes the font, so the same face at two zoom levels is opened
// twice.
TTF_Font* FontBook::font(const FontSpec& spec, int pixels) {
    auto key = std::make_tuple(std::string(spec.face), pixels, spec.bold, spec.italic);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second.get();
    const FaceMatch m = resolve(spec.face, spec.bold, spec.italic);
    // At 72 dpi SDL_ttf's point size is the pixel em.
    FontPtr f(m.file.empty() ? nullptr : TTF_OpenFontIndex(m.file.c_str(), pixels, m.index));
    if (f) {
        int style = TTF_STYLE_NORMAL;
        if (m.syntheticBold) style |= TTF_STYLE_BOLD;
        if (m.syntheticItalic) style |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(f.get(), style);
    }
    // Taken before the move, which leaves f null.
    TTF_Font* raw = f.get();
    // A failed open is stored as null too, so a missing font is not searched for again at each
    // call.
    open_.emplace(std::move(key), std::move(f));
    return raw;
}

std::string findFontConfig() {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    if (const fs::path bin = binaryDir(); !bin.empty()) candidates.push_back(bin / "fonts.conf");
    if (const fs::path installed = installedDataDir(); !installed.empty()) {
        candidates.push_back(installed / "fonts.conf");
    }
    candidates.emplace_back(FOREST_FONTS_CONF_SOURCE);
    for (const fs::path& p : candidates) {
        std::error_code ec;
        // A candidate may be relative, depending on the build, while FontBook is documented to
        // take an absolute path.
        if (fs::is_regular_file(p, ec)) return fs::absolute(p, ec).lexically_normal().string();
    }
    return {};
}

}  // namespace forest
