/*
 * Finds a way between two half-cells and reduces it to its corners. A search takes nodes from a
 * fixed pool, keeps the open ones sorted by estimated total cost, and links each to the node it
 * was entered from; the path is then read back along these links from the goal. The path must be
 * built before the next reset, which hands the same nodes out again. Because the generation bytes
 * are shared by all finders while each has its own node table, one search has to finish before
 * another starts.
 */
#include <array>
#include <cstdlib>

#include "minigames/rules/LabyrinthRules.h"

namespace Tesmi {

namespace {

// Which node-table entries belong to the current search: one byte per
// half-cell, shared by all searches.
std::array<std::uint8_t, cLabPathFinder::kPoolSize> sGenerations{};
std::uint8_t sGeneration = 0;

// Raising the number makes all table entries stale at once. After 255 the bytes are really cleared
// and counting restarts at 1, so that 0 stays the mark of an entry no search has used.
void AdvanceGeneration()
{
    if (sGeneration == 255) {
        sGenerations.fill(0);
        sGeneration = 1;
    } else {
        ++sGeneration;
    }
}

}  // namespace

cLabPathFinder::cLabPathFinder()
    : mPool(std::size_t(kPoolSize)), mTable(std::size_t(kPoolSize), nullptr)
{
    mOpen.reserve(std::size_t(kPoolSize));
}

void cLabPathFinder::Reset()
{
    mNextFree = 0;
    mOpen.clear();
    mGoalNode = nullptr;
    mIterations = 0;
    AdvanceGeneration();
}

void cLabPathFinder::SetPoolLimit(int size)
{
    mPoolLimit = size < 0 ? 0 : size > kPoolSize ? kPoolSize : size;
}

// The inputs are in sixteenths of a half-cell, so the factor 2 gives 32 for each half-cell. From
// (2, 3) to the goal (5, 3) it is 2 x 48 = 96, never more than the real cost, as no step is
// cheaper than 32.
int cLabPathFinder::Estimate(int x16, int y16) const
{
    return 2 * (std::abs(x16 - 16 * mGoalX) + std::abs(y16 - 16 * mGoalY));
}

LabPathNode* cLabPathFinder::NodeAt(int x, int y)
{
    const std::size_t index = std::size_t(kTableSide * y + x);
    if (sGenerations[index] == sGeneration)
        return mTable[index];
    LabPathNode* node = nullptr;
    if (mNextFree < mPoolLimit) {
        node = &mPool[std::size_t(mNextFree++)];
        *node = LabPathNode();
    }
    // An entry of the pool's end stays empty for this search: the half-cell
    // is skipped whenever it is met again.
    sGenerations[index] = sGeneration;
    mTable[index] = node;
    return node;
}

bool cLabPathFinder::IsWall(int x, int y) const
{
    return mLevel.walls[std::size_t(2 * mLevel.w * y + x)] != 0;
}

bool cLabPathFinder::Search(const LabSearchGrid& level, int startX, int startY, int goalX, int goalY)
{
    if (level.w < 1 || level.h < 1 || level.w > kTableSide / 2 || level.h > kTableSide / 2 || !level.walls)
        return false;
    if (startX < 0 || startY < 0 || startX >= 2 * level.w || startY >= 2 * level.h)
        return false;
    Reset();
    mLevel = level;
    mStartX = startX;
    mStartY = startY;
    mGoalX = goalX;
    mGoalY = goalY;

    LabPathNode* start = NodeAt(startX, startY);
    if (!start)
        return false;
    start->x = startX;
    start->y = startY;
    start->g = 0;
    start->code = kStartCode;
    start->f = Estimate(16 * startX, 16 * startY);
    start->open = true;
    InsertOpen(start);

    for (LabPathNode* current = PeekBest(); current; current = PeekBest()) {
        if (current->x == goalX && current->y == goalY) {
            mGoalNode = current;
            return true;
        }
        // The best node must leave the list before it is expanded, since its neighbours may be
        // inserted behind it.
        mOpen.pop_back();
        current->open = false;
        current->closed = true;
        ExpandNode(current);
        if (++mIterations >= mMaxIterations)
            return false;
    }
    return false;
}

void cLabPathFinder::ExpandNode(LabPathNode* node)
{
    TryNeighbour(node, node->x - 1, node->y, 6);
    TryNeighbour(node, node->x, node->y + 1, 0);
    TryNeighbour(node, node->x + 1, node->y, 2);
    TryNeighbour(node, node->x, node->y - 1, 4);
}

void cLabPathFinder::TryNeighbour(LabPathNode* current, int x, int y, int code)
{
    if (x < 0 || y < 0 || x >= 2 * mLevel.w || y >= 2 * mLevel.h || IsWall(x, y))
        return;
    if (current->parent && current->parent->x == x && current->parent->y == y)
        return;
    const int g = current->g + (code == current->code ? kStraightCost : kTurnCost);
    const int f = g + Estimate(16 * x, 16 * y);
    LabPathNode* node = NodeAt(x, y);
    if (!node)
        return;
    // The estimate depends on the half-cell alone, so comparing f compares the cost of getting
    // here. On a tie the newer way replaces the older, and a closed node with a way no dearer is
    // opened again.
    if ((node->open || node->closed) && node->f < f)
        return;
    node->parent = current;
    node->g = g;
    node->f = f;
    node->x = x;
    node->y = y;
    node->code = std::uint8_t(code);
    if (node->open) {
        RepositionOpen(node);
    } else {
        node->open = true;
        InsertOpen(node);
    }
}

// The list falls in f towards its back, where the best node is taken. A new node goes behind its
// equals and is taken before them: 200 put into 300, 200, 100 lands between the old 200 and the
// 100.
void cLabPathFinder::InsertOpen(LabPathNode* node)
{
    std::size_t at = mOpen.size();
    while (at > 0 && mOpen[at - 1]->f < node->f)
        --at;
    mOpen.insert(mOpen.begin() + std::ptrdiff_t(at), node);
}

void cLabPathFinder::RepositionOpen(LabPathNode* node)
{
    for (std::size_t i = 0; i < mOpen.size(); ++i)
        if (mOpen[i] == node) {
            mOpen.erase(mOpen.begin() + std::ptrdiff_t(i));
            break;
        }
    InsertOpen(node);
}

std::vector<const LabPathNode*> cLabPathFinder::CompressPath() const
{
    std::vector<const LabPathNode*> kept;
    if (!mGoalNode)
        return kept;
    kept.push_back(mGoalNode);
    // A chain is never longer than the pool; the bound keeps a damaged chain
    // from looping.
    int links = 0;
    for (const LabPathNode* node = mGoalNode->parent; node && links < kPoolSize; node = node->parent, ++links) {
        // A node's code is the direction it was entered by, so the first node back with another
        // code is the corner where the later run began. For right, right, down, down from (2, 2),
        // the goal (4, 4), the corner (4, 2) and the start remain.
        if (!node->parent || node->code != kept.back()->code)
            kept.push_back(node);
    }
    return {kept.rbegin(), kept.rend()};
}

std::shared_ptr<cFinalPath> cLabPathFinder::BuildPath()
{
    if (!mGoalNode)
        return nullptr;
    auto path = std::make_shared<cFinalPath>();
    for (const LabPathNode* node : CompressPath())
        path->points.emplace_back(16 * node->x + 8, 16 * node->y + 8);
    return path;
}

// The grid points into the level's own wall bytes, so the level must outlive it and its wall
// vector must not be resized meanwhile.
LabSearchGrid LabGridOf(const LabLevelData& level, int startX, int startY)
{
    LabSearchGrid grid;
    grid.walls = level.walls.empty() ? nullptr : level.walls.data();
    grid.w = level.w;
    grid.h = level.h;
    grid.startX = startX;
    grid.startY = startY;
    return grid;
}

std::shared_ptr<cFinalPath> FindLabPath(const LabSearchGrid& level, int goalX, int goalY)
{
    cLabPathFinder finder;
    finder.Reset();
    finder.SetMaxIterations(cLabPathFinder::kMaxIterations);
    if (!finder.Search(level, level.startX, level.startY, goalX, goalY))
        return nullptr;
    return finder.BuildPath();
}

}  // namespace Tesmi
