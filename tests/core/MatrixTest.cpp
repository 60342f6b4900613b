/*
 * Checks the 3x3 and 4x4 matrices by moving known points and by comparing cells and printed text.
 * Both treat points as row vectors: translation sits in the last row, and in a product the left
 * factor acts first. Rotations are compared with a small tolerance, while results that must stay
 * untouched or be copied are compared exactly.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/TesmiMatrix3.h"
#include "core/cMatrix4x4.h"

using Tesmi::TesmiMatrix3;
using Tesmi::TesmiVector2;
using Tesmi::TesmiVector3;

namespace {

void ExpectNear(const TesmiVector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

}  // namespace

// The z rotation of the matrices turns the opposite way to the transform's.
TEST(TesmiMatrix3, RotationsBuildersAndOrder) {
    // A quarter turn in radians, which sends one axis onto another and makes the direction of the
    // turn easy to read.
    const float h = 1.5707964f;
    ExpectNear(TesmiMatrix3::MakeRotationZ(h).TransformVector({1, 0, 0}), 0, 1, 0);
    ExpectNear(TesmiMatrix3::MakeRotationX(h).TransformVector({0, 1, 0}), 0, 0, 1);
    ExpectNear(TesmiMatrix3::MakeRotationY(h).TransformVector({1, 0, 0}), 0, 0, -1);
    // Arguments are yaw, pitch, roll, but the roll about z is applied first and the yaw about y
    // last.
    EXPECT_TRUE(TesmiMatrix3::MakeYawPitchRoll(0.3f, 0.4f, 0.5f)
                    .ApproxEquals(TesmiMatrix3::MakeRotationZ(0.5f) * TesmiMatrix3::MakeRotationX(0.4f) *
                                  TesmiMatrix3::MakeRotationY(0.3f)));

    TesmiMatrix3 m;
    m.Scale(2, 3);
    m.Translate(10, 20);
    m.RotateZ(h);
    const TesmiVector2 p = m.TransformPoint({1, 1});
    // (1,1) -> scaled (2,3) -> moved (12,23) -> turned (-23,12).
    EXPECT_NEAR(p.x, -23, 1e-4f);
    EXPECT_NEAR(p.y, 12, 1e-4f);
}

TEST(TesmiMatrix3, InvertTransposeAndPrint) {
    TesmiMatrix3 m = TesmiMatrix3::MakeRotationZ(0.4f) * TesmiMatrix3::MakeTranslation(3, 4);
    const TesmiMatrix3 original = m;
    ASSERT_TRUE(m.Invert());
    EXPECT_TRUE((original * m).ApproxEquals(TesmiMatrix3()));

    // The determinant is 0.0005, not zero, yet it counts as too small to invert. A refused call
    // must leave the matrix as it was.
    TesmiMatrix3 singular = TesmiMatrix3::MakeScale(1, 0.0005f);
    const TesmiMatrix3 before = singular;
    EXPECT_FALSE(singular.Invert());
    EXPECT_EQ(0, std::memcmp(&before, &singular, sizeof before));

    TesmiMatrix3 t = TesmiMatrix3::MakeTranslation(5, 6);
    t.Transpose();
    EXPECT_EQ(t.m[0][2], 5.0f);
    EXPECT_EQ(t.m[1][2], 6.0f);
    // The text shows the translation in the last column although it is stored in the last row, so
    // printing swaps rows and columns.
    EXPECT_EQ(TesmiMatrix3::MakeTranslation(5, 6).Print(),
              "[1.000000,0.000000,5.000000]\n[0.000000,1.000000,6.000000]\n[0.000000,0.000000,1.000000]");
}

TEST(cMatrix4x4, TransformsInvertsAndRecoversAngles) {
    const cMatrix4x4 m = cMatrix4x4::MakeScale(2, 3, 4) * cMatrix4x4::MakeTranslation(1, 2, 3);
    // Scaled first, then moved: 1 * 2 + 1 = 3, 1 * 3 + 2 = 5, 1 * 4 + 3 = 7.
    ExpectNear(m.TransformPoint({1, 1, 1}), 3, 5, 7);

    cMatrix4x4 inv = m;
    ASSERT_TRUE(inv.Invert());
    ExpectNear(inv.TransformPoint({3, 5, 7}), 1, 1, 1);

    cMatrix4x4 singular = cMatrix4x4::MakeScale(1, 1, 0);
    EXPECT_FALSE(singular.Invert());
    EXPECT_EQ(singular.m[2][2], 0.0f);

    // A roll of 2.5 lies beyond a quarter turn, so the angle must be recovered in the right
    // quadrant.
    const float angles[][3] = {{0.3f, 0.4f, 0.5f}, {-1.0f, 0.2f, 2.5f}, {0, 0, 0}};
    for (const auto& a : angles) {
        ExpectNear(cMatrix4x4::MakeYawPitchRoll(a[0], a[1], a[2]).GetYawPitchRoll(), a[0], a[1], a[2]);
    }

    cMatrix4x4 t = cMatrix4x4::MakeTranslation(7, 8, 9);
    t.Transpose();
    ExpectNear(t.GetRow(0), 1, 0, 0);
    EXPECT_EQ(t.m[0][3], 7.0f);
    EXPECT_EQ(t.m[2][3], 9.0f);
}

TEST(cMatrix4x4, Matrix3ConversionUsesUpperLeftBlock) {
    TesmiMatrix3 m3 = TesmiMatrix3::MakeRotationZ(0.3f);
    // This cell is the x translation of the 3x3 form. The conversion copies cells by position, so
    // it lands in the third row of the 4x4 matrix and not in its translation row, which stays 0.
    m3.m[2][0] = 5;
    const cMatrix4x4 m4 = cMatrix4x4::FromMatrix3(m3);
    EXPECT_EQ(m4.m[2][0], 5.0f);
    EXPECT_EQ(m4.m[3][3], 1.0f);
    EXPECT_EQ(m4.m[3][0], 0.0f);
    EXPECT_TRUE(m4.ToMatrix3().ApproxEquals(m3));
    EXPECT_EQ(cMatrix4x4().Print(),
              "[1.000000,0.000000,0.000000,0.000000]\r\n[0.000000,1.000000,0.000000,0.000000]\r\n"
              "[0.000000,0.000000,1.000000,0.000000]\r\n[0.000000,0.000000,0.000000,1.000000]");
}
