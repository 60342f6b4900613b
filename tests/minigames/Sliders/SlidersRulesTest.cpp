// The sliding-block rules without the engine: the grid, the slide and the
// key's way out, the hint's state and search, and the search checked against
// a breadth-first oracle on seeded generated boards.
#include "minigames/rules/SlidersRules.h"

#include "minigames/PinnedHints.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace Tesmi;
using namespace Tesmi::Sliders;

namespace {

// Checks the block rules as plain data. Levels are written by hand with small builders or drawn
// from a seed; BuildBoard turns one into a grid, a goal grid and a list of blocks, and
// SlideOnBoard then changes that board in place. The search works on states copied from such a
// grid, and its moves are replayed on a board to prove them, each replay needing a board of its
// own. Walls stand at 0 and dimension + 1, so playable cells count from 1; a block's row and
// column name its top or left cell, and its goal is its start unless a test moves it.
BlockSpec Vertical(int row, int column, int length, bool key = false)
{
    BlockSpec block;
    block.row = block.goalRow = row;
    block.column = block.goalColumn = column;
    block.length = length;
    block.key = key;
    return block;
}

// Horizontal(2, 2, 2) covers columns 2 and 3 of row 2; the flag only changes the way the length
// runs from the same first cell.
BlockSpec Horizontal(int row, int column, int length)
{
    BlockSpec block = Vertical(row, column, length);
    block.horizontal = true;
    return block;
}

// The order of the blocks matters: their places in the list become the numbers used in the grid
// and in moves, as long as every block fits.
Level MakeLevel(int dimension, int exitColumn, std::vector<BlockSpec> blocks)
{
    Level level;
    level.dimension = dimension;
    level.exitColumn = exitColumn;
    level.blocks = std::move(blocks);
    return level;
}

// Plays the moves on the board; true when the last one takes the key out.
bool PlayMoves(Board& board, const std::vector<SlidersMove>& moves)
{
    // Only the last move may take the key out, so the flag is overwritten each time and must still
    // be false when the next move starts. An empty list gives false, even for a key already above
    // the exit. The cells of a move are not used: a slide goes as far as it can.
    bool out = false;
    for (const SlidersMove& move : moves) {
        EXPECT_FALSE(out) << "a move after the key left";
        out = SlideOnBoard(board, move.block, move.positive ? 1 : -1).keyLeaves;
    }
    return out;
}

// Eight is the dimension plus a wall on each side. The exit takes the place of one wall cell in
// row 7, and its neighbour at column 3 stays wall.
TEST(SlidersBoard, DimensionSixIsAnEightByEightGridWithWallsAndTheExitInTheBottomRow)
{
    const Board board = BuildBoard(MakeLevel(6, 4, {}));
    ASSERT_EQ(board.grid.size(), 8u);
    for (const auto& row : board.grid)
        ASSERT_EQ(row.size(), 8u);
    EXPECT_EQ(board.grid[7][4], kExitCell);
    EXPECT_EQ(board.goalGrid[7][4], kExitCell);
    EXPECT_EQ(board.grid[0][3], kWallCell);
    EXPECT_EQ(board.grid[3][0], kWallCell);
    EXPECT_EQ(board.grid[3][7], kWallCell);
    EXPECT_EQ(board.grid[7][3], kWallCell);
    EXPECT_EQ(board.grid[1][1], kEmptyCell);
    EXPECT_EQ(board.grid[6][6], kEmptyCell);
    EXPECT_EQ(board.layout.exitRow, 7);
}

TEST(SlidersBoard, AKeyInTheExitColumnSlidesOutAndKeepsItsLastCells)
{
    Board board = BuildBoard(MakeLevel(6, 4, {Vertical(3, 4, 2, true)}));
    // The key goes from rows 3-4 to rows 5-6, where the next cell down is the exit. The count is
    // 2: the step into the exit is not in it, and the grid still holds the key's number in its
    // last two cells.
    const SlideResult slide = SlideOnBoard(board, 0, 1);
    EXPECT_EQ(slide.count, 2);
    EXPECT_TRUE(slide.keyLeaves);
    EXPECT_EQ(board.grid[5][4], 0);
    EXPECT_EQ(board.grid[6][4], 0);
    EXPECT_EQ(board.grid[3][4], kEmptyCell);
    EXPECT_EQ(board.blocks[0].row, 5);
}

TEST(SlidersBoard, BlocksSlideToTheFirstObstacleAndABlockedSlideMovesNothing)
{
    // Block 0 lies in row 2, columns 2-3; blocks 1 and 2 share column 6, in rows 1-3 and 4-5. The
    // exit is far off in column 1, so that no slide here can end in it.
    Board board = BuildBoard(MakeLevel(6, 1, {Horizontal(2, 2, 2), Vertical(1, 6, 3), Vertical(4, 6, 2)}));
    const Grid before = board.grid;
    EXPECT_EQ(SlideOnBoard(board, 2, -1).count, 0) << "against block 1";
    EXPECT_EQ(board.grid, before);
    // Columns 4 and 5 are free and column 6 is taken, so the block moves by 2. The way back, from
    // column 4 to the wall, is 3, one more than it came.
    const SlideResult right = SlideOnBoard(board, 0, 1);
    EXPECT_EQ(right.count, 2) << "up to the vertical block in column 6";
    EXPECT_FALSE(right.keyLeaves);
    EXPECT_EQ(board.blocks[0].column, 4);
    EXPECT_EQ(SlideOnBoard(board, 0, -1).count, 3);
    EXPECT_EQ(board.blocks[0].column, 1);
    EXPECT_EQ(SlideOnBoard(board, 2, 1).count, 1) << "onto the wall, not out: no exit in column 6";
    // Indexes of no block and odd directions do nothing.
    EXPECT_EQ(SlideOnBoard(board, 3, 1).count, 0);
    EXPECT_EQ(SlideOnBoard(board, -1, 1).count, 0);
    EXPECT_EQ(SlideOnBoard(board, 0, 2).count, 0);
}

TEST(SlidersBoard, BlocksOnTakenOrOutsideCellsAndA21stAreLeftOutAndTheNextTakesTheIndex)
{
    Board board;
    InitBoard(board, 6);
    // The exit goes in before the blocks, so that AddBlock can refuse the one reaching from row 6
    // into the exit cell in row 7.
    SetExit(board, 7, 3);
    EXPECT_TRUE(AddBlock(board, Vertical(1, 1, 2)));
    EXPECT_FALSE(AddBlock(board, Horizontal(2, 1, 2))) << "overlaps block 0";
    EXPECT_FALSE(AddBlock(board, Vertical(6, 3, 2))) << "over the exit";
    EXPECT_FALSE(AddBlock(board, Horizontal(1, 6, 2))) << "into the wall";
    EXPECT_FALSE(AddBlock(board, Vertical(-5, 1000000, 3))) << "outside the grid";
    EXPECT_FALSE(AddBlock(board, Vertical(2147483647, 2, 3))) << "rows that would overflow";
    // Start cells decide whether a block is taken; a goal off the grid is no reason to refuse it
    // and is simply not written.
    BlockSpec farGoal = Vertical(1, 2, 2);
    farGoal.goalRow = 2147483647;
    farGoal.goalColumn = -3;
    EXPECT_TRUE(AddBlock(board, farGoal)) << "a goal outside writes no goal cell";
    // Five blocks were refused since block 0, and none of them used up a number.
    EXPECT_EQ(board.grid[1][2], 1) << "the next block takes index 1";
    // The expected goal grid comes from a second board holding block 0 alone, so any cell written
    // for the far goal would show up as a difference.
    EXPECT_EQ(board.goalGrid, [] {
        Board plain;
        InitBoard(plain, 6);
        SetExit(plain, 7, 3);
        AddBlock(plain, Vertical(1, 1, 2));
        return plain.goalGrid;
    }());
    Board full;
    InitBoard(full, 7);
    // Blocks of one cell fill the rows from the top, seven to a row: the last, i = 19, lands at
    // row 3, column 6. Cell 7, 7 is therefore free, and only the number of blocks can be the
    // reason for the refusal below.
    for (int i = 0; i < kMaxBlocks; ++i)
        ASSERT_TRUE(AddBlock(full, Vertical(1 + i / 7, 1 + i % 7, 1)));
    EXPECT_FALSE(AddBlock(full, Vertical(7, 7, 1))) << "a 21st block, on free cells";
    EXPECT_EQ(full.layout.blockCount, kMaxBlocks);
}

TEST(SlidersLevelXml, TheWriterGivesTheRootAndOneSliderPerBlock)
{
    // The goal row differs from the row here, so a writer that mixed up the two would be noticed.
    BlockSpec key = Vertical(2, 3, 2, true);
    key.goalRow = 5;
    const std::string xml = WriteLevelXml(MakeLevel(6, 3, {key, Horizontal(4, 1, 3)}));
    EXPECT_NE(xml.find("<SlidersLevelDefinition dimention=\"6\" exitPosition=\"3\">"), std::string::npos);
    EXPECT_NE(xml.find("<slider row=\"2\" col=\"3\" goalRow=\"5\" goalCol=\"3\" isHorizontal=\"false\" length=\"2\" "
                       "isKey=\"true\"/>"),
              std::string::npos);
    EXPECT_NE(xml.find("isHorizontal=\"true\" length=\"3\" isKey=\"false\""), std::string::npos);
}

TEST(SlidersState, PositionsCompareStatesAndTheCachedFindBlockGivesTheFullScansAnswer)
{
    // Position gives the one coordinate that can change: the row of a vertical block, the column
    // of a horizontal one. So block 1, in row 5 from column 2, answers 2, not 5.
    const Board board = BuildBoard(MakeLevel(6, 4, {Vertical(2, 4, 2, true), Horizontal(5, 2, 3), Vertical(1, 1, 3)}));
    // States made with this SearchBoard share its layout and its cache, so the layout has to be
    // set before the first state is made.
    SearchBoard search;
    search.layout = board.layout;
    const SlidersState state = SlidersState::FromGrid(SlidersMove{}, search, board.grid);
    EXPECT_EQ(state.size, 8);
    EXPECT_EQ(state.Position(0), 2);
    EXPECT_EQ(state.Position(1), 2);
    EXPECT_EQ(state.Position(2), 1);
    EXPECT_EQ(state.Position(3), kNoPosition);
    // The cache holds block 1's row; after the block moved the answer follows it.
    int row = 0, column = 0;
    state.FindBlock(1, row, column);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(column, 2);
    // SlideBlock writes into the cells it is given. Working on a copy leaves the first state as it
    // was, to be compared with the moved one below.
    std::uint8_t cells[kStateCells];
    std::memcpy(cells, state.grid, sizeof cells);
    int slid = 0;
    ASSERT_TRUE(state.SlideBlock(cells, 1, 1, slid));
    // The block covers columns 2-4 of row 5 and finds 5 and 6 free, so it moves by 2 and starts at
    // column 4.
    EXPECT_EQ(slid, 2);
    const SlidersState moved = SlidersState::FromMove(SlidersMove{1, true, slid}, state.size, search, cells);
    moved.FindBlock(1, row, column);
    EXPECT_EQ(column, 4);
    EXPECT_FALSE(moved.IsSameState(state));
    // A vertical block's cache is its column; block 0 found from the top.
    moved.FindBlock(0, row, column);
    EXPECT_EQ(row, 2);
    moved.FindBlock(0, row, column);
    EXPECT_EQ(row, 2);
    // For a number that is not on the board the answer is 1, 1. Block 2 really stands there, so
    // the answer alone does not tell a missing block from a found one.
    moved.FindBlock(7, row, column);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1) << "no such block";
    // The cache is kept per search: another board's search starts empty.
    SearchBoard other;
    EXPECT_EQ(other.cachedBlock, -1);
}

