// The hint's search state of the sliding-block puzzle and the search over it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "minigames/rules/SlidersRules.h"

namespace Tesmi {

using namespace Sliders;

namespace {

// Packs one coordinate per block, two blocks to a byte: an even block takes the low nibble, an odd
// one the high. A horizontal block stores its column, a vertical one its row. Block 3, horizontal
// with its first cell in column 2, turns positions[1] from 0xFF into 0x2F. The grid, size and
// board must be filled in beforehand, since all three are read here.
void ComputePositions(SlidersState& state)
{
    // A block that is not found on the grid keeps the nibble 15.
    std::memset(state.positions, 0xFF, sizeof state.positions);
    const Layout& layout = state.board->layout;
    bool seen[kMaxBlocks] = {};
    for (int row = 0; row < state.size; ++row) {
        for (int column = 0; column < state.size; ++column) {
            const int code = state.grid[row * kStateSide + column];
            // Codes from blockCount up are no blocks. Only the first cell met in row-major order
            // counts, which is a block's leftmost or topmost one.
            if (code >= layout.blockCount || seen[code])
                continue;
            seen[code] = true;
            const int coordinate = layout.horizontal[static_cast<std::size_t>(code)] ? column : row;
            std::uint8_t& byte = state.positions[code / 2];
            const std::uint8_t nibble = static_cast<std::uint8_t>(coordinate & 0x0F);
            byte = code % 2 == 0 ? static_cast<std::uint8_t>((byte & 0xF0) | nibble)
                                 : static_cast<std::uint8_t>((byte & 0x0F) | (nibble << 4));
        }
    }
}

}  // namespace

SlidersState SlidersState::FromGrid(const SlidersMove& move, const SearchBoard& board, const Grid& source)
{
    SlidersState state;
    // Cells that the source does not cover stay walls, so a small or ragged grid is closed off on
    // its right and lower sides.
    std::memset(state.grid, kWallCell, sizeof state.grid);
    const int size = std::min(static_cast<int>(source.size()), kStateSide);
    for (int row = 0; row < size; ++row) {
        const auto& cells = source[static_cast<std::size_t>(row)];
        const int width = std::min(static_cast<int>(cells.size()), kStateSide);
        for (int column = 0; column < width; ++column)
            state.grid[row * kStateSide + column] = cells[static_cast<std::size_t>(column)];
    }
    state.size = static_cast<std::uint8_t>(size);
    // The state keeps only a pointer, so the board must outlive the state and its copies.
    state.board = &board;
    state.move = move;
    ComputePositions(state);
    return state;
}

// The cells must be a whole grid array with kStateSide cells to a row, whatever the size is,
// because the full array is copied.
SlidersState SlidersState::FromMove(const SlidersMove& move, int size, const SearchBoard& board,
                                    const std::uint8_t* cells)
{
    SlidersState state;
    std::memcpy(state.grid, cells, sizeof state.grid);
    state.size = static_cast<std::uint8_t>(std::min(size, kStateSide));
    state.board = &board;
    state.move = move;
    ComputePositions(state);
    return state;
}

int SlidersState::Position(int block) const
{
    if (block < 0 || block >= kMaxBlocks)
        return kNoPosition;
    const std::uint8_t byte = positions[block / 2];
    // Undoes the packing of ComputePositions: from the byte 0x2F, block 2 reads 15 and block 3
    // reads 2.
    return block % 2 == 0 ? (byte & 0x0F) : (byte >> 4);
}

// Finds the first cell of a block, trying the line remembered from the last full scan before
// scanning the whole grid. Although const, it writes to the cache in the board, which the states
// of that board share. The cache holds one block at a time and pays off when the same block is
// looked up repeatedly.
void SlidersState::FindBlockIn(const std::uint8_t* cells, int block, int& row, int& column) const
{
    const SearchBoard& cache = *board;
    const Layout& layout = cache.layout;
    if (cache.cachedBlock == block && block >= 0 && block < layout.blockCount) {
        // A block stays in its row or column: look there first.
        const bool horizontal = layout.horizontal[static_cast<std::size_t>(block)];
        for (int i = 0; i < size; ++i) {
            const int r = horizontal ? cache.cachedRow : i;
            const int c = horizontal ? i : cache.cachedColumn;
            // The remembered row or column is checked against the size and the cell's content, so
            // a stale entry only costs the full scan below.
            if (r >= 0 && r < size && c >= 0 && c < size && cells[r * kStateSide + c] == block) {
                row = r;
                column = c;
                cache.cachedRow = r;
                cache.cachedColumn = c;
                return;
            }
        }
    }
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            if (cells[r * kStateSide + c] == block) {
                row = r;
                column = c;
                cache.cachedBlock = block;
                cache.cachedRow = r;
                cache.cachedColumn = c;
                return;
            }
        }
    }
    // A missing block yields (1, 1) and leaves the cache alone. SlideFrom tests the cell for the
    // block, so this answer cannot move another piece.
    row = 1;
    column = 1;
}

void SlidersState::FindBlock(int block, int& row, int& column) const
{
    FindBlockIn(grid, block, row, column);
}

