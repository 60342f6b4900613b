/*
 * Checks the vector arithmetic, the scalar helpers and the growing box against values worked out
 * by hand. The tests share no state, so their order does not matter. A tolerance appears where
 * rounding or the approximate normalisation enters the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/BoundingBox2D.h"
#include "core/MathHelpers.h"
#include "core/TesmiVector2.h"
#include "core/TesmiVector3.h"

using Tesmi::TesmiVector2;
using Tesmi::TesmiVector3;

TEST(TesmiVector2, NormalizeLeavesZeroAlone) {
    EXPECT_EQ(TesmiVector2(0, 0).Normalize(), TesmiVector2(0, 0));
    const TesmiVector2 n = TesmiVector2(3, 4).Normalize();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);

    TesmiVector2 zero;
    zero.NormalizeInPlace();
    EXPECT_EQ(zero, TesmiVector2());
    TesmiVector2 v(0, -5);
    v.NormalizeInPlace();
    EXPECT_EQ(v, TesmiVector2(0, -1));
}

TEST(TesmiVector2, ArithmeticAndComparison) {
    TesmiVector2 a(1, 2);
    const TesmiVector2 b(3, -4);
    EXPECT_EQ(a + b, TesmiVector2(4, -2));
    EXPECT_EQ(a - b, TesmiVector2(-2, 6));
    EXPECT_EQ(-a, TesmiVector2(-1, -2));
    EXPECT_EQ(a * 2, TesmiVector2(2, 4));
    EXPECT_EQ(a.Dot(b), -5.0f);
    // Multiplies part by part, 1 * 3 and 2 * -4, and changes a, so it comes after the checks that
    // need (1, 2).
    a.MulAssign(b);
    EXPECT_EQ(a, TesmiVector2(3, -8));
    // The tolerance is strict.
    EXPECT_TRUE(TesmiVector2(1, 1).ApproxEquals({1.4f, 0.6f}, 0.5f));
    EXPECT_FALSE(TesmiVector2(1, 1).ApproxEquals({1.5f, 1}, 0.5f));
    // A quarter turn in radians: a positive angle turns x towards y.
    const TesmiVector2 r = TesmiVector2(1, 0).Rotate(1.5707964f);
    EXPECT_NEAR(r.x, 0, 1e-6f);
    EXPECT_NEAR(r.y, 1, 1e-6f);
}

TEST(TesmiVector2, AngleTo) {
    EXPECT_FLOAT_EQ(TesmiVector2(0, 2).AngleTo(), 1.5707964f);
    EXPECT_NEAR(TesmiVector2(1, 0).AngleTo({0, 3}), 1.5707964f, 2e-3f);
    // The approximate normalisation makes (17, 0) slightly longer than 1;
    // the angle to itself must still be a number.
    const TesmiVector2 v(17, 0);
    EXPECT_EQ(v.AngleTo(v), 0.0f);
}

TEST(TesmiVector3, CrossAndDominantAxis) {
    EXPECT_EQ(TesmiVector3(1, 0, 0).Cross({0, 1, 0}), TesmiVector3(0, 0, 1));
    // 3*7 - 4*6 = -3, 4*5 - 2*7 = 6, 2*6 - 3*5 = -3.
    EXPECT_EQ(TesmiVector3(2, 3, 4).Cross({5, 6, 7}), TesmiVector3(-3, 6, -3));
    // Size counts without the sign, so -5 wins; on a tie the lowest index does.
    EXPECT_EQ(TesmiVector3(1, -5, 2).DominantAxis(), 1);
    EXPECT_EQ(TesmiVector3(1, 2, -3).DominantAxis(), 2);
    EXPECT_EQ(TesmiVector3(2, 2, 2).DominantAxis(), 0);
    TesmiVector3 v(0, 3, 4);
    v.NormalizeInPlace();
    EXPECT_TRUE(v.ApproxEquals({0, 0.6f, 0.8f}, 1e-6f));
}

TEST(MathHelpers, InvSqrtAndClamp) {
    EXPECT_NEAR(Tesmi::InvSqrt(4.0f), 0.5f, 0.5f * 0.002f);
    EXPECT_NEAR(Tesmi::InvSqrt(0.01f), 10.0f, 10.0f * 0.002f);
    // Zero gives a huge but finite number, so a zero vector multiplied by it stays zero instead of
    // becoming NaN.
    EXPECT_GT(Tesmi::InvSqrt(0.0f), 1e18f);
    EXPECT_TRUE(std::isfinite(Tesmi::InvSqrt(0.0f)));
    EXPECT_EQ(Tesmi::ClampInt(-3, 0, 10), 0);
    EXPECT_EQ(Tesmi::ClampInt(11, 0, 10), 10);
    EXPECT_EQ(Tesmi::ClampInt(5, 0, 10), 5);
}

TEST(BoundingBox2D, GrowsFromFirstPoint) {
    Tesmi::BoundingBox2D box;
    EXPECT_TRUE(box.mEmpty);
    box.AddPoint(5, -2);
    EXPECT_FALSE(box.mEmpty);
    // The first point sets both ends; growing from 0 would leave mMaxY at 0 instead of -2.
    EXPECT_EQ(box.mMinX, 5.0f);
    EXPECT_EQ(box.mMaxY, -2.0f);
    box.AddPoint(1, 4);
    box.AddPoint(3, 0);
    EXPECT_EQ(box.mMinX, 1.0f);
    EXPECT_EQ(box.mMaxX, 5.0f);
    EXPECT_EQ(box.mMinY, -2.0f);
    EXPECT_EQ(box.mMaxY, 4.0f);
    EXPECT_TRUE(box.Contains(1, -2));
    // y = 0 is in range, so it is the right edge, x = 5, that lies outside, while the minimum
    // edges belong to the box.
    EXPECT_FALSE(box.Contains(5, 0));
}
