#pragma once
// The arrow labyrinth's rules without the engine: the level's byte file, its
// half-cell grid (2w x 2h half-cells of 40 pixels, walls and keys), the
// corner search that walks the character back and shows the hint, the run of
// the character over laid arrows, the solver that lays arrows to win, the
// Dijkstra oracle the search is checked against, and the level generator.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tesmi {

// Directions of the character and the arrows: 0 up, 1 right, 2 down, 3 left;
// turning clockwise is + 1 modulo 4.
constexpr int kLabUp = 0, kLabRight = 1, kLabDown = 2, kLabLeft = 3;
constexpr int kLabDx[4] = {0, 1, 0, -1};
constexpr int kLabDy[4] = {-1, 0, 1, 0};

// The corner search's table is 128 x 128 half-cells: a level has 1 to 64
// cells each way.
constexpr int kLabMaxCells = 64;
constexpr int kLabHeaderBytes = 24;

// The level as its file holds it.
struct LabLevelData {
    int w = 0, h = 0;
    int startX = 0, startY = 0;
    int exitX = 0, exitY = 0;
    std::vector<std::uint8_t> walls;  // 2h rows of 2w bytes: 0 free
    std::vector<std::uint8_t> keys;   // same order; bit 0 or 1 places a key

    int Columns() const { return 2 * w; }
    int Rows() const { return 2 * h; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < 2 * w && y < 2 * h; }
    bool IsFree(int x, int y) const { return Inside(x, y) && walls[std::size_t(2 * w * y + x)] == 0; }
    bool IsOpen(int x, int y, int direction) const
    {
        return IsFree(x + kLabDx[direction & 3], y + kLabDy[direction & 3]);
    }
    // Keys to collect: every non-zero key byte.
    int KeyCount() const;
};

// The file's bytes: six little-endian int32 (w, h, start, exit), the walls,
// the keys. False with the reason in `error` when the size is outside 1 to
// 64, the length is not 24 + 8wh or the start lies off the grid; `out` is
// then unchanged.
bool ParseLabLevelFile(const std::vector<std::uint8_t>& bytes, LabLevelData& out, std::string& error);
std::vector<std::uint8_t> WriteLabLevelFile(const LabLevelData& level);

// The cell's picture: the row of the tile table its four wall bytes match, 0
// when none does.
int LabTileIndex(const LabLevelData& level, int cx, int cy);
int LabTileIndexOf(int topLeft, int topRight, int bottomLeft, int bottomRight);

// Arrows are laid only inside the margins: half-cell columns 4 to 2w - 3 and
// rows 2 to 2h - 3.
bool IsLabArrowPlace(int w, int h, int x, int y);
// The direction a new arrow takes on the half-cell: down, else left, up,
// right; down when none is open.
int LabNewArrowDirection(const LabLevelData& level, int x, int y);
// The next open direction clockwise; the same when none other is open.
int LabTurnedArrowDirection(const LabLevelData& level, int x, int y, int direction);
// Clicks that leave an arrow pointing that way on a free half-cell (the
// first lays it); -1 when no click sequence does.
int LabClicksFor(const LabLevelData& level, int x, int y, int direction);

// --- The corner search ---

// A way as its corners: half-cell (x, y) is the point (16x + 8, 16y + 8);
// the first point is the start, the last the goal.
struct cFinalPath {
    std::vector<std::pair<int, int>> points;
    int Count() const { return int(points.size()); }
    int CellX(int i) const { return points[std::size_t(i)].first / 16; }
    int CellY(int i) const { return points[std::size_t(i)].second / 16; }
};

// What the search walks: the wall rows of a level of w x h cells and the
// character's half-cell, the start of every search.
struct LabSearchGrid {
    const std::uint8_t* walls = nullptr;  // 2h rows of 2w bytes
    int w = 0, h = 0;
    int startX = 0, startY = 0;
};

struct LabPathNode {
    LabPathNode* parent = nullptr;
    int x = 0, y = 0;
    int g = 0, f = 0;
    std::uint8_t code = 0;  // entry: 0 down, 2 right, 4 up, 6 left, 8 the start
    bool open = false, closed = false;
};

