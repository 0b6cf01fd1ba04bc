/*
 * Integer points, sizes and rectangles, with the small operations that mergeDamage is built on. A
 * rectangle runs from x up to but not including x + w, so two that only share an edge do not
 * intersect. Merging tests intersects() first and then replaces the pair by unite(), which may
 * cover ground neither had.
 */
#pragma once
#include <algorithm>
#include <vector>

namespace forest::paint {

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int w = 0, h = 0;
    bool operator==(const Size&) const = default;
};

// A rectangle in the pixels of whatever is painted on.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool operator==(const Rect&) const = default;
};

inline Rect intersection(const Rect& a, const Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

inline bool intersects(const Rect& a, const Rect& b) {
    return !a.empty() && !b.empty() && !intersection(a, b).empty();
}

// The arguments should not be empty, since even a zero-sized one stretches the result: {0, 0, 0,
// 0} with {10, 10, 5, 5} gives {0, 0, 15, 15}.
inline Rect unite(const Rect& a, const Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// A negative amount grows the rectangle; too large a one leaves it empty().
inline Rect inset(const Rect& r, int by) {
    return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by};
}

// Merges overlapping rectangles until none overlap; empty ones are dropped.
void mergeDamage(std::vector<Rect>& rects);

}  // namespace forest::paint
