/*
 * Checks the rectangle template, mostly with float and briefly with int: overlap, common area,
 * bounds after a transform, scaling and the bounds of a quad. Fields are compared within 1e-4 to
 * allow for rounding.
 */
#include "core/TRect.h"

#include <gtest/gtest.h>

using Tesmi::TRect;

namespace {

// T is deduced from the rectangle and from each number, so they must agree: a float rectangle
// needs 100.0f, not 100.
template <class T>
void ExpectRect(const TRect<T>& r, T x, T y, T w, T h) {
    EXPECT_NEAR(r.mX, x, 1e-4);
    EXPECT_NEAR(r.mY, y, 1e-4);
    EXPECT_NEAR(r.mWidth, w, 1e-4);
    EXPECT_NEAR(r.mHeight, h, 1e-4);
}

}  // namespace

TEST(TRect, IntersectsAndIntersection) {
    struct Case {
        TRect<float> a, b;
        bool intersects;
        TRect<float> common;
    };
    // A shared edge is no overlap, yet the common rectangle keeps its place and length with zero
    // width. Rectangles that lie apart give all zeros.
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, false, {10, 0, 0, 5}},    // touching edge
        {{0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}},       // contained
        {{0, 0, 10, 10}, {11, 0, 5, 5}, false, {0, 0, 0, 0}},     // apart
        {{0, 0, 10, 10}, {0, -5, 10, 2}, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b.mX << "," << c.b.mY);
        EXPECT_EQ(c.a.Intersects(c.b), c.intersects);
        EXPECT_EQ(c.b.Intersects(c.a), c.intersects);
        ExpectRect(c.a.Intersection(c.b), c.common.mX, c.common.mY, c.common.mWidth, c.common.mHeight);
    }
    ExpectRect(TRect<int>(0, 0, 4, 4).Intersection({2, 1, 10, 1}), 2, 1, 2, 1);
    ExpectRect(TRect<int>(0, 0, 4, 4).Intersection({5, 1, 10, 1}), 0, 0, 0, 0);
}

TEST(TRect, TransformedBoundsScaleAndQuadBounds) {
    const TRect<float> r(0, 0, 10, 20);
    Tesmi::TesmiTransform2D t = Tesmi::TesmiTransform2D::MakeRotation(1.5707964f);
    // The shift applies after the turn: corner (10, 20) turns to (20, -10) and then moves to (120,
    // 90).
    t.Translate(100, 100);
    // (x, y) turns to (y, -x): the box spans x 100..120, y 90..100.
    ExpectRect(r.TransformedBounds(t), 100.0f, 90.0f, 20.0f, 10.0f);

    TRect<float> s(1, 2, 3, 4);
    // The position is scaled along with the size: x is 1 * 2 and y is 2 * 10.
    s.ScaleBy({2, 10});
    ExpectRect(s, 2.0f, 20.0f, 6.0f, 40.0f);

    const Tesmi::Quad q({3, 1}, {5, 2}, {4, 7}, {-1, 3});
    // x runs from -1 to 5 and y from 1 to 7, so both sides are 6.
    ExpectRect(TRect<float>::BoundsOf(q), -1.0f, 1.0f, 6.0f, 6.0f);
}