// A best-first search over half-cells that prefers straight lines: a step
// on costs 32, a turn (and the first step) 96; the estimate is 32 per
// half-cell of Manhattan distance. Nodes come from a pool of 16,384, one per
// half-cell of the 128 x 128 table, which a generation byte shared by all
// searches validates without clearing.
class cLabPathFinder {
public:
    static constexpr int kTableSide = 128;
    static constexpr int kPoolSize = kTableSide * kTableSide;
    static constexpr int kStraightCost = 32;
    static constexpr int kTurnCost = 96;
    static constexpr int kMaxIterations = 2000;
    static constexpr std::uint8_t kStartCode = 8;

    cLabPathFinder();
    // Empties the pool, the open list and the goal; advances the generation.
    void Reset();
    void SetMaxIterations(int iterations) { mMaxIterations = iterations; }
    // Uses at most `size` nodes of the pool (a smaller pool for tests).
    void SetPoolLimit(int size);
    bool Search(const LabSearchGrid& level, int startX, int startY, int goalX, int goalY);
    // The start, every corner and the goal; null without a goal node.
    std::shared_ptr<cFinalPath> BuildPath();
    int GetIterations() const { return mIterations; }

    int Estimate(int x16, int y16) const;
    // The half-cell's node of this search; null once the pool is used up.
    LabPathNode* NodeAt(int x, int y);

private:
    void ExpandNode(LabPathNode* node);
    void TryNeighbour(LabPathNode* current, int x, int y, int code);
    void InsertOpen(LabPathNode* node);
    void RepositionOpen(LabPathNode* node);
    LabPathNode* PeekBest() const { return mOpen.empty() ? nullptr : mOpen.back(); }
    // The goal's chain without the nodes in the middle of straight runs.
    std::vector<const LabPathNode*> CompressPath() const;
    bool IsWall(int x, int y) const;

    std::vector<LabPathNode> mPool;
    int mNextFree = 0;
    int mPoolLimit = kPoolSize;
    std::vector<LabPathNode*> mTable;
    std::vector<LabPathNode*> mOpen;
    LabSearchGrid mLevel;
    int mStartX = 0, mStartY = 0, mGoalX = 0, mGoalY = 0;
    int mIterations = 0;
    int mMaxIterations = kMaxIterations;
    LabPathNode* mGoalNode = nullptr;
};

// One search with 2000 expansions from the grid's start to the goal; null
// when it finds no way.
std::shared_ptr<cFinalPath> FindLabPath(const LabSearchGrid& level, int goalX, int goalY);
LabSearchGrid LabGridOf(const LabLevelData& level, int startX, int startY);

// --- The oracle ---

// The cheapest way's cost by Dijkstra over half-cell and entry direction
// with the search's costs; -1 when the goal cannot be reached.
int LabOracleCost(const LabLevelData& level, int startX, int startY, int goalX, int goalY);
// The cost the search gives a way of corners: 96 for each straight run and
// 32 for each further step of it.
int LabPathCost(const cFinalPath& path);
// Every run between corners is straight and over free half-cells.
bool IsFreeLabWalk(const LabLevelData& level, const cFinalPath& path);

// --- Runs, the solver and the generator ---

struct LabArrow {
    int x = 0, y = 0, direction = 0;
    bool operator==(const LabArrow& o) const { return x == o.x && y == o.y && direction == o.direction; }
};

enum class LabRunEnd { Won, BadMove, MissingKeys, NoStart };

struct LabRunResult {
    LabRunEnd end = LabRunEnd::NoStart;
    int x = 0, y = 0;     // where the run ended
    int keysCollected = 0;
    int arrowsTaken = 0;
};

// The run over the laid arrows: the first open direction of up, right, down,
// left from the start; on every half-cell reached the exit test (keys left
// below 1 wins), then its key, then its arrow when that way is open (the
// arrow is taken), else straight on, else a bad move.
LabRunResult RunLabLevel(const LabLevelData& level, const std::vector<LabArrow>& arrows);

enum class LabSolveEnd { Won, NoWin, GaveUp };

// Lays arrows (each taken once, each a change of direction) for a winning
// run by a depth-first search over the half-cells the run meets for the first
// time, trying first the way towards the nearest key (the exit once they are
// all taken). Exact within `budget` half-cell steps.
LabSolveEnd SolveLabLevel(const LabLevelData& level, std::vector<LabArrow>& arrows, long budget = 2000000);

// A level of w x h cells with `keys` keys on open ground dotted with walls,
// entered from the left margin and left through the right one; the seed's
// first level the solver wins.
LabLevelData GenerateLabLevel(unsigned seed, int w, int h, int keys);

}  // namespace Tesmi
