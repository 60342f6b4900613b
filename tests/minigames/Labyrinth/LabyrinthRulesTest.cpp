// The labyrinth's byte file, its corner search against a Dijkstra oracle,
// the arrow run and the solver against a brute force over arrow placements.
#include "minigames/Labyrinth/LabyrinthTestLevels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using namespace Tesmi;
using LabyrinthTest::LevelFromRows;
using LabyrinthTest::RandomMaze;

namespace {

// Checks the labyrinth rules in four steps: the bytes of a level file, the corner search, the run
// that follows arrows, and the solver. Levels are drawn as text where a case needs an exact layout
// and come from seeded mazes where many shapes are wanted. The search is measured against the
// costs of LabOracleCost, the solver against a recursion that replays arrow placements through
// RunLabLevel, so the solver tests rest on the run being right. The function below writes a level
// whose walls and keys are still empty; the tests then cut or pad its bytes to the length they
// need.
std::vector<std::uint8_t> Header(int w, int h, int sx, int sy, int ex, int ey)
{
    LabLevelData level;
    level.w = w;
    level.h = h;
    level.startX = sx;
    level.startY = sy;
    level.exitX = ex;
    level.exitY = ey;
    return WriteLabLevelFile(level);
}

TEST(LabyrinthFile, ATwelveByNineLevelIs888BytesAndReadsBack)
{
    // The file is a 24 byte header plus a wall byte and a key byte for each half-cell: 12 x 9
    // cells are 24 x 18 = 432 half-cells, so 24 + 2 * 432 = 888.
    const LabLevelData level = GenerateLabLevel(1, 12, 9, 3);
    const std::vector<std::uint8_t> bytes = WriteLabLevelFile(level);
    ASSERT_EQ(bytes.size(), 888u);
    EXPECT_EQ(bytes[0], 12);
    EXPECT_EQ(bytes[4], 9);
    LabLevelData read;
    std::string error;
    ASSERT_TRUE(ParseLabLevelFile(bytes, read, error)) << error;
    EXPECT_EQ(read.walls, level.walls);
    EXPECT_EQ(read.keys, level.keys);
    EXPECT_EQ(read.KeyCount(), 3);
    EXPECT_EQ(std::make_pair(read.startX, read.exitX), std::make_pair(level.startX, level.exitX));
}

TEST(LabyrinthFile, RefusedFilesLeaveTheLevelAsItWas)
{
    // Takes the bytes by value, so the caller's header stays whole. Padding with zeros to 24 + 8 *
    // w * h gives the right length, which leaves the bad field as the only reason to refuse the
    // file.
    const auto sized = [](std::vector<std::uint8_t> bytes, std::size_t total) {
        bytes.resize(total, 0);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> negative = sized(Header(2, 2, 0, 0, 1, 1), 24 + 32);
    // Bytes 0 to 3 hold the width with the lowest byte first, so 0xFF in byte 3 makes 0xFF000002,
    // which is negative as a signed number.
    negative[3] = 0xFF;  // w = -16777214
    const Case cases[] = {
        {"empty", {}},
        {"header cut", sized(Header(2, 2, 0, 0, 1, 1), 20)},
        {"width 0", sized(Header(0, 2, 0, 0, 1, 1), 24)},
        {"height 0", sized(Header(2, 0, 0, 0, 1, 1), 24)},
        {"negative width", negative},
        {"width 65", sized(Header(65, 1, 0, 0, 1, 1), 24 + 8 * 65)},
        {"height 65", sized(Header(1, 65, 0, 0, 1, 1), 24 + 8 * 65)},
        {"one byte short", sized(Header(2, 2, 0, 0, 1, 1), 24 + 31)},
        {"one byte long", sized(Header(2, 2, 0, 0, 1, 1), 24 + 33)},
        {"start left of the grid", sized(Header(2, 2, -1, 0, 1, 1), 24 + 32)},
        {"start below the grid", sized(Header(2, 2, 0, 4, 1, 1), 24 + 32)},
    };
    for (const Case& c : cases) {
        // The level already holds data, so a reader that stored fields before checking them would
        // show in the walls and the width.
        LabLevelData level = LevelFromRows({"S.", "E."});
        const LabLevelData before = level;
        std::string error;
        EXPECT_FALSE(ParseLabLevelFile(c.bytes, level, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(level.walls, before.walls) << c.what;
        EXPECT_EQ(level.w, before.w) << c.what;
    }
    // The largest size is taken, with its exit in the last cell.
    LabLevelData level;
    std::string error;
    EXPECT_TRUE(ParseLabLevelFile(sized(Header(64, 64, 127, 127, 127, 127), 24 + 8 * 64 * 64), level, error)) << error;
    // An exit off the grid is refused with the reader's message.
    const struct {
        int x, y;
        const char* message;
    } exits[] = {{500, -3, "the exit (500, -3) is off the board"},
                 {128, 0, "the exit (128, 0) is off the board"},
                 {0, 128, "the exit (0, 128) is off the board"},
                 {INT32_MIN, INT32_MAX, "the exit (-2147483648, 2147483647) is off the board"}};
    // 64 cells are 128 half-cells, so 127 is the last valid column or row and 128 the first one
    // outside.
    for (const auto& exit : exits) {
        EXPECT_FALSE(ParseLabLevelFile(sized(Header(64, 64, 127, 127, exit.x, exit.y), 24 + 8 * 64 * 64), level, error));
        EXPECT_EQ(error, exit.message);
    }
}

TEST(LabyrinthFile, KeyBytesAndTheTileTable)
{
    // A key byte of 4 counts towards the keys but is no key to collect.
    LabLevelData level = LevelFromRows({"#S....#.", "...k4..#", "..#..##.", "##..##.E"});
    EXPECT_EQ(level.KeyCount(), 2);
    EXPECT_EQ(RunLabLevel(level, {}).end, LabRunEnd::BadMove);
    // Cells read TL TR BL BR.
    EXPECT_EQ(LabTileIndex(level, 0, 0), 4);   // 1 0 0 0
    EXPECT_EQ(LabTileIndex(level, 1, 0), 15);  // 0 0 0 0
    // The position is given in cells, not half-cells: cell (3, 0) covers columns 6 and 7 of rows 0
    // and 1, which read "#." and ".#".
    EXPECT_EQ(LabTileIndex(level, 3, 0), 14);  // 1 0 0 1
    EXPECT_EQ(LabTileIndex(level, 0, 1), 1);   // 0 0 1 1
    EXPECT_EQ(LabTileIndex(level, 2, 1), 11);  // 0 1 1 1
    EXPECT_EQ(LabTileIndexOf(0, 0, 0, 0), 15);
    EXPECT_EQ(LabTileIndexOf(1, 1, 1, 1), 12);
    EXPECT_EQ(LabTileIndexOf(2, 0, 0, 0), 0) << "a wall byte of 2 matches no row";
}

// --- The corner search ---

std::vector<std::pair<int, int>> Cells(const cFinalPath& path)
{
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < path.Count(); ++i)
        cells.emplace_back(path.CellX(i), path.CellY(i));
    return cells;
}

// A path holds its start, its corners and its goal, so a straight way of any length has two
// points, and a start that is also the goal has one.
TEST(LabyrinthSearch, TheCasesOfTheSearch)
{
    using Cellv = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        Cellv cells;  // empty: no way
    };
    const Case cases[] = {
        {"a straight corridor: start and goal", {"S.....E.", "########"}, {{0, 0}, {6, 0}}},
        {"the goal is the start", {"S.......", "........"}, {{0, 0}}},
        {"one corner", {"S...", "###.", "###E", "####"}, {{0, 0}, {3, 0}, {3, 2}}},
        {"a walled-off goal", {"S.#E", "..#.", "..#.", "..#."}, {}},
    };
    for (const Case& c : cases) {
        LabLevelData level = LevelFromRows(c.rows);
        // One expected cell marks the case where start and goal coincide. A text row cannot put S
        // and E on the same half-cell, so the exit is moved onto the start here.
        if (c.cells.size() == 1) {
            level.exitX = level.startX;
            level.exitY = level.startY;
        }
        const std::shared_ptr<cFinalPath> path = FindLabPath(LabGridOf(level, level.startX, level.startY), level.exitX, level.exitY);
        if (c.cells.empty()) {
            EXPECT_FALSE(path) << c.what;
            continue;
        }
        ASSERT_TRUE(path) << c.what;
        EXPECT_EQ(Cells(*path), c.cells) << c.what;
        // Points lie at the centres of half-cells 16 units wide: half-cell (0, 0) gives (8, 8).
        EXPECT_EQ(path->points.front(), std::make_pair(16 * level.startX + 8, 16 * level.startY + 8)) << c.what;
        EXPECT_EQ(LabPathCost(*path), LabOracleCost(level, level.startX, level.startY, level.exitX, level.exitY)) << c.what;
    }
}

TEST(LabyrinthSearch, FewerTurnsWinBetweenWaysOfEqualLength)
{
    // Across open ground every shortest walk has the same length: the way
    // found turns once.
    for (const auto& exit : std::vector<std::pair<int, int>>{{6, 3}, {3, 3}, {7, 1}}) {
        LabLevelData level = LevelFromRows({"S.......", "........", "........", "........"});
        const std::shared_ptr<cFinalPath> path = FindLabPath(LabGridOf(level, 0, 0), exit.first, exit.second);
        ASSERT_TRUE(path);
        // Three points are the start, one corner and the goal. For (6, 3) the walk has 9 steps:
        // the first step and the turn cost 96 each, the other 7 cost 32 each, 416 in all. One more
        // turn would add 64.
        EXPECT_EQ(path->Count(), 3);
        EXPECT_EQ(LabPathCost(*path), LabOracleCost(level, 0, 0, exit.first, exit.second));
    }
}

TEST(LabyrinthSearch, TheFirstStepIsATurnAndTheBudgetEndsAnEndlessSearch)
{
    LabLevelData level = LevelFromRows({"S.......", "........"});
    EXPECT_EQ(LabOracleCost(level, 0, 0, 1, 0), 96);
    EXPECT_EQ(LabOracleCost(level, 0, 0, 3, 0), 96 + 2 * 32);
    EXPECT_EQ(LabOracleCost(level, 0, 0, 3, 1), 2 * 96 + 2 * 32);
    // A goal outside the open 64 x 64 grid is never reached: the search
    // gives up after 2000 expansions.
    LabLevelData open = RandomMaze(1, 64, 64, 0);
    // The open maze has 128 x 128 = 16384 half-cells, so the budget runs out long before the cells
    // do.
    cLabPathFinder finder;
    EXPECT_FALSE(finder.Search(LabGridOf(open, 0, 0), 0, 0, 200, 200));
    EXPECT_EQ(finder.GetIterations(), cLabPathFinder::kMaxIterations);
    EXPECT_FALSE(finder.Search(LabGridOf(open, 0, 0), -1, 0, 3, 3)) << "a start off the grid";
}

TEST(LabyrinthSearch, AUsedUpPoolSkipsTheNeighbourInsteadOfFailing)
{
    const LabLevelData level = LevelFromRows({"S.......", "#######.", "E.......", "########"});
    // All 17 free half-cells lie on the one way.
    for (const int pool : {0, 1, 16, 17, 40}) {
        cLabPathFinder finder;
        finder.SetPoolLimit(pool);
        const bool found = finder.Search(LabGridOf(level, level.startX, level.startY), level.startX, level.startY,
                                         level.exitX, level.exitY);
        // The way is 8 half-cells right, 1 down and 8 back, and each needs a place in the pool.
        // With 16 one is missing, and the search has to end without a way.
        EXPECT_EQ(found, pool >= 17) << pool;
        if (found) {
            const auto path = finder.BuildPath();
            ASSERT_TRUE(path);
            EXPECT_TRUE(IsFreeLabWalk(level, *path));
            EXPECT_EQ(path->Count(), 4);
        }
    }
}

TEST(LabyrinthSearch, SeededMazesAgainstTheDijkstraOracle)
{
    int ways = 0, equal = 0;
    for (unsigned seed = 1; seed <= 160; ++seed) {
        const int w = 1 + int(seed * 7 % 64), h = 1 + int(seed * 13 % 64);
        const LabLevelData level = RandomMaze(seed, w, h, int(seed % 4) * 10);
        const std::shared_ptr<cFinalPath> path =
            FindLabPath(LabGridOf(level, level.startX, level.startY), level.exitX, level.exitY);
        const int oracle = LabOracleCost(level, level.startX, level.startY, level.exitX, level.exitY);
        // A missing way is passed over, not compared: the maze may have put the exit into a wall
        // or cut it off, and the search has a budget as well.
        if (!path)
            continue;
        ++ways;
        ASSERT_GE(oracle, 0) << "seed " << seed;
        ASSERT_TRUE(IsFreeLabWalk(level, *path)) << "seed " << seed;
        EXPECT_EQ(path->CellX(path->Count() - 1), level.exitX);
        EXPECT_EQ(path->CellY(path->Count() - 1), level.exitY);
        EXPECT_GE(LabPathCost(*path), oracle) << "seed " << seed;
        equal += LabPathCost(*path) == oracle;
    }
    // Without these counts the loop would pass even if the search found nothing. More than half of
    // the 160 seeds must give a way, and more than half of those must match the oracle's cost.
    EXPECT_GT(ways, 80);
    EXPECT_GT(equal, ways / 2);
}

// --- Runs and the solver ---

TEST(LabyrinthRun, ArrowsKeysAndTheExit)
{
    // Start (1, 2) goes up first when up is open; an arrow into a wall is
    // passed over.
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<LabArrow> arrows;
        LabRunEnd end;
        int keys;
    };
    const std::vector<std::string> corridor = {"##########", "##########", "#S.k....E#", "##########"};
    const std::vector<std::string> aside = {"##########", "####k#####", "#S......E#", "##########"};
    // From (1, 2) the run goes up to (1, 1) and hits the wall above unless an arrow turns it.
    // Turned right there, it takes the key at (3, 1) and ends at the wall at (5, 1). With an arrow
    // down at (3, 1) it comes back to row 2, where the arrow at (3, 2) sends it to the exit.
    const std::vector<std::string> bend = {"##########", "#..k.#####", "#S...E####", "##########"};
    const Case cases[] = {
        {"straight to the exit with the key", corridor, {}, LabRunEnd::Won, 1},
        {"an arrow into a wall is passed over", corridor, {{5, 2, kLabUp}}, LabRunEnd::Won, 1},
        {"the exit with a key missing", aside, {}, LabRunEnd::MissingKeys, 0},
        {"up first, whatever the start's arrow says", bend, {{1, 2, kLabRight}}, LabRunEnd::BadMove, 0},
        {"turned right, then a bad move at the wall", bend, {{1, 1, kLabRight}}, LabRunEnd::BadMove, 1},
        {"key and arrow on one half-cell", bend, {{1, 1, kLabRight}, {3, 1, kLabDown}, {3, 2, kLabRight}},
         LabRunEnd::Won, 1},
    };
    for (const Case& c : cases) {
        const LabRunResult result = RunLabLevel(LevelFromRows(c.rows), c.arrows);
        EXPECT_EQ(result.end, c.end) << c.what;
        EXPECT_EQ(result.keysCollected, c.keys) << c.what;
    }
}

TEST(LabyrinthRun, NewArrowsAndTurnsFollowTheOpenWays)
{
    const LabLevelData level = LevelFromRows({"........", "###.....", "S...#...", ".#######"});
    // A new arrow tries down and then left; further clicks turn it on through left, up, right and
    // down, passing over blocked ways. At (2, 2) up and down are walls, so it swings between left
    // and right.
    EXPECT_EQ(LabNewArrowDirection(level, 2, 2), kLabLeft) << "down is blocked";
    EXPECT_EQ(LabTurnedArrowDirection(level, 2, 2, kLabLeft), kLabRight) << "up is blocked";
    EXPECT_EQ(LabTurnedArrowDirection(level, 2, 2, kLabRight), kLabLeft);
    EXPECT_EQ(LabNewArrowDirection(level, 3, 2), kLabLeft);
    EXPECT_EQ(LabTurnedArrowDirection(level, 3, 2, kLabLeft), kLabUp);
    // The first click places the arrow pointing left and the second turns it up. A blocked
    // direction cannot be reached by clicking and gives -1.
    EXPECT_EQ(LabClicksFor(level, 3, 2, kLabUp), 2);
    EXPECT_EQ(LabClicksFor(level, 3, 2, kLabDown), -1);
    const LabLevelData dead = LevelFromRows({"####", "#.#.", "####", "...."});
    EXPECT_EQ(LabNewArrowDirection(dead, 1, 1), kLabDown) << "nothing open: down";
    EXPECT_EQ(LabTurnedArrowDirection(dead, 1, 1, kLabDown), kLabDown);
    // The board has 24 x 18 half-cells. The places accepted here and those refused one step
    // further out pin the edges to columns 4 to 21 and rows 2 to 15.
    EXPECT_TRUE(IsLabArrowPlace(12, 9, 4, 2));
    EXPECT_TRUE(IsLabArrowPlace(12, 9, 21, 15));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{3, 5}, {22, 5}, {10, 1}, {10, 16}})
        EXPECT_FALSE(IsLabArrowPlace(12, 9, x, y)) << x << "," << y;
}