TEST(SlidersState, TheEstimateCountsTheWayAndWhatStandsInIt)
{
    // Key at rows 1-2 of column 3, its goal rows 5-6; a horizontal block in row 4 stands in the way.
    BlockSpec key = Vertical(1, 3, 2, true);
    // The key has four rows to go, from 1 to 5. The other block covers columns 2-3 of row 4, which
    // puts it in the key's column.
    key.goalRow = 5;
    Board board = BuildBoard(MakeLevel(6, 3, {key, Horizontal(4, 2, 2)}));
    SearchBoard search;
    search.layout = board.layout;
    const SlidersState start = SlidersState::FromGrid(SlidersMove{}, search, board.grid);
    // The goal is a state like any other, made from the goal grid with the same layout, so the two
    // can be compared block by block.
    const SlidersState goal = SlidersState::FromGrid(SlidersMove{0, true, 3}, search, board.goalGrid);
    // Key: |1 - 5| + 2 x (cell [4][3] taken) + 20 = 26; the other block is at its goal.
    EXPECT_FLOAT_EQ(start.GoalDistanceEstimate(goal), 26.0f);
    // The fixed 20 is added only for a key away from its goal; a state measured against itself
    // must give 0.
    EXPECT_FLOAT_EQ(goal.GoalDistanceEstimate(goal), 0.0f);
}

