#include "core/CursorCell.h"

#include <gtest/gtest.h>

using namespace Tesmi;

TEST(CursorCell, FramesWalkTheGridRowByRowAndWrap) {
    struct Case {
        int cellW, cellH, imageW, imageH, frame;
        TRect<int> expected;
    };
    const Case cases[] = {
        {32, 32, 32, 32, 5, {0, 0, 32, 32}},     // a single cell
        {32, 32, 128, 32, 5, {32, 0, 32, 32}},   // four columns
        {32, 32, 64, 64, 3, {32, 32, 32, 32}},   // two by two
        {32, 32, 64, 64, 5, {32, 0, 32, 32}},    // wraps to the first row
        {64, 64, 32, 32, 7, {0, 0, 64, 64}},     // cell larger than the image: no columns
        {32, 0, 32, 32, 1, {0, 0, 0, 0}},        // a cell without area shows nothing
    };
    for (const Case& c : cases) {
        const TRect<int> r = CursorCell(c.cellW, c.cellH, c.imageW, c.imageH, c.frame);
        EXPECT_EQ(r.mX, c.expected.mX) << c.cellW << "x" << c.cellH << " frame " << c.frame;
        EXPECT_EQ(r.mY, c.expected.mY) << c.cellW << "x" << c.cellH << " frame " << c.frame;
        EXPECT_EQ(r.mWidth, c.expected.mWidth);
        EXPECT_EQ(r.mHeight, c.expected.mHeight);
    }
}
