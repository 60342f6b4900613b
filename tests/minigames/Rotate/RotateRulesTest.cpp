// The rotation board's rules without the engine: row and hint tokens, where
// the ends meet the grid, the flow, the two oracles against each other, and
// the generator's levels.
#include "minigames/rules/RotateRules.h"

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace {

namespace R = Tesmi::RotateRules;

TEST(RotateRules, RowTokensGiveStraightOnlyForCapitalD) {
    struct Case {
        const char* row;
        int width;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"D X D", 3, {2, 1, 2}},
        {"d D", 2, {1, 2}},
        {"D", 3, {2, 0, 0}},             // the missing columns stay unset
        {"X X X X D", 3, {1, 1, 1}},     // further tokens are ignored
        {"   D    X ", 3, {2, 1, 0}},    // runs of spaces are one separator
        {"", 2, {0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int> kinds(static_cast<std::size_t>(c.width), 0);
        R::ParseRowKinds(c.row, c.width, kinds.data());
        EXPECT_EQ(kinds, c.kinds) << '"' << c.row << '"';
    }
}

TEST(RotateRules, HintTokensSkipWhatNamesNoCellOrNoNumber) {
    struct Case {
        const char* row;
        int width;
        int maxNumber;
        std::vector<std::pair<int, int>> hints;  // number, column
    };
    const Case cases[] = {
        {"0 0 2 0 1", 5, 25, {{2, 2}, {1, 4}}},
        {"  3   4", 5, 25, {{3, 0}, {4, 1}}},
        {"1 2 3", 2, 25, {{1, 0}, {2, 1}}},              // a column of Width or more
        {"x 1.5 2x 7", 5, 25, {{7, 3}}},                 // not integers
        {"26 25 -1 0", 5, 25, {{25, 1}}},                // above rows x width, negative
        {"99999999999999 2000000000 5", 5, 25, {{5, 2}}},  // out of range: never millions of hints
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> hints;
        for (const R::HintToken& hint : R::ParseHintRow(c.row, c.width, c.maxNumber))
            hints.emplace_back(hint.number, hint.column);
        EXPECT_EQ(hints, c.hints) << '"' << c.row << '"';
    }
}

TEST(RotateRules, EndsMeetTheBorderCellAndClampToTheLastColumnAndRow) {
    struct Case {
        int x, y;
        bool placed;
        int row, column, direction;
    };
    // A 5 x 5 grid; the frame runs from 0 to 6.
    const Case cases[] = {
        {1, 0, true, 0, 0, R::kDown},    // the default start: above column 1
        {1, 6, true, 4, 0, R::kUp},      // the default finish: below column 1
        {3, 6, true, 4, 2, R::kUp},      // (3, 9) after the frame clamp
        {0, 0, true, 0, 0, R::kDown},    // top-left corner: above column 1
        {0, 6, true, 4, 0, R::kUp},      // bottom-left corner: below column 1
        {6, 0, true, 0, 4, R::kDown},    // top-right corner: the last column, not one past it
        {6, 6, true, 4, 4, R::kUp},
        {0, 3, true, 2, 0, R::kRight},
        {6, 3, true, 2, 4, R::kLeft},
        {3, 3, false, 0, 0, 0},          // inside the grid
    };
    for (const Case& c : cases) {
        R::EndPlace place{-1, -1, -1};
        ASSERT_EQ(R::PlaceEnd(c.x, c.y, 5, 5, place), c.placed) << c.x << "," << c.y;
        if (!c.placed)
            continue;
        EXPECT_EQ(place.row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(place.column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(place.direction, c.direction) << c.x << "," << c.y;
    }
    EXPECT_EQ(R::FrameCoordinate(9, 5), 6);
    EXPECT_EQ(R::FrameCoordinate(2.9f, 5), 2);
    EXPECT_EQ(R::FrameCoordinate(-3, 5), 0);
    EXPECT_EQ(R::FrameCoordinate(std::numeric_limits<float>::quiet_NaN(), 5), 0);
    EXPECT_EQ(R::FrameCoordinate(std::numeric_limits<float>::infinity(), 5), 6);
}

TEST(RotateRules, APieceTurnsBackAfterTwoOrFourQuarterTurns) {
    int a = 0, b = 0;
    R::KindEnds(R::kStraight, 0, a, b);
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(int(R::kDown), int(R::kUp)));
    R::KindEnds(R::kStraight, 2, a, b);
    EXPECT_EQ(std::make_pair(std::min(a, b), std::max(a, b)), std::make_pair(int(R::kUp), int(R::kDown)));
    R::KindEnds(R::kElbow, 0, a, b);
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(int(R::kLeft), int(R::kUp)));
    for (int turns = 1; turns < 4; ++turns) {
        R::KindEnds(R::kElbow, turns, a, b);
        EXPECT_FALSE(a == R::kLeft && b == R::kUp) << turns;
    }
    R::KindEnds(R::kElbow, 4, a, b);
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(int(R::kLeft), int(R::kUp)));
}

// One column of three straight pieces from above to below.
R::Level Column() {
    R::Level level;
    level.width = 1;
    level.height = 3;
    level.kinds = {R::kStraight, R::kStraight, R::kStraight};
    level.startX = 1, level.startY = 0, level.endX = 1, level.endY = 4;
    return level;
}

TEST(RotateRules, TheFlowRunsOnlyThroughPiecesOpenToEachOther) {
    const R::Level level = Column();
    std::vector<int> path;
    EXPECT_TRUE(R::FollowFlow(level, {0, 0, 0}, &path));
    EXPECT_EQ(path, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(R::FollowFlow(level, {2, 0, 2}));
    EXPECT_FALSE(R::FollowFlow(level, {0, 1, 0}, &path));
    EXPECT_EQ(path, (std::vector<int>{0})) << "the flow stops before the crossed piece";
    // An end strictly inside the grid is linked to nothing: no turns solve it.
    R::Level inside = level;
    inside.endX = 1, inside.endY = 2;
    std::vector<int> turns;
    EXPECT_FALSE(R::SolveByBruteForce(inside, turns));
    EXPECT_FALSE(R::SolveAlongFlow(inside, turns));
}

TEST(RotateRules, BothOraclesAgreeOnSeededBoards) {
    std::mt19937 random(20261213);
    int solvable = 0;
    for (int round = 0; round < 150; ++round) {
        R::Level level;
        level.width = 1 + static_cast<int>(random() % 3);
        level.height = 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < level.width * level.height; ++k)
            level.kinds.push_back(random() % 2 ? R::kElbow : R::kStraight);
        // Any two places on the frame, corners included.
        auto frame = [&](int& x, int& y) {
            do {
                x = static_cast<int>(random() % static_cast<unsigned>(level.width + 2));
                y = static_cast<int>(random() % static_cast<unsigned>(level.height + 2));
            } while (x > 0 && x <= level.width && y > 0 && y <= level.height);
        };
        frame(level.startX, level.startY);
        frame(level.endX, level.endY);
        std::vector<int> brute;
        std::vector<int> along;
        const bool byBrute = R::SolveByBruteForce(level, brute);
        const bool byFlow = R::SolveAlongFlow(level, along);
        ASSERT_EQ(byBrute, byFlow) << "round " << round;
        if (byBrute) {
            ++solvable;
            EXPECT_TRUE(R::FollowFlow(level, brute));
            EXPECT_TRUE(R::FollowFlow(level, along));
        }
    }
    EXPECT_GT(solvable, 15);
    EXPECT_LT(solvable, 135);
}

TEST(RotateRules, GeneratedLevelsAreSolvableAndTheirHintsNumberTheWay) {
    struct Case {
        int width, height, startX, startY, endX, endY;
    };
    const Case cases[] = {{3, 3, 2, 0, 2, 4}, {4, 3, 1, 0, 4, 4}, {5, 5, 0, 3, 6, 1},
                          {1, 1, 1, 0, 1, 2}, {6, 4, 3, 0, 3, 5}, {3, 3, 0, 0, 4, 4}};
    for (const Case& c : cases) {
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            const R::Level level = R::GenerateLevel(seed, c.width, c.height, c.startX, c.startY, c.endX, c.endY);
            std::vector<int> turns;
            EXPECT_TRUE(R::HintsFormWay(level)) << c.width << "x" << c.height << " seed " << seed;
            EXPECT_TRUE(R::SolveAlongFlow(level, turns)) << c.width << "x" << c.height << " seed " << seed;
            // What the scene carries reads back as the same level.
            const int offsets[3] = {0, 1, -1};
            const R::Level read = R::ReadWrittenLevel(2, R::WriteLevel(2, level, offsets));
            EXPECT_EQ(read.kinds, level.kinds);
            EXPECT_EQ(read.hints, level.hints);
            EXPECT_EQ(std::make_pair(read.startX, read.startY), std::make_pair(level.startX, level.startY));
            EXPECT_EQ(std::make_pair(read.endX, read.endY), std::make_pair(level.endX, level.endY));
        }
    }
    EXPECT_EQ(R::GenerateLevel(7, 4, 4, 1, 0, 4, 5).kinds, R::GenerateLevel(7, 4, 4, 1, 0, 4, 5).kinds)
        << "one seed, one level";
}