// One row of the table below: the state the search should end in and the number of moves in its
// path. The name only marks the failing case in messages.
struct HintCase {
    const char* name;
    Level level;
    int state;
    std::size_t length;
};

TEST(SlidersHint, TheSearchFindsTheWayOrFails)
{
    // In "a block first" the bar in row 4 covers columns 1-2 and must slide right before the key
    // in column 2 can go down: two moves. In "no slide at all" two blocks fill the 2 by 2 board. A
    // vertical key never changes its column, so one beside the exit's column can't be solved.
    const HintCase cases[] = {
        {"key above the exit", MakeLevel(6, 4, {Vertical(5, 4, 2, true)}), AStarSearch::kSucceeded, 0},
        {"one move", MakeLevel(6, 4, {Vertical(4, 4, 2, true)}), AStarSearch::kSucceeded, 1},
        {"a block first", MakeLevel(5, 2, {Vertical(1, 2, 2, true), Horizontal(4, 1, 2)}), AStarSearch::kSucceeded,
         2},
        {"no slide at all", MakeLevel(2, 2, {Vertical(1, 1, 2, true), Vertical(1, 2, 2)}), AStarSearch::kFailed, 0},
        {"no key", MakeLevel(5, 2, {Vertical(1, 2, 2)}), AStarSearch::kFailed, 0},
        {"a key off the exit's column", MakeLevel(5, 2, {Vertical(1, 3, 2, true)}), AStarSearch::kFailed, 0},
    };
    for (const HintCase& c : cases) {
        const Board board = BuildBoard(c.level);
        const HintResult hint = SearchHint(board.layout, board.grid, board.goalGrid);
        EXPECT_EQ(hint.state, c.state) << c.name;
        ASSERT_EQ(hint.path.size(), c.length) << c.name;
        // An empty path stands both for a failure and for a key already above the exit, which is
        // why the state is compared separately.
        if (!hint.path.empty()) {
            const SlidersMove& last = hint.path.back();
            EXPECT_EQ(last.block, board.layout.key) << c.name << ": the goal state's move ends every way";
            EXPECT_TRUE(last.positive) << c.name;
            // The last move says 3 cells whatever the real distance: in "one move" the key only
            // goes from row 4 to row 5. Don't take it for the length of the slide.
            EXPECT_EQ(last.cells, 3) << c.name;
        }
    }
}

