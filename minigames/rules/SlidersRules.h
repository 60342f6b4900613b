#pragma once
// The sliding-block puzzle without the engine: the board grid and its cell
// codes, the slide rule, the hint's search state, a breadth-first oracle
// over block positions, the level generator and the level file writer. The
// game's board, the placeholder generator and the tests share them.
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "search/StateSearch.h"

namespace Tesmi {
namespace Sliders {

// Cell codes: 0 to 124 a block's index.
constexpr std::uint8_t kExitCell = 125;   // "}"
constexpr std::uint8_t kEmptyCell = 126;  // "~"
constexpr std::uint8_t kWallCell = 127;
// What the hint's state can hold: a 9 x 9 grid with its border and a 4-bit
// coordinate for each of 20 blocks.
constexpr int kMaxDimension = 7;
constexpr int kMaxBlocks = 20;
constexpr int kStateSide = kMaxDimension + 2;
constexpr int kStateCells = kStateSide * kStateSide;
constexpr std::uint8_t kNoPosition = 15;

// Rows of cells, [row][column]; N + 2 of each for a board of dimension N.
using Grid = std::vector<std::vector<std::uint8_t>>;

// Walls around N x N empty cells.
void InitGrid(Grid& grid, int dimension);
// The `length` cells from [row][column] going right (horizontal) or down are
// inside the grid and empty.
bool AreCellsFree(const Grid& grid, int row, int column, bool horizontal, int length);
// Writes `code` into those cells; cells outside the grid are left out.
void FillCells(int length, Grid& grid, int row, int column, bool horizontal, std::uint8_t code);

// A slide looked at from the block's end: the empty cells before the first
// cell that is not empty, and that cell's code.
struct SlideScan {
    int count = 0;
    std::uint8_t stop = kWallCell;
};
// cellAt(row, column) answers a cell's code; every grid has walls around it,
// so the scan ends inside it.
template <class CellAt>
SlideScan ScanSlide(CellAt cellAt, int row, int column, bool horizontal, int length, int direction)
{
    SlideScan scan;
    int r = row, c = column;
    if (horizontal)
        c = direction > 0 ? column + length : column - 1;
    else
        r = direction > 0 ? row + length : row - 1;
    for (;;) {
        const std::uint8_t code = cellAt(r, c);
        if (code != kEmptyCell) {
            scan.stop = code;
            return scan;
        }
        ++scan.count;
        if (horizontal)
            c += direction;
        else
            r += direction;
    }
}

// A block of a level: start and goal cell (top or left), shape and key flag.
struct BlockSpec {
    int row = 1;
    int column = 1;
    int goalRow = 1;
    int goalColumn = 1;
    bool horizontal = false;
    int length = 2;
    bool key = false;
};

struct Level {
    int dimension = 6;
    int exitColumn = 1;
    std::vector<BlockSpec> blocks;
};

// The level as its file holds it.
std::string WriteLevelXml(const Level& level);

// What the search needs of the board: each block's shape, the exit cell and
// the first key block (-1 when none).
struct Layout {
    int blockCount = 0;
    std::array<std::uint8_t, kMaxBlocks> length{};
    std::array<bool, kMaxBlocks> horizontal{};
    int exitRow = 0;
    int exitColumn = 0;
    int key = -1;
};

// One search's board and the one-entry cache of SlidersState::FindBlock.
struct SearchBoard {
    Layout layout;
    mutable int cachedBlock = -1;
    mutable int cachedRow = 0;
    mutable int cachedColumn = 0;
    // Set by SearchHint for its one search: each block's line in
    // the start (the row of a horizontal block, the column of a vertical one),
    // which its slides never leave, and the first cell of each block in the
    // goal the search estimates towards. A state's blocks are then found from
    // its coordinates, without a scan of its grid.
    bool linesKnown = false;
    std::array<std::int8_t, kMaxBlocks> line{};
    std::array<std::int8_t, kMaxBlocks> goalRow{};
    std::array<std::int8_t, kMaxBlocks> goalColumn{};
};

}  // namespace Sliders

// The move that produced a state.
struct SlidersMove {
    int block = 0;
    bool positive = true;
    int cells = 0;
};

class SlidersState;
using AStarSearch = cStateSearch<SlidersState>;

// A position of the hint's search: the grid in 9 x 9 form and each block's
// coordinate (column of a horizontal block's left cell, row of a vertical
// one's top cell) in 4 bits. States compare by their coordinates only.
class SlidersState {
public:
    std::uint8_t grid[Sliders::kStateCells];
    std::uint8_t size;  // rows of the board's grid
    const Sliders::SearchBoard* board;
    SlidersMove move;
    std::uint8_t positions[Sliders::kMaxBlocks / 2];

