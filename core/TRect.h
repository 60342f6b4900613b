#pragma once
// A rectangle of x, y, width and height (used with int and float); y points down.
#include <algorithm>

#include <boost/serialization/nvp.hpp>

#include "core/Quad.h"
#include "core/TesmiTransform2D.h"
#include "core/TesmiVector2.h"

namespace Tesmi {

template <class T>
struct TRect {
    T mX = T();
    T mY = T();
    T mWidth = T();
    T mHeight = T();

    TRect() = default;
    TRect(T x, T y, T width, T height) : mX(x), mY(y), mWidth(width), mHeight(height) {}

    void Set(T x, T y, T width, T height) { *this = TRect(x, y, width, height); }
    void Zero() { *this = TRect(); }

    // Overlap with a positive area; rectangles that only touch do not intersect.
    bool Intersects(const TRect& o) const {
        return mX < o.mX + o.mWidth && mY < o.mY + o.mHeight && mX + mWidth > o.mX &&
               mY + mHeight > o.mY;
    }

    // The common part. Touching rectangles give a rectangle of width or height
    // 0 at the touching place; disjoint ones give (0, 0, 0, 0).
    TRect Intersection(const TRect& o) const {
        const T left = std::max(mX, o.mX);
        const T top = std::max(mY, o.mY);
        const T width = std::min(mX + mWidth, o.mX + o.mWidth) - left;
        const T height = std::min(mY + mHeight, o.mY + o.mHeight) - top;
        if (width < T() || height < T()) return TRect();
        return TRect(left, top, width, height);
    }

    // x and width times v.x, y and height times v.y.
    void ScaleBy(const TesmiVector2& v) {
        mX *= v.x;
        mWidth *= v.x;
        mY *= v.y;
        mHeight *= v.y;
    }

    // The bounding rectangle of the four corners mapped by the transform.
    TRect TransformedBounds(const TesmiTransform2D& t) const {
        const Quad corners(mX, mY, mWidth, mHeight);
        Quad mapped;
        for (int i = 0; i < 4; ++i) mapped.mCorners[i] = t.TransformPoint(corners.mCorners[i]);
        return BoundsOf(mapped);
    }

    // (min x, min y, max x - min x, max y - min y) of the quad's corners.
    static TRect BoundsOf(const Quad& q) {
        T minX = q.mCorners[0].x, maxX = minX;
        T minY = q.mCorners[0].y, maxY = minY;
        for (const TesmiVector2& c : q.mCorners) {
            minX = std::min<T>(minX, c.x);
            maxX = std::max<T>(maxX, c.x);
            minY = std::min<T>(minY, c.y);
            maxY = std::max<T>(maxY, c.y);
        }
        return TRect(minX, minY, maxX - minX, maxY - minY);
    }

    // Stored as x, y, width, height in this order.
    template <class Archive>
    void serialize(Archive& ar, unsigned /*version*/) {
        using boost::serialization::make_nvp;
        ar & make_nvp("mX", mX) & make_nvp("mY", mY) & make_nvp("mWidth", mWidth) &
            make_nvp("mHeight", mHeight);
    }
};

}  // namespace Tesmi
