#pragma once
#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "board/colour.h"
#include "platform/sdl_types.h"

namespace forest {

// A caption rendered once per (text, font, colour). Counters keep producing new texts, so
// the least recently used ones are dropped beyond a fixed number of entries.
class TextCache {
  public:
    struct Text {
        SurfacePtr surface;  // ARGB, blended; null for an empty caption or a failed render
        int baseline = 0;    // rows from the surface's top to its baseline
        int width = 0;       // advance width of the caption
        SurfacePtr halo;     // made on first use, see halo()
        int haloRadius = 0;
        Colour haloColour = 0;
    };

    explicit TextCache(std::size_t capacity = 192) : capacity_(capacity) {}

    const Text& get(TTF_Font* font, std::string_view caption, Colour colour);
    // The caption's ink grown by radius pixels all round, in haloColour, to draw under the
    // caption at (x - radius, y - radius). Null where the caption has none.
    const SDL_Surface* halo(TTF_Font* font, std::string_view caption, Colour colour, int radius,
                            Colour haloColour);
    std::size_t size() const { return entries_.size(); }
    std::size_t renders() const { return renders_; }

  private:
    Text& entry(TTF_Font* font, std::string_view caption, Colour colour);

    struct Key {
        std::string caption;
        const TTF_Font* font;
        Colour colour;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    using Order = std::list<Key>;
    struct Entry {
        Text text;
        Order::iterator use;
    };

    std::size_t capacity_;
    std::size_t renders_ = 0;
    Order order_;  // most recent first
    std::unordered_map<Key, Entry, KeyHash> entries_;
};

}  // namespace forest
