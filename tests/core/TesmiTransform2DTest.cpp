/*
 * Pins a 2D transform that keeps a 3x3 matrix next to separate scale and rotation fields. Points
 * go through the matrix as row vectors, with the translation in m20 and m21, while GetScale and
 * GetRotation answer from the fields. Several tests therefore check both the mapped points and the
 * getters, since an operation has to keep the two in step. Inversion and comparison treat them
 * differently.
 */
#include "core/TesmiTransform2D.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/cMatrix4x4.h"

using Tesmi::TesmiTransform2D;
using Tesmi::TesmiVector2;

namespace {

constexpr float kPi = 3.14159265f;

void ExpectNear(const TesmiVector2& actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
}

}  // namespace

TEST(TesmiTransform2D, ConstructorsAndIdentity) {
    // The default constructor gives zeros, not the identity, so a transform to build on starts
    // from Identity() or the true argument.
    const TesmiTransform2D zero;
    EXPECT_EQ(zero.m00, 0.0f);
    EXPECT_EQ(zero.mScaleX, 0.0f);
    EXPECT_EQ(zero.m22, 0.0f);

    const TesmiTransform2D id = TesmiTransform2D::Identity();
    EXPECT_TRUE(id.HasNoScaleOrRotation());
    EXPECT_EQ(id.m00, 1.0f);
    EXPECT_EQ(id.m11, 1.0f);
    EXPECT_EQ(id.m22, 1.0f);
    EXPECT_EQ(id.m01, 0.0f);
    EXPECT_EQ(id.m20, 0.0f);
    EXPECT_FALSE(TesmiTransform2D(false).HasNoScaleOrRotation());
}

// A step added with Translate/Rotate/Scale acts after what is already there.
TEST(TesmiTransform2D, ComposedStepsApplyInOrder) {
    TesmiTransform2D t(true);
    t.Translate(10, 0);
    t.Rotate(kPi / 2);
    // The point moves to (11, 0) first and the quarter turn then takes it to (0, -11). The stored
    // translation turns as well, from (10, 0) to (0, -10).
    ExpectNear(t.TransformPoint({1, 0}), 0, -11);
    EXPECT_NEAR(t.GetRotation(), kPi / 2, 1e-6f);
    ExpectNear(t.GetTranslation(), 0, -10);

    TesmiTransform2D s(true);
    s.Scale(2, 3);
    s.Translate(TesmiVector2(5, 7));
    // (1, 1) scales to (2, 3) and then moves by (5, 7); the later move is not scaled.
    ExpectNear(s.TransformPoint({1, 1}), 7, 10);
    ExpectNear(s.GetScale(), 2, 3);
}

