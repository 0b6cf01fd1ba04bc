/*
 * Converts between the painter's geometry and SDL's types, and works out the desktop's zoom from
 * text settings. The View methods hide base methods of the same name, so each calls its base by
 * qualified name and converts the result. desktopZoom tries GDK_SCALE, then the first Xft.dpi line
 * that parses, then settles for 1.
 */
#include "platform/view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace forest {

namespace {

std::optional<double> parseNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end == text.data()) return std::nullopt;
    return v;
}

}  // namespace

SDL_Rect View::rect(const SDL_Rect& board) const {
    return toSdl(paint::View::rect(fromSdl(board)));
}

SDL_Point View::boardPoint(int surfaceX, int surfaceY) const {
    const paint::Point p = paint::View::boardPoint(surfaceX, surfaceY);
    return {p.x, p.y};
}

SDL_Rect View::board() const {
    return toSdl(paint::View::board());
}

int desktopZoom(const char* gdkScale, std::string_view xResources) {
    if (gdkScale != nullptr) {
        const std::string_view s(gdkScale);
        int v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole string must parse, so "1.5" or "0" falls through to Xft.dpi.
        if (ec == std::errc() && end == s.data() + s.size() && v >= 1) return std::min(v, MaxZoom);
    }
    // One "name:\tvalue" resource a line.
    constexpr std::string_view Key = "Xft.dpi:";
    for (std::size_t at = 0; at < xResources.size();) {
        const std::size_t eol = std::min(xResources.find('\n', at), xResources.size());
        const std::string_view line = xResources.substr(at, eol - at);
        at = eol + 1;
        if (!line.starts_with(Key)) continue;
        if (const auto dpi = parseNumber(line.substr(Key.size()))) {
            // 144 dpi gives 1 and 192 gives 2; 72 would floor to 0 and is raised to 1.
            return std::clamp(static_cast<int>(std::floor(*dpi / 96.0)), 1, MaxZoom);
        }
    }
    return 1;
}

}  // namespace forest
