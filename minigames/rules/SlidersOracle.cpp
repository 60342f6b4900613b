// The sliding-block puzzle's breadth-first oracle over block positions, kept
// apart from the grid code it checks, and the level generator it proves.
#include <deque>
#include <stdexcept>
#include <unordered_map>

#include "minigames/rules/SlidersRules.h"

namespace Tesmi {
namespace Sliders {

namespace {

// Each block's coordinate along its axis, 3 bits each.
using Key = std::uint64_t;

// The part of a block that slides leave alone; its changing coordinate is kept in the Key.
struct Shape {
    int fixed;  // the row of a horizontal block, the column of a vertical one
    int length;
    bool horizontal;
};

// Coordinates run from 1 to at most 7, so 3 bits hold one, and 20 blocks take 60 of the 64 bits.
// {2, 5} packs to 2 + 5 * 8 = 42. A larger kMaxDimension or many more blocks would make keys
// collide.
Key Pack(const std::vector<int>& coordinates)
{
    Key key = 0;
    for (std::size_t i = 0; i < coordinates.size(); ++i)
        key |= static_cast<Key>(coordinates[i]) << (3 * i);
    return key;
}

// The key does not tell how many blocks it holds, so the caller passes the count.
std::vector<int> Unpack(Key key, std::size_t count)
{
    std::vector<int> coordinates(count);
    for (std::size_t i = 0; i < count; ++i)
        coordinates[i] = static_cast<int>((key >> (3 * i)) & 7);
    return coordinates;
}

// Which block covers each cell of the N x N field, -1 for none.
std::vector<int> Occupancy(const std::vector<Shape>& shapes, const std::vector<int>& coordinates, int dimension)
{
    std::vector<int> cells(static_cast<std::size_t>(dimension * dimension), -1);
    for (std::size_t b = 0; b < shapes.size(); ++b) {
        for (int i = 0; i < shapes[b].length; ++i) {
            const int row = shapes[b].horizontal ? shapes[b].fixed : coordinates[b] + i;
            const int column = shapes[b].horizontal ? coordinates[b] + i : shapes[b].fixed;
            // Coordinates count from 1, so row 2, column 3 of a 6 x 6 field is cell 8. There is no
            // range check: the blocks come from BuildBoard, which placed them on empty cells
            // inside the walls.
            cells[static_cast<std::size_t>((row - 1) * dimension + column - 1)] = static_cast<int>(b);
        }
    }
    return cells;
}

// Solved means the key covers the cell above the exit. With dimension 6, a vertical key of length
// 2 in the exit column is there at coordinate 5, since 5 + 2 - 1 = 6.
bool IsSolved(const std::vector<Shape>& shapes, const std::vector<int>& coordinates, int key, int dimension,
              int exitColumn)
{
    if (key < 0)
        return false;
    const Shape& shape = shapes[static_cast<std::size_t>(key)];
    const int at = coordinates[static_cast<std::size_t>(key)];
    if (shape.horizontal)
        return shape.fixed == dimension && at <= exitColumn && exitColumn < at + shape.length;
    return shape.fixed == exitColumn && at + shape.length - 1 == dimension;
}

}  // namespace

// Positions are nodes, and a slide as far as the block can go is one step, so `shortest` counts
// slides and not cells. Move indices refer to the blocks BuildBoard placed.
OracleResult SolveByOracle(const Level& level, int limit, bool stopAtGoal)
{
    OracleResult result;
    const Board board = BuildBoard(level);
    const int n = board.dimension;
    if (n < 1 || n > kMaxDimension)
        return result;
    std::vector<Shape> shapes;
    std::vector<int> start;
    for (const BlockSpec& block : board.blocks) {
        shapes.push_back({block.horizontal ? block.row : block.column, block.length, block.horizontal});
        start.push_back(block.horizontal ? block.column : block.row);
    }
    const int key = board.layout.key;
    struct Visit {
        Key parent;
        SlidersMove move;
    };
    // Serves as both the visited set and the way back: each entry keeps the position it was first
    // reached from and the move that led here.
    std::unordered_map<Key, Visit> visited;
    std::deque<Key> queue;
    const Key first = Pack(start);
    visited.emplace(first, Visit{first, SlidersMove{}});
    queue.push_back(first);
    bool found = false;
    Key goal = first;
    if (IsSolved(shapes, start, key, n, level.exitColumn)) {
        found = true;
    }
    while (!queue.empty() && !(stopAtGoal && found)) {
        const Key current = queue.front();
        queue.pop_front();
        const std::vector<int> coordinates = Unpack(current, shapes.size());
        const std::vector<int> cells = Occupancy(shapes, coordinates, n);
        for (std::size_t b = 0; b < shapes.size(); ++b) {
            const Shape& shape = shapes[b];
            for (const int direction : {-1, 1}) {
                int count = 0;
                // Counts free cells from just beyond the block to the field's edge. For coordinate
                // 2, length 2 and n 6, going forward starts at 4; if 4 to 6 are free, the count is
                // 3 and the new coordinate 5. The exit is outside the field, so the key stops in
                // the last row.
                for (int at = direction > 0 ? coordinates[b] + shape.length : coordinates[b] - 1; at >= 1 && at <= n;
                     at += direction) {
                    const int row = shape.horizontal ? shape.fixed : at;
                    const int column = shape.horizontal ? at : shape.fixed;
                    if (cells[static_cast<std::size_t>((row - 1) * n + column - 1)] >= 0)
                        break;
                    ++count;
                }
                if (count == 0)
                    continue;
                std::vector<int> next = coordinates;
                next[b] += count * direction;
                const Key packed = Pack(next);
                // Known positions are sorted out before the limit is tested; otherwise meeting one
                // again at the limit would mark a full search as incomplete.
                if (visited.count(packed) != 0)
                    continue;
                if (static_cast<int>(visited.size()) >= limit) {
                    result.complete = false;
                    continue;
                }
                visited.emplace(packed, Visit{current, SlidersMove{static_cast<int>(b), direction > 0, count}});
                queue.push_back(packed);
                // Positions are added in order of distance, so the first solved one has the fewest
                // slides and later ones must not replace it.
                if (!found && IsSolved(shapes, next, key, n, level.exitColumn)) {
                    found = true;
                    goal = packed;
                }
            }
        }
    }
    result.reachable = static_cast<int>(visited.size());
    if (!queue.empty())
        result.complete = false;
    result.solvable = found;
    if (found) {
        // Follows the parents back from the goal, inserting in front so the moves come out in
        // playing order. A start that is already solved gives an empty list.
        for (Key at = goal; at != first; at = visited.at(at).parent)
            result.shortest.insert(result.shortest.begin(), visited.at(at).move);
    }
    return result;
}

// Draws random boards until one passes both searches, and throws after 60 failed attempts. The
// smallest dimension, 3, keeps the bounds given to `below` at 1 or more.
Level GenerateLevel(std::uint32_t seed, int dimension, int minMoves, int maxBlocks)
{
    if (dimension < 3 || dimension > kMaxDimension)
        throw std::invalid_argument("a sliding-block level needs a dimension from 3 to 7");
    std::mt19937 random(seed);
    // Plain modulo on mt19937, whose sequence the standard fixes, keeps levels equal across
    // libraries; std::uniform_int_distribution would not. Adding or reordering draws changes the
    // level of a seed.
    auto below = [&](int bound) { return static_cast<int>(random() % static_cast<std::uint32_t>(bound)); };
    constexpr int kAttempts = 60;
    constexpr int kOracleLimit = 4000;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Level level;
        level.dimension = dimension;
        level.exitColumn = 1 + below(dimension);
        BlockSpec key;
        key.key = true;
        key.horizontal = false;
        key.length = 2;
        key.column = level.exitColumn;
        // With dimension 6 the row is 1 to 4, so the key's lower cell is at most in row 5 and the
        // level does not start solved.
        key.row = 1 + below(dimension - 2);
        level.blocks.push_back(key);
        Board board = BuildBoard(level);
        // maxBlocks includes the key. The level takes a block only when the board did, so both
        // lists share the same indices.
        for (int tries = 0; tries < 200 && static_cast<int>(level.blocks.size()) < maxBlocks; ++tries) {
            BlockSpec block;
            block.horizontal = below(2) == 0;
            block.length = below(4) == 0 ? 3 : 2;
            const int along = 1 + below(dimension - block.length + 1);
            const int across = 1 + below(dimension);
            block.row = block.horizontal ? across : along;
            block.column = block.horizontal ? along : across;
            if (AddBlock(board, block))
                level.blocks.push_back(block);
        }
        // Few enough positions that the hint's search, whose pool holds 10000
        // nodes, can always go through all of them.
        const OracleResult oracle = SolveByOracle(level, kOracleLimit);
        if (!oracle.complete || !oracle.solvable || static_cast<int>(oracle.shortest.size()) < minMoves)
            continue;
        // The goal cells: where the oracle's solution leaves every block.
        Board solved = board;
        // The oracle's moves are full slides, as SlideOnBoard makes them, so the block and
        // direction are enough to replay them.
        for (const SlidersMove& move : oracle.shortest)
            SlideOnBoard(solved, move.block, move.positive ? 1 : -1);
        for (std::size_t i = 0; i < level.blocks.size(); ++i) {
            level.blocks[i].goalRow = solved.blocks[i].row;
            level.blocks[i].goalColumn = solved.blocks[i].column;
        }
        // The first board's goal grid was filled from the default goal cells, so it is rebuilt
        // before the hint's search uses it.
        board = BuildBoard(level);
        if (SearchHint(board.layout, board.grid, board.goalGrid).state != AStarSearch::kSucceeded)
            continue;
        return level;
    }
    throw std::runtime_error("no sliding-block level of dimension " + std::to_string(dimension) + " for seed " +
                             std::to_string(seed));
}

}  // namespace Sliders
}  // namespace Tesmi
