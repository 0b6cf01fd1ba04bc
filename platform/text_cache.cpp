#include "platform/text_cache.h"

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
    Key key{std::string(caption), font, colour};
    if (auto it = entries_.find(key); it != entries_.end()) {
        order_.splice(order_.begin(), order_, it->second.use);
        return it->second.text;
    }
    Text text;
    if (font != nullptr && !caption.empty()) {
        ++renders_;
        const SDL_Color c{colour::red(colour), colour::green(colour), colour::blue(colour), 255};
        text.surface.reset(TTF_RenderUTF8_Blended(font, key.caption.c_str(), c));
        text.baseline = TTF_FontAscent(font);
        int h = 0;
        TTF_SizeUTF8(font, key.caption.c_str(), &text.width, &h);
    }
    if (entries_.size() >= capacity_ && !order_.empty()) {
        entries_.erase(order_.back());
        order_.pop_back();
    }
    order_.push_front(key);
    auto [it, inserted] = entries_.emplace(std::move(key), Entry{std::move(text), order_.begin()});
    return it->second.text;
}

}  // namespace forest
