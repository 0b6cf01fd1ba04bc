#include "paint/geometry.h"

namespace forest::paint {

void mergeDamage(std::vector<Rect>& rects) {
    std::vector<Rect> out;
    for (Rect r : rects) {
        if (r.empty()) continue;
        // Grow r by every rectangle it overlaps until it overlaps none of those left.
        for (bool grew = true; grew;) {
            grew = false;
            for (auto it = out.begin(); it != out.end(); ++it) {
                if (intersects(r, *it)) {
                    r = unite(r, *it);
                    out.erase(it);
                    grew = true;
                    break;
                }
            }
        }
        out.push_back(r);
    }
    rects = std::move(out);
}

}  // namespace forest::paint
