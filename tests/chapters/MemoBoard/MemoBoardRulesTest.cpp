/*
 * Checks the memory board's rules as plain functions, with no game running: finding a hole under a
 * dropped jewel, judging the board solved or filled, counting wrong verifies and clamping values.
 * Jewels are integer boxes built around board points, and holes are offsets added to the board's
 * position, so the hole checks pair a board point with boxes. The tests share only constants, so
 * they can run in any order.
 */
#include "chapters/MemoBoard/MemoBoardRules.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

namespace R = Tesmi::MemoRules;

const R::Point kBoard{R::kRestX, R::kRestY};

// A 40 x 30 box centred on the point.
R::Box At(float x, float y) { return R::Box{static_cast<int>(x) - 20, static_cast<int>(y) - 15, 40, 30}; }
// The offset is added to the resting board's point, and At then drops the fractions, so the box's
// centre can be off the hole by less than a pixel.
R::Box AtHole(int j)
{
    const R::Point p = R::HolePoint(kBoard, R::kHoleTable[static_cast<std::size_t>(j)]);
    return At(p.x, p.y);
}

TEST(MemoBoardRulesTest, HoleTableInSceneOrder)
{
    EXPECT_EQ(R::kHoleTable[0], (R::HoleOffset{-77, -104}));
    EXPECT_EQ(R::kHoleTable[10], (R::HoleOffset{-2, 79}));
    EXPECT_EQ(R::kHoleTable[16], (R::HoleOffset{124, 138}));
    for (int j = 0; j < R::kHoleCount; ++j) EXPECT_EQ(R::HoleIndexOf(R::kHoleTable[static_cast<std::size_t>(j)]), j);
    // An offset that matches no table entry gives -1, so a caller must check the result before
    // using it as an index.
    EXPECT_EQ(R::HoleIndexOf(R::HoleOffset{0, 0}), -1);
}

TEST(MemoBoardRulesTest, ContainsCutsThePointAndTakesTheEdges)
{
    const R::Box box{10, 20, 30, 40};
    struct Case {
        float x, y;
        bool inside;
    };
    // The box covers x 10 to 40 and y 20 to 60, both ends included. Fractions are cut before
    // comparing: 40.9 becomes 40 and is inside, while 9.9 becomes 9 and is outside.
    const Case cases[] = {{10, 20, true},    {40, 60, true},   {40.9f, 60.9f, true}, {41, 60, false},
                          {9.9f, 30, false}, {25, 19.5f, false}, {25, 61, false}};
    for (const Case& c : cases) EXPECT_EQ(R::Contains(box, c.x, c.y), c.inside) << c.x << ", " << c.y;
}

// Holes 12 and 13 lie 30 px apart: a box over both finds them in table order.
TEST(MemoBoardRulesTest, DropFindsTheFirstFreeHoleInTableOrder)
{
    const R::Point h12 = R::HolePoint(kBoard, R::kHoleTable[12]);
    // Centred 15 px right of hole 12, the box reaches 20 px to each side, enough to cover both
    // holes.
    const R::Box between = At(h12.x + 15, h12.y + 2);
    EXPECT_EQ(R::FindFreeHoleUnder(kBoard, between, {}), 12);
    // Hole 12 taken by another jewel: the next hole under the box.
    EXPECT_EQ(R::FindFreeHoleUnder(kBoard, between, {AtHole(12)}), 13);
    EXPECT_EQ(R::FindFreeHoleUnder(kBoard, between, {AtHole(12), AtHole(13)}), -1);
    // Far from every hole: none.
    EXPECT_EQ(R::FindFreeHoleUnder(kBoard, At(600, 540), {}), -1);
    // Holes follow the board when it stands elsewhere.
    const R::Point lifted{kBoard.x, kBoard.y - 200};
    EXPECT_EQ(R::FindFreeHoleUnder(lifted, between, {}), -1);
}