// Positive angles turn the x axis towards negative y (counter-clockwise on a
// y-down screen); the stored rotation is kept in [0, 2 pi).
TEST(TesmiTransform2D, RotationDirectionAndNormalisation) {
    ExpectNear(TesmiTransform2D::MakeRotation(kPi / 2).TransformPoint({1, 0}), 0, -1);
    ExpectNear(TesmiTransform2D::MakeRotationDegrees(90).TransformPoint({1, 0}), 0, -1);

    struct Case {
        float angle;
        float stored;
    };
    // Angles wrap by whole turns: 7 is stored as about 0.717, and a full negative turn as 0, not 2
    // pi.
    const Case cases[] = {
        {-kPi / 2, 3 * kPi / 2},
        {0, 0},
        {7.0f, 7.0f - 6.2831855f},
        {-6.2831855f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(TesmiTransform2D::MakeRotation(c.angle).GetRotation(), c.stored, 1e-5f) << c.angle;
    }

    TesmiTransform2D a = TesmiTransform2D::MakeRotation(4);
    const TesmiTransform2D b = TesmiTransform2D::MakeRotation(3);
    EXPECT_NEAR(a.Multiply(b).GetRotation(), 7 - 2 * kPi, 1e-5f);
}

TEST(TesmiTransform2D, MultiplyCombinesScales) {
    const TesmiTransform2D r = TesmiTransform2D::MakeScale(2, 3).Multiply(TesmiTransform2D::MakeScale(4, 0.5f));
    ExpectNear(r.GetScale(), 8, 1.5f);
    ExpectNear(r.TransformPoint({1, 1}), 8, 1.5f);
}

TEST(TesmiTransform2D, SetRotationAndScaleKeepTranslation) {
    TesmiTransform2D t(true);
    t.Rotate(0.5f);
    t.SetTranslation(30, 40);
    t.SetRotation(kPi);
    EXPECT_NEAR(t.GetRotation(), kPi, 1e-5f);
    ExpectNear(t.GetTranslation(), 30, 40);
    // The half turn replaces the earlier 0.5 instead of adding to it: (1, 0) goes to (-1, 0), then
    // to (29, 40).
    ExpectNear(t.TransformPoint({1, 0}), 29, 40);

    t.SetScale({2, 2});
    ExpectNear(t.GetScale(), 2, 2);
    ExpectNear(t.GetTranslation(), 30, 40);
    ExpectNear(t.TransformPoint({1, 0}), 28, 40);
}

TEST(TesmiTransform2D, InvertUndoesAndSurvivesSingularMatrix) {
    TesmiTransform2D t(true);
    t.Scale(2, 4);
    t.Rotate(0.3f);
    t.Translate(5, -7);
    TesmiTransform2D inv = t;
    inv.Invert();
    ExpectNear(inv.TransformPoint(t.TransformPoint({3, 9})), 3, 9);
    // The scale and rotation fields are not inverted.
    EXPECT_EQ(inv.GetScale(), t.GetScale());
    // After Invert the getters thus still describe the transform before inversion; only the matrix
    // maps points back.
    EXPECT_EQ(inv.GetRotation(), t.GetRotation());

    // A singular matrix is divided by 0.001 in place of its determinant 0:
    // no NaN, no failure.
    struct Case {
        float sx, sy;
        float m00, m11;
    };
    // For scale (0, 2) the cofactor behind m00 is 2 * 1, and 2 / 0.001 gives 2000; the one behind
    // m11 is 0 * 1.
    const Case cases[] = {{0, 0, 0, 0}, {0, 2, 2000, 0}, {2, 0, 0, 2000}};
    for (const Case& c : cases) {
        TesmiTransform2D singular = TesmiTransform2D::MakeScale(c.sx, c.sy);
        singular.Invert();
        EXPECT_NEAR(singular.m00, c.m00, 0.01f) << c.sx << "," << c.sy;
        EXPECT_NEAR(singular.m11, c.m11, 0.01f) << c.sx << "," << c.sy;
        EXPECT_EQ(singular.m22, 0.0f);
        EXPECT_EQ(singular.GetScale(), TesmiVector2(c.sx, c.sy));
    }
}

TEST(TesmiTransform2D, EqualsIgnoresTheTwoByTwoPart) {
    TesmiTransform2D a(true), b(true);
    a.SetTranslation(3, 4);
    b.SetTranslation(3, 4);
    // Equals does not notice a direct write to m01 or m10, but it does notice one to mRotRad.
    b.m01 = 0.25f;
    b.m10 = -2;
    EXPECT_TRUE(a.Equals(b));
    b.mRotRad = 0.1f;
    EXPECT_FALSE(a.Equals(b));
}

TEST(TesmiTransform2D, ConversionsAndRows) {
    TesmiTransform2D t = TesmiTransform2D::MakeRotation(0.7f);
    t.Translate(11, 12);

    const cMatrix4x4 m4 = t.ToMatrix4x4();
    // The 2D translation moves from the third row to the fourth, and z passes through unchanged.
    const float expected[4][4] = {
        {t.m00, t.m01, 0, 0}, {t.m10, t.m11, 0, 0}, {0, 0, 1, 0}, {t.m20, t.m21, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(m4.m[r][c], expected[r][c]) << r << "," << c;

    const Tesmi::TesmiMatrix3 m3 = t.ToMatrix3();
    EXPECT_EQ(m3.m[0][1], t.m01);
    EXPECT_EQ(m3.m[2][0], t.m20);
    EXPECT_EQ(t.GetRow(2), Tesmi::TesmiVector3(t.m20, t.m21, t.m22));
    EXPECT_EQ(t.GetRow(3), Tesmi::TesmiVector3());

    // With z = 1 the vector picks up the translation row, so it has to match the point.
    const Tesmi::TesmiVector3 v = t.TransformVector3({1, 2, 1});
    const TesmiVector2 p = t.TransformPoint({1, 2});
    EXPECT_FLOAT_EQ(v.x, p.x);
    EXPECT_FLOAT_EQ(v.y, p.y);
}