// A board of many positions whose key stands in the exit's column but can
// never pass the full row below it: the search gives up within its bound of
// expansions. A better way to a position already open moves that one entry
// of the open heap: about 13 entries placed an expansion, where rebuilding
// the whole open list for each better way placed some 430.
TEST(SlidersHint, AWalledInKeyGivesUpWithinTheBoundMovingOneHeapEntryABetterWay)
{
    // The bar of length 7 fills row 7 from wall to wall and can't move, while the short blocks
    // above it have room and make the many positions.
    std::vector<BlockSpec> blocks = {Vertical(2, 4, 2, true), Horizontal(7, 1, 7), Vertical(2, 6, 2), Vertical(4, 7, 2)};
    for (int row = 1; row <= 5; row += 2)
        blocks.push_back(Horizontal(row, 1, 2));
    const Board board = BuildBoard(MakeLevel(7, 4, blocks));
    // A block that does not fit is left out, so the count proves that all seven are on the board.
    ASSERT_EQ(board.layout.blockCount, 7);
    // The counter belongs to the thread and keeps growing, so the search's own share is the
    // difference between two readings.
    const std::uint64_t placedBefore = SearchHeap::PlacedOnThisThread();
    const HintResult hint = SearchHint(board.layout, board.grid, board.goalGrid);
    const std::uint64_t placed = SearchHeap::PlacedOnThisThread() - placedBefore;
    EXPECT_EQ(hint.state, AStarSearch::kFailed);
    EXPECT_LE(hint.steps, kHintStepLimit);
    EXPECT_GT(hint.steps, 1000) << "many positions were searched";
    EXPECT_TRUE(hint.path.empty());
    // The limit of 100 an expansion lies between the two figures given above, well clear of both.
    EXPECT_LT(placed, 100u * static_cast<std::uint64_t>(hint.steps));
    PinnedHints::ExpectKept("sliders-vast-board", {PinnedHints::SlidersLine(hint)});
}

