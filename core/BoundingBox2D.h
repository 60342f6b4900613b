#pragma once
// An axis-aligned box grown point by point.
#include <algorithm>
#include <cmath>

namespace Tesmi {

struct BoundingBox2D {
    float mMinX = 0, mMinY = 0, mMaxX = 0, mMaxY = 0;
    bool mEmpty = true;

    // The first point sets both corners; later points widen them.
    void AddPoint(float x, float y) {
        if (mEmpty) {
            mMinX = mMaxX = x;
            mMinY = mMaxY = y;
            mEmpty = false;
            return;
        }
        mMinX = std::min(mMinX, x);
        mMaxX = std::max(mMaxX, x);
        mMinY = std::min(mMinY, y);
        mMaxY = std::max(mMaxY, y);
    }

    // Left and top edges inside, right and bottom edges outside.
    bool Contains(float x, float y) const {
        return mMinX <= x && x < mMaxX && mMinY <= y && y < mMaxY;
    }

    // Centres closer than the half sizes added, in both axes.
    bool Overlaps(const BoundingBox2D& o) const {
        return std::fabs((mMinX + mMaxX) - (o.mMinX + o.mMaxX)) <
                   (mMaxX - mMinX) + (o.mMaxX - o.mMinX) &&
               std::fabs((mMinY + mMaxY) - (o.mMinY + o.mMaxY)) <
                   (mMaxY - mMinY) + (o.mMaxY - o.mMinY);
    }
};

}  // namespace Tesmi
