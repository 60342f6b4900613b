// The rotation board's oracles: every turn of every cell of a small board,
// a search that turns the cells along the flow, and the check that a level's
// hints number a way from start to finish.
#include "minigames/rules/RotateRules.h"

#include <cstdlib>

namespace Tesmi {
namespace RotateRules {

namespace {

bool AllKindsSet(const Level& level)
{
    if (level.width < 1 || level.height < 1 ||
        level.kinds.size() != static_cast<std::size_t>(level.width * level.height))
        return false;
    for (int kind : level.kinds)
        if (kind != kElbow && kind != kStraight)
            return false;
    return true;
}

// The neighbour of (row, column) in the direction, or -1 outside the grid.
int Neighbour(const Level& level, int cell, int direction)
{
    const int r = cell / level.width;
    const int c = cell % level.width;
    const int dr[] = {-1, 0, 1, 0};
    const int dc[] = {0, 1, 0, -1};
    const int nr = r + dr[direction];
    const int nc = c + dc[direction];
    if (nr < 0 || nc < 0 || nr >= level.height || nc >= level.width)
        return -1;
    return nr * level.width + nc;
}

// The direction from cell a to its neighbour b, or -1 when they are not neighbours.
int DirectionTo(const Level& level, int a, int b)
{
    for (int d = 0; d < 4; ++d)
        if (Neighbour(level, a, d) == b)
            return d;
    return -1;
}

// The turn that opens a piece of the kind toward both directions, or -1.
int TurnJoining(int kind, int first, int second)
{
    for (int t = 0; t < 4; ++t) {
        int a = 0, b = 0;
        KindEnds(kind, t, a, b);
        if ((a == first && b == second) || (a == second && b == first))
            return t;
    }
    return -1;
}

struct FlowSearch {
    const Level& level;
    EndPlace finish;
    std::vector<int>& turns;
    std::vector<char> visited;

    // The flow enters `cell` from the direction `entry`.
    bool Enter(int cell, int entry)
    {
        visited[static_cast<std::size_t>(cell)] = 1;
        const int kind = level.kinds[static_cast<std::size_t>(cell)];
        for (int exit = 0; exit < 4; ++exit) {
            const int turn = exit == entry ? -1 : TurnJoining(kind, entry, exit);
            if (turn < 0)
                continue;
            turns[static_cast<std::size_t>(cell)] = turn;
            if (cell == finish.row * level.width + finish.column && exit == Opposite(finish.direction))
                return true;
            const int next = Neighbour(level, cell, exit);
            if (next >= 0 && !visited[static_cast<std::size_t>(next)] && Enter(next, Opposite(exit)))
                return true;
        }
        visited[static_cast<std::size_t>(cell)] = 0;
        return false;
    }
};

}  // namespace

bool SolveByBruteForce(const Level& level, std::vector<int>& turns)
{
    if (!AllKindsSet(level) || level.width * level.height > kBruteForceCells)
        return false;
    const std::size_t cells = level.kinds.size();
    turns.assign(cells, 0);
    for (;;) {
        if (FollowFlow(level, turns))
            return true;
        std::size_t k = 0;
        while (k < cells && ++turns[k] == 4)
            turns[k++] = 0;
        if (k == cells)
            return false;
    }
}

bool SolveAlongFlow(const Level& level, std::vector<int>& turns)
{
    if (!AllKindsSet(level))
        return false;
    EndPlace start;
    EndPlace finish;
    if (!PlaceEnd(level.startX, level.startY, level.width, level.height, start) ||
        !PlaceEnd(level.endX, level.endY, level.width, level.height, finish))
        return false;
    turns.assign(level.kinds.size(), 0);
    const int first = start.row * level.width + start.column;
    if (first == finish.row * level.width + finish.column && start.direction == finish.direction) {
        // Both ends at one side of one cell: the finish took the cell's link
        // there, so a piece whose first end opens to it is solved at once.
        for (int t = 0; t < 4; ++t) {
            turns[static_cast<std::size_t>(first)] = t;
            if (FollowFlow(level, turns))
                return true;
        }
        return false;
    }
    FlowSearch search{level, finish, turns, std::vector<char>(level.kinds.size(), 0)};
    // A found way is checked by the game's own flow, which also knows the
    // cases where both ends share a border cell.
    return search.Enter(start.row * level.width + start.column, Opposite(start.direction)) &&
           FollowFlow(level, turns);
}

bool HintsFormWay(const Level& level)
{
    if (!AllKindsSet(level) || level.hints.empty())
        return false;
    EndPlace start;
    EndPlace finish;
    if (!PlaceEnd(level.startX, level.startY, level.width, level.height, start) ||
        !PlaceEnd(level.endX, level.endY, level.width, level.height, finish))
        return false;
    std::vector<int> way;
    std::vector<char> seen(level.kinds.size(), 0);
    int expected = 1;
    for (const auto& hint : level.hints) {
        const int column = hint.second.first;
        const int row = hint.second.second;
        if (hint.first != expected++ || column < 0 || row < 0 || column >= level.width || row >= level.height)
            return false;
        const int cell = row * level.width + column;
        if (seen[static_cast<std::size_t>(cell)])
            return false;
        seen[static_cast<std::size_t>(cell)] = 1;
        way.push_back(cell);
    }
    if (way.front() != start.row * level.width + start.column ||
        way.back() != finish.row * level.width + finish.column)
        return false;
    int entry = Opposite(start.direction);
    for (std::size_t i = 0; i < way.size(); ++i) {
        const int exit = i + 1 < way.size() ? DirectionTo(level, way[i], way[i + 1]) : Opposite(finish.direction);
        if (exit < 0 || exit == entry || TurnJoining(level.kinds[static_cast<std::size_t>(way[i])], entry, exit) < 0)
            return false;
        entry = Opposite(exit);
    }
    return true;
}

int HintPipeToTurn(const Level& level, const std::vector<std::pair<int, int>>& ends)
{
    if (level.width < 1 || level.height < 1 || ends.size() != static_cast<std::size_t>(level.width * level.height))
        return -1;
    EndPlace start;
    EndPlace finish;
    const bool started = PlaceEnd(level.startX, level.startY, level.width, level.height, start);
    const bool finished = PlaceEnd(level.endX, level.endY, level.width, level.height, finish);
    std::vector<int> way;
    for (const auto& hint : level.hints) {
        const int column = hint.second.first;
        const int row = hint.second.second;
        if (column >= 0 && row >= 0 && column < level.width && row < level.height)
            way.push_back(row * level.width + column);
    }
    // A side the way does not name (a gap in the numbers, an end elsewhere)
    // asks nothing of the piece.
    int entry = started && !way.empty() && way.front() == start.row * level.width + start.column
                    ? Opposite(start.direction)
                    : -1;
    for (std::size_t i = 0; i < way.size(); ++i) {
        int exit = -1;
        if (i + 1 < way.size())
            exit = DirectionTo(level, way[i], way[i + 1]);
        else if (finished && way[i] == finish.row * level.width + finish.column)
            exit = Opposite(finish.direction);
        const std::pair<int, int>& open = ends[static_cast<std::size_t>(way[i])];
        const auto opens = [&open](int direction) {
            return direction < 0 || (open.first & 3) == direction || (open.second & 3) == direction;
        };
        if (!opens(entry) || !opens(exit))
            return way[i];
        entry = exit < 0 ? -1 : Opposite(exit);
    }
    return -1;
}

}  // namespace RotateRules
}  // namespace Tesmi
