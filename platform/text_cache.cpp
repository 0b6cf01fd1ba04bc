/*
 * Renders captions through SDL_ttf into a map, beside a list of the same keys ordered by last use.
 * Both get() and halo() go through entry(), which moves a hit to the front of the list, or renders
 * a miss and evicts the back key when full. A halo is grown from the cached surface and stored
 * with it, so it goes when its caption does.
 */
#include "platform/text_cache.h"

#include <algorithm>
#include <functional>
#include <string>

namespace forest {

std::size_t TextCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>{}(k.caption);
    h ^= std::hash<const void*>{}(k.font) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::hash<Colour>{}(k.colour) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

const TextCache::Text& TextCache::get(TTF_Font* font, std::string_view caption, Colour colour) {
    return entry(font, caption, colour);
}

TextCache::Text& TextCache::entry(TTF_Font* font, std::string_view caption, Colour colour) {
    Key key{std::string(caption), font, colour};
    if (auto it = entries_.find(key); it != entries_.end()) {
        // splice relinks the node without copying it, so the iterator kept in the entry stays
        // valid.
        order_.splice(order_.begin(), order_, it->second.use);
        return it->second.text;
    }
    // A null font, an empty caption or a failed render is cached too, without a surface, and not
    // tried again while it stays.
    Text text;
    if (font != nullptr && !caption.empty()) {
        ++renders_;
        const SDL_Color c{colour::red(colour), colour::green(colour), colour::blue(colour), 255};
        text.surface.reset(TTF_RenderUTF8_Blended(font, key.caption.c_str(), c));
        text.baseline = TTF_FontAscent(font);
        int h = 0;
        TTF_SizeUTF8(font, key.caption.c_str(), &text.width, &h);
    }
    // References and halo pointers handed out earlier for the evicted caption die here, so callers
    // must not hold them across later lookups.
    if (entries_.size() >= capacity_ && !order_.empty()) {
        entries_.erase(order_.back());
        order_.pop_back();
    }
    order_.push_front(key);
    auto [it, inserted] = entries_.emplace(std::move(key), Entry{std::move(text), order_.begin()});
    return it->second.text;
}

namespace {

// Alpha of every pixel: the most of the ink within radius of it (a round brush).
SurfacePtr grow(const SDL_Surface* text, int radius, Colour c) {
    const int w = text->w + 2 * radius, h = text->h + 2 * radius;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    const Uint32 rgb =
        (Uint32{colour::red(c)} << 16) | (Uint32{colour::green(c)} << 8) | Uint32{colour::blue(c)};
    const auto alphaAt = [text](int x, int y) -> Uint32 {
        if (x < 0 || y < 0 || x >= text->w || y >= text->h) return 0;
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(text->pixels) +
                                                          y * text->pitch);
        return row[x] >> 24;
    };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
            Uint32 a = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    // The added radius rounds the brush out: at radius 1 the limit is 2 and
                    // diagonals count; at radius 2 it is 6 and the corners (8) do not.
                    if (dx * dx + dy * dy > radius * radius + radius) continue;
                    a = std::max(a, alphaAt(x - radius + dx, y - radius + dy));
                }
            }
            row[x] = (a << 24) | rgb;
        }
    }
    SDL_SetSurfaceBlendMode(out.get(), SDL_BLENDMODE_BLEND);
    return out;
}

}  // namespace

const SDL_Surface* TextCache::halo(TTF_Font* font, std::string_view caption, Colour colour,
                                   int radius, Colour haloColour) {
    Text& t = entry(font, caption, colour);
    if (!t.surface) return nullptr;
    // One halo is kept per caption: another radius or colour replaces it and frees the surface
    // returned before.
    if (!t.halo || t.haloRadius != radius || t.haloColour != haloColour) {
        t.halo = grow(t.surface.get(), radius, haloColour);
        t.haloRadius = radius;
        t.haloColour = haloColour;
    }
    return t.halo.get();
}

}  // namespace forest