TEST(RotateRules, AHintWayWithAGapOrAJumpIsNoWay) {
    R::Level level = R::GenerateLevel(3, 3, 3, 2, 0, 2, 4);
    ASSERT_TRUE(R::HintsFormWay(level));
    R::Level gap = level;
    gap.hints.erase(2);
    EXPECT_FALSE(R::HintsFormWay(gap));
    R::Level jump = level;
    std::swap(jump.hints[1], jump.hints[static_cast<int>(jump.hints.size())]);
    EXPECT_FALSE(R::HintsFormWay(jump));
}

// The hint's pipe: the first hint cell, in number order, not open toward
// its neighbours on the way, the start end before the first and the finish
// end after the last.
TEST(RotateRules, TheHintMarksTheFirstPipeOfTheWayNotTurnedItsWay) {
    // A row of three cells entered from the left and left to the right, then
    // a board whose way turns down: start above (0, 0), finish below (1, 1).
    R::Level row;
    row.width = 3;
    row.height = 1;
    row.kinds = {R::kStraight, R::kStraight, R::kStraight};
    row.hints = {{1, {0, 0}}, {2, {1, 0}}, {3, {2, 0}}};
    row.startX = 0, row.startY = 1, row.endX = 4, row.endY = 1;
    R::Level bend;
    bend.width = 2;
    bend.height = 2;
    bend.kinds = {R::kElbow, R::kElbow, R::kStraight, R::kElbow};
    bend.hints = {{1, {0, 0}}, {2, {0, 1}}, {3, {1, 1}}};
    bend.startX = 1, bend.startY = 0, bend.endX = 2, bend.endY = 3;
    using Ends = std::vector<std::pair<int, int>>;
    const std::pair<int, int> across{R::kLeft, R::kRight}, upDown{R::kUp, R::kDown};
    struct Case {
        const char* what;
        const R::Level* level;
        Ends ends;
        int pipe;
    };
    const Case cases[] = {
        {"every pipe joins", &row, {across, across, across}, -1},
        {"the ends either way round", &row, {across, {R::kRight, R::kLeft}, across}, -1},
        {"the middle pipe", &row, {across, upDown, across}, 1},
        {"the first of two", &row, {upDown, across, upDown}, 0},
        {"not open toward the start", &row, {{R::kDown, R::kRight}, across, across}, 0},
        {"not open toward the finish", &row, {across, across, {R::kLeft, R::kDown}}, 2},
        {"a bend, all joined", &bend, {upDown, {0, 0}, {R::kUp, R::kRight}, {R::kLeft, R::kDown}}, -1},
        {"a bend, its corner", &bend, {upDown, {0, 0}, {R::kUp, R::kLeft}, {R::kLeft, R::kDown}}, 2},
        {"a bend, its last pipe", &bend, {upDown, {0, 0}, {R::kUp, R::kRight}, {R::kLeft, R::kUp}}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::HintPipeToTurn(*c.level, c.ends), c.pipe) << c.what;
    R::Level none = row;
    none.hints.clear();
    EXPECT_EQ(R::HintPipeToTurn(none, {upDown, upDown, upDown}), -1) << "no hints, no mark";
    EXPECT_EQ(R::HintPipeToTurn(row, {across}), -1) << "ends for another board";
}

}  // namespace