// Every placement of arrows on the placeable free half-cells.
bool BruteForceWins(const LabLevelData& level)
{
    std::vector<std::pair<int, int>> places;
    for (int y = 0; y < level.Rows(); ++y)
        for (int x = 0; x < level.Columns(); ++x)
            if (level.IsFree(x, y) && IsLabArrowPlace(level.w, level.h, x, y))
                places.emplace_back(x, y);
    std::vector<LabArrow> arrows;
    std::function<bool(std::size_t)> place = [&](std::size_t i) {
        if (i == places.size())
            return RunLabLevel(level, arrows).end == LabRunEnd::Won;
        if (place(i + 1))
            return true;
        for (int d = 0; d < 4; ++d) {
            // The run passes over an arrow into a wall, so trying one would repeat the branch
            // without an arrow.
            if (!level.IsOpen(places[i].first, places[i].second, d))
                continue;
            arrows.push_back({places[i].first, places[i].second, d});
            const bool won = place(i + 1);
            // Taken back before the result is looked at: the whole recursion shares this vector,
            // and each call has to leave it as it found it.
            arrows.pop_back();
            if (won)
                return true;
        }
        return false;
    };
    return place(0);
}

TEST(LabyrinthSolver, WinsTinyLevelsExactlyWhenABruteForceDoes)
{
    int wins = 0, losses = 0;
    for (unsigned seed = 1; seed <= 90; ++seed) {
        std::mt19937 random(seed);
        // Seeds divisible by 3 give 5 x 3 cells with 20 percent walls, the others 4 x 3 cells with
        // 30 or 40 percent.
        LabLevelData level = RandomMaze(seed, 4 + int(seed % 3 == 0), 3, 20 + int(seed % 3) * 10);
        // The start on the left margin, the exit on the right one, up to two keys.
        level.startX = 2;
        level.startY = 2 + int(random() % 2);
        level.walls[std::size_t(level.Columns() * level.startY + 2)] = 0;
        level.exitX = level.Columns() - 2;
        level.exitY = 2 + int(random() % 2);
        level.walls[std::size_t(level.Columns() * level.exitY + level.exitX)] = 0;
        level.walls[std::size_t(level.Columns() * level.startY + 3)] = 0;
        level.walls[std::size_t(level.Columns() * level.exitY + level.exitX - 1)] = 0;
        // Keys fall on columns 4 and 5 of rows 2 and 3. Two may land on the same half-cell and
        // leave one key, and one may land in a wall, where no run can collect it.
        for (unsigned k = random() % 3; k > 0; --k)
            level.keys[std::size_t(level.Columns() * (2 + int(random() % 2)) + 4 + int(random() % 2))] = 1;
        std::vector<LabArrow> arrows;
        const LabSolveEnd end = SolveLabLevel(level, arrows);
        // A solver that gave up has proved nothing, so its answer could not be compared with the
        // brute force.
        ASSERT_NE(end, LabSolveEnd::GaveUp) << "seed " << seed;
        const bool brute = BruteForceWins(level);
        ASSERT_EQ(end == LabSolveEnd::Won, brute) << "seed " << seed;
        if (brute) {
            ++wins;
            EXPECT_EQ(RunLabLevel(level, arrows).end, LabRunEnd::Won) << "seed " << seed;
            for (const LabArrow& arrow : arrows)
                EXPECT_TRUE(IsLabArrowPlace(level.w, level.h, arrow.x, arrow.y));
        } else {
            ++losses;
        }
    }
    // Both outcomes have to occur often enough, or a solver that gives the same answer for each
    // level could pass.
    EXPECT_GE(wins, 8);
    EXPECT_GE(losses, 8);
}

TEST(LabyrinthSolver, TheGeneratorsLevelsAreWonWithEveryArrowTaken)
{
    for (const unsigned seed : {1u, 2u}) {
        const LabLevelData level = GenerateLabLevel(seed, 12, 9, 3);
        EXPECT_EQ(level.KeyCount(), 3);
        std::vector<LabArrow> arrows;
        ASSERT_EQ(SolveLabLevel(level, arrows), LabSolveEnd::Won);
        const LabRunResult run = RunLabLevel(level, arrows);
        EXPECT_EQ(run.end, LabRunEnd::Won);
        // The arrows taken must add up to the arrows placed, so one left lying beside the way
        // would show.
        EXPECT_EQ(run.arrowsTaken, int(arrows.size()));
        EXPECT_EQ(run.keysCollected, 3);
        for (const LabArrow& arrow : arrows)
            EXPECT_GT(LabClicksFor(level, arrow.x, arrow.y, arrow.direction), 0);
    }
}

}  // namespace