// Gives the same answer as FindBlock without a scan, once KnowLines has filled the lines: the line
// comes from the board and the coordinate along it from the packed positions.
void SlidersState::Locate(int block, int& row, int& column) const
{
    const SearchBoard& cache = *board;
    if (!cache.linesKnown || block < 0 || block >= cache.layout.blockCount) {
        FindBlock(block, row, column);
        return;
    }
    // The coordinate is the first cell's along the block's line, as the
    // row-major scan finds it.
    const int at = Position(block);
    const int line = cache.line[static_cast<std::size_t>(block)];
    if (at == kNoPosition) {
        row = 1;
        column = 1;
    } else if (cache.layout.horizontal[static_cast<std::size_t>(block)]) {
        row = line;
        column = at;
    } else {
        row = at;
        column = line;
    }
}

bool SlidersState::SlideBlock(std::uint8_t* cells, int block, int direction, int& slid) const
{
    const Layout& layout = board->layout;
    if (block < 0 || block >= layout.blockCount)
        return false;
    int row = 0, column = 0;
    FindBlockIn(cells, block, row, column);
    return SlideFrom(cells, block, row, column, direction, slid);
}

// Slides the block whose first cell is (row, column) as far as ScanSlide counts, working directly
// on the given cells. On false the cells and slid are left unchanged.
bool SlidersState::SlideFrom(std::uint8_t* cells, int block, int row, int column, int direction, int& slid) const
{
    const Layout& layout = board->layout;
    if (cells[row * kStateSide + column] != block)
        return false;
    const bool horizontal = layout.horizontal[static_cast<std::size_t>(block)];
    const int length = layout.length[static_cast<std::size_t>(block)];
    const int side = size;
    const SlideScan scan = ScanSlide(
        [&](int r, int c) {
            return r >= 0 && c >= 0 && r < side && c < side ? cells[r * kStateSide + c] : kWallCell;
        },
        row, column, horizontal, length, direction);
    if (scan.count == 0)
        return false;
    const int shift = scan.count * direction;
    // The whole old span is cleared before the new one is written because they may overlap. A
    // block of length 3 at columns 0 to 2, slid by 1, covers 1 to 3: clearing afterwards would
    // wipe columns 1 and 2.
    for (int i = 0; i < length; ++i)
        cells[(horizontal ? row : row + i) * kStateSide + (horizontal ? column + i : column)] = kEmptyCell;
    for (int i = 0; i < length; ++i) {
        const int r = horizontal ? row : row + i + shift;
        const int c = horizontal ? column + i + shift : column;
        cells[r * kStateSide + c] = static_cast<std::uint8_t>(block);
    }
    slid = scan.count;
    return true;
}

// Offers the search at most two successors per block, one for each direction in which it can
// slide. A block missing from the grid gives none, since SlideFrom refuses it.
bool SlidersState::GetSuccessors(AStarSearch& search, const SlidersState* parent) const
{
    const Layout& layout = board->layout;
    for (int block = 0; block < layout.blockCount; ++block) {
        int row = 0, column = 0;
        Locate(block, row, column);
        const int coordinate = layout.horizontal[static_cast<std::size_t>(block)] ? column : row;
        for (const int direction : {-1, 1}) {
            SlidersState next;
            std::memcpy(next.grid, grid, sizeof next.grid);
            int slid = 0;
            if (!SlideFrom(next.grid, block, row, column, direction, slid))
                continue;
            next.size = size;
            next.board = board;
            next.move = SlidersMove{block, direction > 0, slid};
            // Only the slid block's coordinate changes: its first cell moved
            // along its line.
            std::memcpy(next.positions, positions, sizeof positions);
            // Patching one nibble spares a new ComputePositions scan and must give the same value:
            // coordinate 2 slid back by 2 becomes 0. The positions have to be right before the
            // parent test, which compares nothing else.
            std::uint8_t& byte = next.positions[block / 2];
            const auto nibble = static_cast<std::uint8_t>((coordinate + direction * slid) & 0x0F);
            byte = block % 2 == 0 ? static_cast<std::uint8_t>((byte & 0xF0) | nibble)
                                  : static_cast<std::uint8_t>((byte & 0x0F) | (nibble << 4));
            // Sliding straight back would only recreate the parent.
            if (parent != nullptr && next.IsSameState(*parent))
                continue;
            // Without a free node the successor is dropped and the search goes on.
            search.PushSuccessor(next);
        }
    }
    return true;
}

// Comparing positions is enough among states of one board: blocks never leave their lines, so the
// coordinates along them fix the grid. The move that led here is ignored.
bool SlidersState::IsSameState(const SlidersState& other) const
{
    return std::memcmp(positions, other.positions, sizeof positions) == 0;
}

