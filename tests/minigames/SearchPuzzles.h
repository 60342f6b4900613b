#pragma once
// Puzzles for the state search, shared by its tests and its benchmark: a walk
// on a grid with walls and the 8-puzzle, each with a breadth-first oracle
// that gives the fewest moves, and seeded makers of instances.
#include "search/StateSearch.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <random>
#include <unordered_set>
#include <vector>

namespace SearchPuzzles {

// A grid of up to kMax x kMax cells; true marks a wall.
struct Grid {
    static constexpr int kMax = 64;
    int width = 0;
    int height = 0;
    std::array<bool, kMax * kMax> walls{};
    bool Open(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && !walls[static_cast<std::size_t>(y * kMax + x)];
    }
};

// The grid the walk states read; each test or benchmark sets it.
inline const Grid*& CurrentGrid()
{
    static const Grid* grid = nullptr;
    return grid;
}

struct GridWalk {
    int x;
    int y;
    float Estimate(const GridWalk& goal) const { return float(std::abs(goal.x - x) + std::abs(goal.y - y)); }
    bool MatchesGoal(GridWalk& goal) const { return SameAs(goal); }
    bool Expand(Tesmi::cStateSearch<GridWalk>& search, const GridWalk* parent) const
    {
        const int steps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (const auto& step : steps) {
            const GridWalk next{x + step[0], y + step[1]};
            if (CurrentGrid()->Open(next.x, next.y) && !(parent && parent->SameAs(next)))
                search.PushSuccessor(next);
        }
        return true;
    }
    float StepCost(const GridWalk&) const { return 1.0f; }
    bool SameAs(const GridWalk& other) const { return x == other.x && y == other.y; }
};

// Fewest moves from start to goal, -1 when the goal cannot be reached.
inline int GridOracle(const Grid& grid, GridWalk start, GridWalk goal)
{
    std::vector<int> distance(Grid::kMax * Grid::kMax, -1);
    std::deque<GridWalk> queue{start};
    distance[static_cast<std::size_t>(start.y * Grid::kMax + start.x)] = 0;
    while (!queue.empty()) {
        const GridWalk at = queue.front();
        queue.pop_front();
        const int d = distance[static_cast<std::size_t>(at.y * Grid::kMax + at.x)];
        if (at.SameAs(goal))
            return d;
        const int steps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (const auto& step : steps) {
            const GridWalk next{at.x + step[0], at.y + step[1]};
            int& seen = distance[static_cast<std::size_t>(next.y * Grid::kMax + next.x)];
            if (grid.Open(next.x, next.y) && seen < 0) {
                seen = d + 1;
                queue.push_back(next);
            }
        }
    }
    return -1;
}

// A size x size grid with about one cell in `wallOneIn` walled, start and
// goal in opposite corners and kept open.
inline Grid MakeGrid(std::mt19937& random, int size, int wallOneIn)
{
    Grid grid;
    grid.width = grid.height = size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            grid.walls[static_cast<std::size_t>(y * Grid::kMax + x)] = random() % unsigned(wallOneIn) == 0;
    grid.walls[0] = false;
    grid.walls[static_cast<std::size_t>((size - 1) * Grid::kMax + size - 1)] = false;
    return grid;
}

// The 8-puzzle: tiles 1 to 8 and the gap 0, row by row.
struct EightPuzzle {
    std::array<std::uint8_t, 9> cells;

    int Gap() const
    {
        int at = 0;
        while (cells[static_cast<std::size_t>(at)] != 0)
            ++at;
        return at;
    }
    float Estimate(const EightPuzzle& goal) const
    {
        int sum = 0;
        for (int at = 0; at < 9; ++at) {
            const std::uint8_t tile = cells[static_cast<std::size_t>(at)];
            if (tile == 0)
                continue;
            int home = 0;
            while (goal.cells[static_cast<std::size_t>(home)] != tile)
                ++home;
            sum += std::abs(at % 3 - home % 3) + std::abs(at / 3 - home / 3);
        }
        return float(sum);
    }
    bool MatchesGoal(EightPuzzle& goal) const { return SameAs(goal); }
    // The positions one slide away, the slide back to the parent left out.
    template <class Visit>
    void ForEachNeighbour(Visit visit) const
    {
        const int gap = Gap();
        const int steps[4] = {-3, 3, -1, 1};
        for (int step : steps) {
            const int to = gap + step;
            if (to < 0 || to >= 9 || ((step == -1 || step == 1) && to / 3 != gap / 3))
                continue;
            EightPuzzle next = *this;
            next.cells[static_cast<std::size_t>(gap)] = cells[static_cast<std::size_t>(to)];
            next.cells[static_cast<std::size_t>(to)] = 0;
            visit(next);
        }
    }
    bool Expand(Tesmi::cStateSearch<EightPuzzle>& search, const EightPuzzle* parent) const
    {
        ForEachNeighbour([&](const EightPuzzle& next) {
            if (!(parent && parent->SameAs(next)))
                search.PushSuccessor(next);
        });
        return true;
    }
    float StepCost(const EightPuzzle&) const { return 1.0f; }
    bool SameAs(const EightPuzzle& other) const { return cells == other.cells; }
    std::uint32_t Key() const
    {
        std::uint32_t key = 0;
        for (std::uint8_t tile : cells)
            key = key * 9 + tile;
        return key;
    }
};

inline EightPuzzle SolvedEightPuzzle() { return EightPuzzle{{1, 2, 3, 4, 5, 6, 7, 8, 0}}; }

// The solved puzzle after `moves` random slides.
inline EightPuzzle ScrambledEightPuzzle(std::mt19937& random, int moves)
{
    EightPuzzle puzzle = SolvedEightPuzzle();
    for (int i = 0; i < moves; ++i) {
        std::vector<EightPuzzle> next;
        puzzle.ForEachNeighbour([&](const EightPuzzle& n) { next.push_back(n); });
        puzzle = next[random() % next.size()];
    }
    return puzzle;
}

inline int EightPuzzleOracle(const EightPuzzle& start, const EightPuzzle& goal)
{
    std::unordered_set<std::uint32_t> seen{start.Key()};
    std::vector<EightPuzzle> layer{start};
    for (int depth = 0; !layer.empty(); ++depth) {
        std::vector<EightPuzzle> next;
        for (const EightPuzzle& at : layer) {
            if (at.SameAs(goal))
                return depth;
            at.ForEachNeighbour([&](const EightPuzzle& n) {
                if (seen.insert(n.Key()).second)
                    next.push_back(n);
            });
        }
        layer.swap(next);
    }
    return -1;
}

// The cost the search finds, -1 when it ends without a solution, and its
// expansions when asked. The solution chain is given back.
template <class State>
float SearchCost(const State& start, const State& goal, int* steps = nullptr)
{
    Tesmi::cStateSearch<State> search;
    search.Begin(start, goal);
    const int result = search.Run();
    if (steps != nullptr)
        *steps = search.mStepCount;
    if (result != Tesmi::cStateSearch<State>::kSucceeded)
        return -1;
    const float cost = search.GetGoal()->g;
    search.ReleaseSolution();
    return cost;
}

}  // namespace SearchPuzzles