TEST(MemoBoardRulesTest, EveryJewelMustSitInItsOwnHole)
{
    const std::vector<R::HoleOffset> holes = {R::kHoleTable[3], R::kHoleTable[9], R::kHoleTable[0]};
    // With no jewels nothing is out of place, so the answer is true even though three holes are
    // listed.
    EXPECT_TRUE(R::AllJewelsHome(kBoard, holes, {}));
    EXPECT_TRUE(R::AllJewelsHome(kBoard, holes, {AtHole(3), AtHole(9), AtHole(0)}));
    // Jewel i is compared with hole i of the list, so two jewels in each other's holes fail
    // although both sit in holes.
    EXPECT_FALSE(R::AllJewelsHome(kBoard, holes, {AtHole(9), AtHole(3), AtHole(0)}));
    EXPECT_FALSE(R::AllJewelsHome(kBoard, holes, {AtHole(3), AtHole(9), At(600, 540)}));
    EXPECT_TRUE(R::IsJewelInItsHole(kBoard, R::kHoleTable[5], AtHole(5)));
    EXPECT_FALSE(R::IsJewelInItsHole(kBoard, R::kHoleTable[5], AtHole(4)));
}

// Put down means in any hole; one jewel off every hole leaves the board unfinished.
TEST(MemoBoardRulesTest, EveryJewelPutDownInSomeHole)
{
    struct Case {
        std::vector<R::Box> jewels;
        bool down;
    };
    // Which hole a jewel sits in does not matter here, and two jewels over the same hole still
    // count as put down.
    const Case cases[] = {
        {{}, true},
        {{AtHole(9), AtHole(3)}, true},
        {{AtHole(0), AtHole(0)}, true},
        {{AtHole(3), At(600, 540)}, false},
        {{At(600, 540)}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::EveryJewelInAHole(kBoard, c.jewels), c.down) << c.jewels.size();
    EXPECT_FALSE(R::EveryJewelInAHole({kBoard.x, kBoard.y - 200}, {AtHole(3)})) << "the holes move with the board";
}

TEST(MemoBoardRulesTest, FirstWrongVerifyIsFreeThenEveryOneCounts)
{
    // The counter drops by one on each call and the verify counts once it was already at zero or
    // below: 1 to 0 is free, then 0 to -1 and -1 to -2 count.
    int free = 1;
    EXPECT_FALSE(R::CountWrongVerify(free));
    EXPECT_TRUE(R::CountWrongVerify(free));
    EXPECT_TRUE(R::CountWrongVerify(free));
    EXPECT_EQ(free, -2);
    // At the lowest int the counter must stay put, because one more decrement would overflow.
    int spent = INT_MIN;
    EXPECT_TRUE(R::CountWrongVerify(spent));
    EXPECT_EQ(spent, INT_MIN);
}

TEST(MemoBoardRulesTest, JewelCountIsItsNearestValueInTwoToFour)
{
    const std::pair<int, int> cases[] = {{INT_MIN, 2}, {-1, 2}, {0, 2}, {1, 2}, {2, 2},
                                         {3, 3},       {4, 4},  {5, 4}, {99, 4}, {INT_MAX, 4}};
    for (const auto& [given, count] : cases) EXPECT_EQ(R::ClampJewelCount(given), count) << given;
}

TEST(MemoBoardRulesTest, DragCursorIsHeldInsideTheFloorAndWalls)
{
    struct Case {
        R::Point at, expected;
        bool moved;
    };
    // The limits 356 to 668 and 94 to 566 are themselves allowed. Past a limit the cursor is set 1
    // px inside it, so 355 becomes 357, not 356. Each axis is corrected on its own, and out is
    // filled even when nothing moved.
    const Case cases[] = {
        {{500, 300}, {500, 300}, false}, {{356, 94}, {356, 94}, false}, {{668, 566}, {668, 566}, false},
        {{355, 300}, {357, 300}, true},  {{669, 300}, {667, 300}, true}, {{500, 567}, {500, 565}, true},
        {{500, 93}, {500, 95}, true},    {{10, 700}, {357, 565}, true},
    };
    for (const Case& c : cases) {
        R::Point out;
        EXPECT_EQ(R::ClampDragCursor(c.at, out), c.moved) << c.at.x << ", " << c.at.y;
        EXPECT_FLOAT_EQ(out.x, c.expected.x);
        EXPECT_FLOAT_EQ(out.y, c.expected.y);
    }
}

}  // namespace