// On seeded random boards of 4 to 6 with fewer than 10000 reachable
// positions the search succeeds exactly when the oracle reaches the goal, and
// its moves played in order take the key out. Its answers are kept.
TEST(SlidersHint, AgreesWithTheBreadthFirstOracleOnSeededBoards)
{
    // With a fixed seed the draws repeat from run to run. Adding, removing or reordering a draw
    // changes the boards that follow, and the kept answers with them.
    std::mt19937 random(20261213);
    std::vector<std::string> pinned;
    int compared = 0, solved = 0;
    long hintMoves = 0, oracleMoves = 0;
    for (int round = 0; round < 400 && compared < 120; ++round) {
        Level level;
        level.dimension = 4 + static_cast<int>(random() % 3);
        level.exitColumn = 1 + static_cast<int>(random() % static_cast<unsigned>(level.dimension));
        // The row stops one short of the dimension so that both cells of the key fit. One draw in
        // four puts it in column 1, often away from the exit, which brings in boards that can't be
        // solved.
        BlockSpec key = Vertical(1 + static_cast<int>(random() % static_cast<unsigned>(level.dimension - 1)),
                                 random() % 4 == 0 ? 1 : level.exitColumn, 2, true);
        level.blocks.push_back(key);
        const int blocks = 2 + static_cast<int>(random() % 8);
        for (int i = 0; i < blocks; ++i) {
            BlockSpec block = random() % 2 ? Horizontal(1, 1, 2) : Vertical(1, 1, 2);
            block.length = random() % 4 == 0 ? 3 : 2;
            // Places are drawn without a look at the length or at other blocks; AddBlock refuses a
            // block that does not fit.
            block.row = block.goalRow = 1 + static_cast<int>(random() % static_cast<unsigned>(level.dimension));
            block.column = block.goalColumn = 1 + static_cast<int>(random() % static_cast<unsigned>(level.dimension));
            level.blocks.push_back(block);
        }
        const OracleResult oracle = SolveByOracle(level, 10000);
        // An oracle stopped by its limit has proved nothing either way, so the board is passed
        // over and does not count.
        if (!oracle.complete)
            continue;
        ++compared;
        Board board = BuildBoard(level);
        const HintResult hint = SearchHint(board.layout, board.grid, board.goalGrid);
        pinned.push_back("round " + std::to_string(round) + ": " + PinnedHints::SlidersLine(hint));
        ASSERT_EQ(hint.state == AStarSearch::kSucceeded, oracle.solvable) << WriteLevelXml(level);
        if (!oracle.solvable)
            continue;
        ++solved;
        // The key already stands above the exit. PlayMoves would give false for an empty list, so
        // this case is checked apart.
        if (oracle.shortest.empty()) {
            EXPECT_TRUE(hint.path.empty());
            continue;
        }
        EXPECT_TRUE(PlayMoves(board, hint.path)) << WriteLevelXml(level);
        // The replay of the hint has moved the blocks, so the oracle's way needs a fresh board.
        Board again = BuildBoard(level);
        EXPECT_TRUE(PlayMoves(again, oracle.shortest)) << WriteLevelXml(level);
        // The search may take a longer way than the oracle but never a shorter one.
        EXPECT_GE(hint.path.size(), oracle.shortest.size());
        hintMoves += static_cast<long>(hint.path.size());
        oracleMoves += static_cast<long>(oracle.shortest.size());
    }
    // Guards against a change in the drawing that leaves too few boards for the agreement to mean
    // something.
    EXPECT_GE(compared, 100);
    EXPECT_GE(solved, 20);
    PinnedHints::ExpectKept("sliders-oracle-boards", pinned);
    std::printf("[ sliders ] %d boards, %d solvable: the search's ways %ld moves against the oracle's shortest %ld\n",
                compared, solved, hintMoves, oracleMoves);
}

TEST(SlidersGenerator, TheSameSeedGivesTheSameProvenLevel)
{
    const Level level = GenerateLevel(3, 5, 4, 7);
    // The levels are compared as their XML text, so one comparison covers the dimension, the exit
    // and the blocks.
    EXPECT_EQ(WriteLevelXml(level), WriteLevelXml(GenerateLevel(3, 5, 4, 7)));
    ASSERT_FALSE(level.blocks.empty());
    EXPECT_TRUE(level.blocks[0].key);
    EXPECT_FALSE(level.blocks[0].horizontal);
    EXPECT_EQ(level.blocks[0].column, level.exitColumn);
    const OracleResult oracle = SolveByOracle(level, 100000);
    EXPECT_TRUE(oracle.solvable);
    EXPECT_GE(oracle.shortest.size(), 4u);
    // The goal cells are where the oracle's way leaves the blocks.
    Board board = BuildBoard(level);
    EXPECT_TRUE(PlayMoves(board, oracle.shortest));
    EXPECT_THROW(GenerateLevel(1, 9, 4, 7), std::invalid_argument);
}

}  // namespace
