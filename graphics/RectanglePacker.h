#pragma once
// Places rectangles in a larger one as they come, none overlapping: each at
// the free place whose bottom edge is the highest (then the leftmost one),
// among the largest free rectangles left, so that the room below stays whole.
#include <vector>

namespace Tesmi {

class RectanglePacker {
public:
    RectanglePacker(int width, int height);

    // A free place of width x height, its top-left corner in (x, y) and
    // taken; false, with nothing changed, when no free place is that large.
    bool Place(int width, int height, int& x, int& y);

private:
    struct Area {
        int x, y, width, height;
        bool Contains(const Area& o) const {
            return o.x >= x && o.y >= y && o.x + o.width <= x + width && o.y + o.height <= y + height;
        }
        bool Overlaps(const Area& o) const {
            return o.x < x + width && x < o.x + o.width && o.y < y + height && y < o.y + o.height;
        }
    };

    // The free rectangles, each as large as it can be (they may overlap).
    std::vector<Area> mFree;
};

}  // namespace Tesmi
