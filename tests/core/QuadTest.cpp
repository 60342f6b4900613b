/*
 * Checks a quad's corner order, its two kinds of rotation and the mapping of a part of the unit
 * square onto it.
 */
#include "core/Quad.h"

#include <gtest/gtest.h>

using Tesmi::Quad;
using Tesmi::TesmiVector2;

TEST(Quad, CornersFromRectangleAndRotation) {
    Quad q(1, 2, 10, 20);
    const TesmiVector2 expected[] = {{1, 2}, {11, 2}, {11, 22}, {1, 22}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(q.GetCorner(i), expected[i]);
    // An index outside 0..3 gives a default vector.
    EXPECT_EQ(q.GetCorner(4), TesmiVector2());
    EXPECT_EQ(q.GetCorner(-1), TesmiVector2());

    q.RotateCorners();
    // Each corner takes the value of the one before it, and corner 0 takes that of corner 3.
    EXPECT_EQ(q.GetCorner(0), expected[3]);
    EXPECT_EQ(q.GetCorner(1), expected[0]);
    EXPECT_EQ(q.GetCorner(3), expected[2]);

    Quad unit(0, 0, 1, 1);
    unit.RotateAboutCenter(1.5707964f);
    // Turned a quarter about (0.5, 0.5): (0, 0) goes to (1, 0).
    EXPECT_TRUE(unit.GetCorner(0).ApproxEquals({1, 0}, 1e-6f));
    EXPECT_TRUE(unit.GetCorner(1).ApproxEquals({1, 1}, 1e-6f));
}

TEST(Quad, MapUnitQuadPicksSubRectangle) {
    const Quad target(100, 200, 50, 40);
    // Covers x 0.5..1 of the unit square, so in the target x runs from 100 + 0.5 * 50 = 125 to
    // 150.
    const Quad right_half(0.5f, 0, 0.5f, 1);
    const Quad mapped = target.MapUnitQuad(right_half);
    const TesmiVector2 expected[] = {{125, 200}, {150, 200}, {150, 240}, {125, 240}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mapped.GetCorner(i), expected[i]) << i;
}
