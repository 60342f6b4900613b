// The sliding-block board's grid rules and the level file writer.
#include "minigames/rules/SlidersRules.h"

#include <sstream>

namespace Tesmi {
namespace Sliders {

namespace {

// Coordinates come from files: wide enough that row + length cannot overflow.
bool Inside(const Grid& grid, long long row, long long column)
{
    // The row must be proved valid before grid[row] is read for its length; the order of the
    // conditions does that.
    return row >= 0 && column >= 0 && row < static_cast<long long>(grid.size()) &&
           column < static_cast<long long>(grid[static_cast<std::size_t>(row)].size());
}

// Does no range check, so callers ask Inside first.
std::uint8_t& Cell(Grid& grid, int row, int column)
{
    return grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

}  // namespace

// A dimension of 6 gives 8 x 8 cells with 1 to 6 empty; zero or less gives 2 x 2 walls. Board
// coordinates therefore count from 1.
void InitGrid(Grid& grid, int dimension)
{
    const std::size_t side = static_cast<std::size_t>(dimension > 0 ? dimension + 2 : 2);
    grid.assign(side, std::vector<std::uint8_t>(side, kWallCell));
    for (std::size_t row = 1; row + 1 < side; ++row)
        for (std::size_t column = 1; column + 1 < side; ++column)
            grid[row][column] = kEmptyCell;
}

bool AreCellsFree(const Grid& grid, int row, int column, bool horizontal, int length)
{
    if (length < 1)
        return false;
    for (int i = 0; i < length; ++i) {
        const long long r = horizontal ? row : static_cast<long long>(row) + i;
        const long long c = horizontal ? static_cast<long long>(column) + i : column;
        if (!Inside(grid, r, c) || grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != kEmptyCell)
            return false;
    }
    return true;
}

void FillCells(int length, Grid& grid, int row, int column, bool horizontal, std::uint8_t code)
{
    for (int i = 0; i < length; ++i) {
        const long long r = horizontal ? row : static_cast<long long>(row) + i;
        const long long c = horizontal ? static_cast<long long>(column) + i : column;
        // Skips instead of stopping, because a block that begins outside the grid may still reach
        // into it.
        if (!Inside(grid, r, c))
            continue;
        grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = code;
    }
}

void InitBoard(Board& board, int dimension)
{
    // Starting from a fresh Board also drops old blocks and sets the key back to -1, so this has
    // to run before SetExit and AddBlock.
    board = Board();
    board.dimension = dimension;
    InitGrid(board.grid, dimension);
    InitGrid(board.goalGrid, dimension);
}

void SetExit(Board& board, int row, int column)
{
    board.layout.exitRow = row;
    board.layout.exitColumn = column;
    for (Grid* grid : {&board.grid, &board.goalGrid})
        if (Inside(*grid, row, column))
            Cell(*grid, row, column) = kExitCell;
}

bool AddBlock(Board& board, const BlockSpec& block)
{
    const int index = static_cast<int>(board.blocks.size());
    // The index becomes the cell code, and the limit of 20 keeps it below the exit, empty and wall
    // codes. Only the start cells are tested; goal cells are written over whatever is there.
    if (index >= kMaxBlocks || !AreCellsFree(board.grid, block.row, block.column, block.horizontal, block.length))
        return false;
    const auto code = static_cast<std::uint8_t>(index);
    FillCells(block.length, board.grid, block.row, block.column, block.horizontal, code);
    FillCells(block.length, board.goalGrid, block.goalRow, block.goalColumn, block.horizontal, code);
    board.blocks.push_back(block);
    Layout& layout = board.layout;
    layout.length[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(block.length);
    layout.horizontal[static_cast<std::size_t>(index)] = block.horizontal;
    layout.blockCount = index + 1;
    if (block.key && layout.key < 0)
        layout.key = index;
    return true;
}

// The exit lies in the bottom wall row, row 7 for dimension 6. It is set before the blocks, so
// AddBlock finds that cell not empty and refuses a block covering it. A refused block is dropped
// silently, and later indices then differ from those in level.blocks.
Board BuildBoard(const Level& level)
{
    Board board;
    InitBoard(board, level.dimension);
    SetExit(board, level.dimension + 1, level.exitColumn);
    for (const BlockSpec& block : level.blocks)
        AddBlock(board, block);
    return board;
}

SlideResult SlideOnBoard(Board& board, int block, int direction)
{
    SlideResult result;
    if (block < 0 || block >= static_cast<int>(board.blocks.size()) || (direction != 1 && direction != -1))
        return result;
    BlockSpec& moved = board.blocks[static_cast<std::size_t>(block)];
    // The scan starts just beyond the block, so the block's own cells need not be cleared first.
    // Anything outside the grid answers as a wall, which ends the scan.
    const SlideScan scan = ScanSlide([&](int r, int c) { return Inside(board.grid, r, c) ? Cell(board.grid, r, c) : kWallCell; },
                                     moved.row, moved.column, moved.horizontal, moved.length, direction);
    result.count = scan.count;
    // True also when the key already stands next to the exit and the count is 0.
    result.keyLeaves = moved.key && scan.stop == kExitCell;
    // Old cells are cleared before the new ones are written because they can overlap: a horizontal
    // block of length 3 moving from column 2 to 3 clears 2 to 4, then fills 3 to 5. The other
    // order would erase 3 and 4.
    FillCells(moved.length, board.grid, moved.row, moved.column, moved.horizontal, kEmptyCell);
    (moved.horizontal ? moved.column : moved.row) += scan.count * direction;
    FillCells(moved.length, board.grid, moved.row, moved.column, moved.horizontal, static_cast<std::uint8_t>(block));
    return result;
}

// Only the exit's column is written, as BuildBoard derives its row from the dimension. Blocks keep
// their order, which decides their indices when the board is built. Values are numbers and true or
// false, so nothing needs XML escaping.
std::string WriteLevelXml(const Level& level)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n";
    out << "<SlidersLevelDefinition dimention=\"" << level.dimension << "\" exitPosition=\"" << level.exitColumn
        << "\">\n";
    for (const BlockSpec& block : level.blocks) {
        out << "  <slider row=\"" << block.row << "\" col=\"" << block.column << "\" goalRow=\"" << block.goalRow
            << "\" goalCol=\"" << block.goalColumn << "\" isHorizontal=\"" << (block.horizontal ? "true" : "false")
            << "\" length=\"" << block.length << "\" isKey=\"" << (block.key ? "true" : "false") << "\"/>\n";
    }
    out << "</SlidersLevelDefinition>\n";
    return out.str();
}

}  // namespace Sliders
}  // namespace Tesmi