// FNV-1a over the same bytes that IsSameState compares, so equal states have equal hashes.
std::size_t SlidersState::Hash() const
{
    std::size_t hash = 14695981039346656037ull;
    for (const std::uint8_t byte : positions)
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

// Only the key's place decides: the cell above the exit must hold it, wherever the other blocks
// stand. The goal grid serves the estimate alone.
bool SlidersState::IsGoal() const
{
    const Layout& layout = board->layout;
    const int row = layout.exitRow - 1;
    const int column = layout.exitColumn;
    if (layout.key < 0 || row < 0 || row >= size || column < 0 || column >= size)
        return false;
    return At(row, column) == layout.key;
}

// Sums over the blocks the cells to their goal place, 2 for each occupied cell on the way and 20
// for being out of place. A block of length 2 going from column 0 to 4 with one of columns 2 and 3
// taken adds 4 + 2 + 20 = 26.
float SlidersState::GoalDistanceEstimate(const SlidersState& goal) const
{
    const Layout& layout = board->layout;
    float total = 0;
    for (int block = 0; block < layout.blockCount; ++block) {
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
        Locate(block, r1, c1);
        if (board->linesKnown) {
            r2 = board->goalRow[static_cast<std::size_t>(block)];
            c2 = board->goalColumn[static_cast<std::size_t>(block)];
        } else {
            goal.FindBlock(block, r2, c2);
        }
        const int length = layout.length[static_cast<std::size_t>(block)];
        int taken = 0;
        int distance = 0;
        if (r1 == r2) {
            // Starts past the block's own cells at the lower end and stops before the higher
            // coordinate. When both coordinates agree the loop does not run.
            for (int c = std::min(c1, c2) + length; c <= std::max(c1, c2) - 1; ++c)
                if (c < size && At(r1, c) != kEmptyCell)
                    ++taken;
            distance = std::abs(c1 - c2) + 2 * taken;
        } else {
            for (int r = std::min(r1, r2) + length; r <= std::max(r1, r2) - 1; ++r)
                if (r < size && At(r, c1) != kEmptyCell)
                    ++taken;
            distance = std::abs(r1 - r2) + 2 * taken;
        }
        if (distance > 0)
            distance += 20;
        total += static_cast<float>(distance);
    }
    return total;
}

namespace Sliders {

namespace {

// Fills the board's lines from the start and its goal cells from the goal.
void KnowLines(SearchBoard& board, const SlidersState& start, const SlidersState& goal)
{
    const Layout& layout = board.layout;
    for (int block = 0; block < layout.blockCount; ++block) {
        const auto at = static_cast<std::size_t>(block);
        int row = 0, column = 0;
        // FindBlock scans the grid itself; the lines that Locate would use are only being filled
        // here.
        start.FindBlock(block, row, column);
        board.line[at] = static_cast<std::int8_t>(layout.horizontal[at] ? row : column);
        goal.FindBlock(block, row, column);
        board.goalRow[at] = static_cast<std::int8_t>(row);
        board.goalColumn[at] = static_cast<std::int8_t>(column);
    }
    // Set last, as it switches Locate and the estimate over to the arrays just filled.
    board.linesKnown = true;
}

// Whether the key can ever stand above the exit: a block slides only along
// its line, so a vertical key must be in the exit's column and a horizontal
// one in the row above the exit.
bool KeyCanReachTheExit(const SearchBoard& board, const SlidersState& start)
{
    const Layout& layout = board.layout;
    const int row = layout.exitRow - 1;
    const int column = layout.exitColumn;
    if (layout.key < 0 || start.Position(layout.key) == kNoPosition || row < 0 || row >= start.size || column < 0 ||
        column >= start.size)
        return false;
    const auto key = static_cast<std::size_t>(layout.key);
    return board.line[key] == (layout.horizontal[key] ? row : column);
}

}  // namespace

// Returns the slides from the grid to a solved position in playing order. On any result but
// success the path stays empty.
HintResult SearchHint(const Layout& layout, const Grid& grid, const Grid& goalGrid)
{
    HintResult result;
    // Both states and their successors point to this local board, so it is declared before the
    // search and outlives it.
    SearchBoard board;
    board.layout = layout;
    const SlidersState start = SlidersState::FromGrid(SlidersMove{0, true, 0}, board, grid);
    const SlidersState goal = SlidersState::FromGrid(SlidersMove{layout.key, true, 3}, board, goalGrid);
    KnowLines(board, start, goal);
    if (!KeyCanReachTheExit(board, start)) {
        // No position of this board is the goal: the search would visit
        // every one it can reach for nothing.
        result.state = AStarSearch::kFailed;
        return result;
    }
    auto search = std::make_unique<AStarSearch>();
    search->Begin(start, goal);
    search->mStepLimit = kHintStepLimit;
    result.state = search->Run();
    result.steps = search->mStepCount;
    if (result.state != AStarSearch::kSucceeded)
        return result;
    // A goal node without a parent is the start itself: nothing to do.
    const AStarSearch::Node* first = search->GetStart();
    for (const AStarSearch::Node* node = search->GetGoal(); node != nullptr && node != first && node->parent != nullptr;
         node = node->parent)
        result.path.push_back(node->state.move);
    // The walk along the parents collected the moves from the goal back to the start.
    std::reverse(result.path.begin(), result.path.end());
    // The moves are copied out first, as the path is read from the solution's nodes.
    search->ReleaseSolution();
    return result;
}

}  // namespace Sliders
}  // namespace Tesmi
