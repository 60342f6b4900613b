/*
 * Gives independent measures for checking the corner search: the cheapest cost there is, the cost
 * of a finished way, and whether that way stays on free ground. The first explores half-cells
 * together with the direction of entry, because the price of the next step depends on it. The
 * other two read only the corners of a path, so a path's cost can be set beside the cheapest one.
 */
#include <cstdlib>
#include <functional>
#include <queue>
#include <tuple>

#include "minigames/rules/LabyrinthRules.h"

namespace Tesmi {

int LabOracleCost(const LabLevelData& level, int startX, int startY, int goalX, int goalY)
{
    if (!level.Inside(startX, startY))
        return -1;
    if (startX == goalX && startY == goalY)
        return 0;
    // States: half-cell and the direction it was entered by; the start has
    // been entered by none, so every first step is a turn.
    const int columns = level.Columns(), rows = level.Rows();
    const auto index = [&](int x, int y, int d) { return (std::size_t(y) * std::size_t(columns) + std::size_t(x)) * 4 + std::size_t(d); };
    // -1 marks a state not yet reached. The direction is part of the state because a dearer
    // arrival can be the better one: going on down costs 32 after entering downwards but 96 after
    // entering sideways, which makes up for an arrival up to 64 dearer.
    std::vector<int> best(std::size_t(columns) * std::size_t(rows) * 4, -1);
    using Entry = std::tuple<int, int, int, int>;  // cost, x, y, direction
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    for (int d = 0; d < 4; ++d) {
        const int x = startX + kLabDx[d], y = startY + kLabDy[d];
        if (level.IsFree(x, y) && (best[index(x, y, d)] < 0 || best[index(x, y, d)] > cLabPathFinder::kTurnCost)) {
            best[index(x, y, d)] = cLabPathFinder::kTurnCost;
            queue.emplace(cLabPathFinder::kTurnCost, x, y, d);
        }
    }
    while (!queue.empty()) {
        const auto [cost, x, y, d] = queue.top();
        queue.pop();
        // A state that got cheaper is queued again and its old entry stays behind; the old cost no
        // longer matches and is dropped here.
        if (cost != best[index(x, y, d)])
            continue;
        if (x == goalX && y == goalY)
            return cost;
        for (int next = 0; next < 4; ++next) {
            const int nx = x + kLabDx[next], ny = y + kLabDy[next];
            if (!level.IsFree(nx, ny))
                continue;
            const int step = next == d ? cLabPathFinder::kStraightCost : cLabPathFinder::kTurnCost;
            int& known = best[index(nx, ny, next)];
            if (known < 0 || known > cost + step) {
                known = cost + step;
                queue.emplace(known, nx, ny, next);
            }
        }
    }
    return -1;
}

// A way from (2, 2) over (4, 2) to (4, 4) costs (96 + 32) twice, 256. Each pair of points counts
// as a new turn, so a point in the middle of a straight run would add 64; a repeated point adds
// nothing.
int LabPathCost(const cFinalPath& path)
{
    int cost = 0;
    for (int i = 1; i < path.Count(); ++i) {
        const int steps = std::abs(path.CellX(i) - path.CellX(i - 1)) + std::abs(path.CellY(i) - path.CellY(i - 1));
        if (steps > 0)
            cost += cLabPathFinder::kTurnCost + cLabPathFinder::kStraightCost * (steps - 1);
    }
    return cost;
}

bool IsFreeLabWalk(const LabLevelData& level, const cFinalPath& path)
{
    if (path.Count() < 1 || !level.IsFree(path.CellX(0), path.CellY(0)))
        return false;
    for (int i = 1; i < path.Count(); ++i) {
        int x = path.CellX(i - 1), y = path.CellY(i - 1);
        const int tx = path.CellX(i), ty = path.CellY(i);
        if (x != tx && y != ty)
            return false;
        // The diagonal test above leaves one of the two steps at 0, so the walk meets the next
        // corner exactly and the loop ends.
        const int dx = (tx > x) - (tx < x), dy = (ty > y) - (ty < y);
        while (x != tx || y != ty) {
            x += dx;
            y += dy;
            if (!level.IsFree(x, y))
                return false;
        }
    }
    return true;
}

}  // namespace Tesmi