    static SlidersState FromGrid(const SlidersMove& move, const Sliders::SearchBoard& board, const Sliders::Grid& grid);
    static SlidersState FromMove(const SlidersMove& move, int size, const Sliders::SearchBoard& board,
                                 const std::uint8_t* grid);
    // Slides the block in the 81-byte grid as the board does; false, with
    // the grid unchanged, when it cannot move. The exit is not empty.
    bool SlideBlock(std::uint8_t* cells, int block, int direction, int& slid) const;
    // Offers every one-slide successor but the parent's state; a successor
    // that finds the pool empty is dropped.
    bool GetSuccessors(AStarSearch& search, const SlidersState* parent) const;
    bool IsSameState(const SlidersState& other) const;
    // The cell above the exit holds the first key block.
    bool IsGoal() const;
    float GetCost(const SlidersState&) const { return 1.0f; }
    float GoalDistanceEstimate(const SlidersState& goal) const;
    // The block's first cell in row-major order; (1, 1) when it is absent.
    void FindBlock(int block, int& row, int& column) const;
    int Position(int block) const;

    // The search's names for the operations above.
    float Estimate(const SlidersState& goal) const { return GoalDistanceEstimate(goal); }
    bool MatchesGoal(SlidersState&) const { return IsGoal(); }
    bool Expand(AStarSearch& search, const SlidersState* parent) const { return GetSuccessors(search, parent); }
    float StepCost(const SlidersState& successor) const { return GetCost(successor); }
    bool SameAs(const SlidersState& other) const { return IsSameState(other); }
    // Of the position bytes, which are all IsSameState compares.
    std::size_t Hash() const;

private:
    void FindBlockIn(const std::uint8_t* cells, int block, int& row, int& column) const;
    // FindBlock's answer from the coordinates when the board knows the
    // lines, else FindBlock's.
    void Locate(int block, int& row, int& column) const;
    // SlideBlock of the block whose first cell is at [row][column].
    bool SlideFrom(std::uint8_t* cells, int block, int row, int column, int direction, int& slid) const;
    std::uint8_t At(int row, int column) const { return grid[row * Sliders::kStateSide + column]; }
};

namespace Sliders {

// The hint's search on a board: its result (AStarSearch's 2 succeeded, 3
// failed, 4 out of nodes) and, after a success, the moves from the start to
// the goal node (whose move is the goal state's: the key, +1, 3 cells).
struct HintResult {
    int state = 0;
    int steps = 0;
    std::vector<SlidersMove> path;
};
// The search gives up (failed) after this many expansions: a damaged level
// with a vast number of positions ends the hint soon (the shipped levels take
// at most a few hundred). A board whose key can never stand above the exit
// (no key, or a key whose line misses that cell) fails without a search.
constexpr int kHintStepLimit = 5000;
HintResult SearchHint(const Layout& layout, const Grid& grid, const Grid& goalGrid);

// The board of a level as the game builds it: blocks on taken or outside
// cells are left out, the next taking their index; goal cells may overlap.
struct Board {
    int dimension = 0;
    Layout layout;
    Grid grid;
    Grid goalGrid;
    std::vector<BlockSpec> blocks;  // the blocks placed, row and column where they are now
};
// Both grids of the dimension, no blocks and no exit yet.
void InitBoard(Board& board, int dimension);
// Writes the exit code into both grids at [row][column] (when inside them).
void SetExit(Board& board, int row, int column);
// False, with nothing added, for a 21st block or one whose cells are outside
// the grid or not empty. Goal cells outside the grid are not written.
bool AddBlock(Board& board, const BlockSpec& block);
Board BuildBoard(const Level& level);

// A slide on the board: the cells it went and whether the key left through
// the exit (it then stays in its last cells of the grid).
struct SlideResult {
    int count = 0;
    bool keyLeaves = false;
};
// Nothing for an index of no block or a direction other than +1 and -1.
SlideResult SlideOnBoard(Board& board, int block, int direction);

// Breadth-first search over block positions, written apart from the grid
// code: every reachable position up to `limit` is visited, or, with
// stopAtGoal, those up to the nearest goal.
struct OracleResult {
    bool solvable = false;
    bool complete = true;  // every reachable position was visited
    int reachable = 0;
    std::vector<SlidersMove> shortest;  // the moves to the nearest goal
};
OracleResult SolveByOracle(const Level& level, int limit, bool stopAtGoal = false);

// A level of the given dimension with a vertical key of length 2 in the
// exit column, random blocks around it, at most 4000 reachable positions,
// solvable by the oracle in at least `minMoves` moves and by the hint's
// search; the goal cells are where the
// oracle's solution leaves the blocks. The same seed gives the same level.
Level GenerateLevel(std::uint32_t seed, int dimension, int minMoves, int maxBlocks);

}  // namespace Sliders
}  // namespace Tesmi
