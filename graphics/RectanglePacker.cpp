#include "graphics/RectanglePacker.h"

#include <algorithm>

namespace Tesmi {

RectanglePacker::RectanglePacker(int width, int height) {
    if (width > 0 && height > 0) mFree.push_back({0, 0, width, height});
}

bool RectanglePacker::Place(int width, int height, int& x, int& y) {
    if (width <= 0 || height <= 0) return false;
    const Area* best = nullptr;
    for (const Area& free : mFree) {
        if (width > free.width || height > free.height) continue;
        if (best == nullptr || free.y < best->y || (free.y == best->y && free.x < best->x))
            best = &free;
    }
    if (best == nullptr) return false;
    const Area taken{best->x, best->y, width, height};
    // Every free rectangle the place overlaps gives up to four: the parts
    // left of, right of, above and below the place, each reaching as far
    // as the rectangle did.
    std::vector<Area> kept, made;
    for (const Area& free : mFree) {
        if (!free.Overlaps(taken)) {
            kept.push_back(free);
            continue;
        }
        if (taken.x > free.x) made.push_back({free.x, free.y, taken.x - free.x, free.height});
        if (taken.x + taken.width < free.x + free.width)
            made.push_back({taken.x + taken.width, free.y, free.x + free.width - taken.x - taken.width, free.height});
        if (taken.y > free.y) made.push_back({free.x, free.y, free.width, taken.y - free.y});
        if (taken.y + taken.height < free.y + free.height)
            made.push_back(
                {free.x, taken.y + taken.height, free.width, free.y + free.height - taken.y - taken.height});
    }
    // A new rectangle inside another free one is no place of its own; the
    // kept ones lie outside the place, so none of them is inside a new one.
    std::vector<Area> fresh;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const auto inside = [&](const Area& other) { return other.Contains(made[i]); };
        bool covered = std::any_of(kept.begin(), kept.end(), inside);
        for (std::size_t j = 0; j < made.size() && !covered; ++j)
            covered = j != i && made[j].Contains(made[i]) &&
                      (!made[i].Contains(made[j]) || j < i);  // of two equal ones, the first stays
        if (!covered) fresh.push_back(made[i]);
    }
    kept.insert(kept.end(), fresh.begin(), fresh.end());
    mFree.swap(kept);
    x = taken.x;
    y = taken.y;
    return true;
}

}  // namespace Tesmi
