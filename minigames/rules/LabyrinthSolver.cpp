/*
 * Plays a level with arrows laid on it, searches for arrows that win it, and generates levels by
 * drawing boards until that search succeeds. Playing and solving share one step function, so an
 * arrow means the same to both. The solver copies the run's state at each half-cell where an arrow
 * may lie, tries the open ways there and goes on from each copy. The arrows of the current branch
 * are kept in one list, which must be undone on the way back.
 */
#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>

#include "minigames/rules/LabyrinthRules.h"

namespace Tesmi {

namespace {

int FirstOpenFromStart(const LabLevelData& level)
{
    for (int d = 0; d < 4; ++d)
        if (level.IsOpen(level.startX, level.startY, d))
            return d;
    return -1;
}

// Keys shown once the file is read: a byte with bit 0 or 1 set.
std::vector<std::uint8_t> ShownKeys(const LabLevelData& level)
{
    std::vector<std::uint8_t> shown(level.keys.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i] = (level.keys[i] & 3) != 0;
    return shown;
}

// The run's state between two half-cells.
struct RunState {
    // The half-cell entered last and the direction of the next step. While a run is going, the
    // half-cell ahead is free, which lets the step function index the maps without a bounds test.
    int x = 0, y = 0, direction = 0;
    int keysLeft = 0;
    std::vector<std::uint8_t> keys;     // a key lies here now
    std::vector<std::int8_t> arrows;    // -1 none, else the direction
    // Filled by the solver alone; a plain run leaves it empty.
    std::vector<std::uint8_t> decided;  // the solver has met the half-cell
    int keysCollected = 0, arrowsTaken = 0;
};

enum class Step { Going, Won, BadMove, MissingKeys };

// Into the next half-cell in the state's direction and what happens there.
Step Advance(const LabLevelData& level, RunState& s)
{
    s.x += kLabDx[s.direction];
    s.y += kLabDy[s.direction];
    // The exit is tested before the keys, so a key lying on the exit itself does not count towards
    // leaving.
    if (s.x == level.exitX && s.y == level.exitY)
        return s.keysLeft < 1 ? Step::Won : Step::MissingKeys;
    const std::size_t at = std::size_t(level.Columns() * s.y + s.x);
    if (s.keys[at]) {
        s.keys[at] = 0;
        --s.keysLeft;
        ++s.keysCollected;
    }
    // A taken arrow is removed and works once. An arrow towards a wall stays where it is and the
    // run passes straight over it.
    if (s.arrows[at] >= 0 && level.IsOpen(s.x, s.y, s.arrows[at])) {
        s.direction = s.arrows[at];
        s.arrows[at] = -1;
        ++s.arrowsTaken;
        return Step::Going;
    }
    return level.IsOpen(s.x, s.y, s.direction) ? Step::Going : Step::BadMove;
}

// The direction is left for the caller to set. Nothing on the start half-cell is picked up here: a
// key or arrow there takes effect only if the run comes back over it.
RunState StartState(const LabLevelData& level)
{
    RunState s;
    s.x = level.startX;
    s.y = level.startY;
    s.keysLeft = level.KeyCount();
    s.keys = ShownKeys(level);
    s.arrows.assign(level.walls.size(), -1);
    return s;
}

class Solver {
public:
    Solver(const LabLevelData& level, long budget) : mLevel(level), mBudget(budget) {}

    LabSolveEnd Run(std::vector<LabArrow>& arrows)
    {
        const int first = FirstOpenFromStart(mLevel);
        if (first < 0)
            return LabSolveEnd::NoWin;
        RunState s = StartState(mLevel);
        s.direction = first;
        s.decided.assign(mLevel.walls.size(), 0);
        if (Explore(s)) {
            arrows = mFound;
            return LabSolveEnd::Won;
        }
        return mGaveUp ? LabSolveEnd::GaveUp : LabSolveEnd::NoWin;
    }

private:
    // Follows the run until a half-cell met for the first time where an arrow
    // may lie, and tries each choice there.
    bool Explore(RunState s)
    {
        for (;;) {
            // The budget is shared by all branches and falls by one for each pass of this loop, so
            // it limits the whole search and not its depth. Running out is remembered apart,
            // because a false result alone would read as proof that no win exists.
            if (--mBudget < 0) {
                mGaveUp = true;
                return false;
            }
            const int nx = s.x + kLabDx[s.direction], ny = s.y + kLabDy[s.direction];
            const std::size_t at = std::size_t(mLevel.Columns() * ny + nx);
            // The free test has to come first, since it guards the index into `decided`. The exit
            // is left out because the run ends there before any arrow is looked at.
            const bool fresh = mLevel.IsFree(nx, ny) && !s.decided[at] && IsLabArrowPlace(mLevel.w, mLevel.h, nx, ny) &&
                               !(nx == mLevel.exitX && ny == mLevel.exitY);
            // A half-cell gets its choice on the first visit only. An arrow added on a later visit
            // would already have turned the run on the first, so the way that led here would no
            // longer hold.
            if (mLevel.IsFree(nx, ny))
                s.decided[at] = 1;
            if (!fresh) {
                const Step step = Advance(mLevel, s);
                if (step == Step::Won) {
                    mFound = mLaid;
                    return true;
                }
                if (step != Step::Going)
                    return false;
                continue;
            }
            // The choices: straight on (no arrow), then each other open way,
            // the one towards the next goal first.
            RunState probe = s;
            // The probe stands on the new half-cell with its key already taken, so the nearest
            // goal is judged from there. The branches below start from `s` instead, as the step
            // function moves and collects by itself.
            probe.x = nx;
            probe.y = ny;
            if (probe.keys[at]) {
                probe.keys[at] = 0;
                --probe.keysLeft;
            }
            std::vector<int> choices;
            const int preferred = Preferred(probe);
            if (preferred >= 0)
                choices.push_back(preferred);
            for (const int d : {s.direction, (s.direction + 1) & 3, (s.direction + 3) & 3, (s.direction + 2) & 3})
                if (mLevel.IsOpen(nx, ny, d) && std::find(choices.begin(), choices.end(), d) == choices.end())
                    choices.push_back(d);
            for (const int d : choices) {
                RunState next = s;
                // Going straight on needs no arrow, so it is tried without laying one; the arrow
                // list holds real turns only.
                if (d != s.direction) {
                    next.arrows[at] = std::int8_t(d);
                    mLaid.push_back({nx, ny, d});
                }
                const Step step = Advance(mLevel, next);
                bool won = false;
                if (step == Step::Won) {
                    mFound = mLaid;
                    won = true;
                } else if (step == Step::Going) {
                    won = Explore(std::move(next));
                }
                // Taking the arrow back keeps the list equal to the current branch. A win has
                // copied the list before the calls unwind, so nothing is lost here.
                if (d != s.direction)
                    mLaid.pop_back();
                if (won)
                    return true;
                if (mGaveUp)
                    return false;
            }
            return false;
        }
    }

    // The first step of a shortest walk to the nearest key still lying, or
    // to the exit once none is left; -1 when none is reachable.
    int Preferred(const RunState& s) const
    {
        // Distances spread outwards from all goals at once, so each half-cell learns how far its
        // nearest one is in a single pass. The result only orders the choices and rules none out.
        const int columns = mLevel.Columns();
        std::vector<int> distance(mLevel.walls.size(), -1);
        std::deque<int> queue;
        const auto seed = [&](int x, int y) {
            if (!mLevel.Inside(x, y))
                return;
            distance[std::size_t(columns * y + x)] = 0;
            queue.push_back(columns * y + x);
        };
        if (s.keysLeft < 1) {
            seed(mLevel.exitX, mLevel.exitY);
        } else {
            for (std::size_t i = 0; i < s.keys.size(); ++i)
                if (s.keys[i])
                    seed(int(i) % columns, int(i) / columns);
        }
        while (!queue.empty()) {
            const int cell = queue.front();
            queue.pop_front();
            for (int d = 0; d < 4; ++d) {
                const int x = cell % columns + kLabDx[d], y = cell / columns + kLabDy[d];
                if (mLevel.IsFree(x, y) && distance[std::size_t(columns * y + x)] < 0) {
                    distance[std::size_t(columns * y + x)] = distance[std::size_t(cell)] + 1;
                    queue.push_back(columns * y + x);
                }
            }
        }
        int best = -1, bestDistance = 0;
        // On a tie the earlier direction wins: straight, right turn, left turn, back. On open
        // ground at (5, 4) heading right with the one key at (8, 4), the half-cell ahead is 2 away
        // and those beside and behind are 4, so the run goes on.
        for (const int d : {s.direction, (s.direction + 1) & 3, (s.direction + 3) & 3, (s.direction + 2) & 3}) {
            const int x = s.x + kLabDx[d], y = s.y + kLabDy[d];
            if (!mLevel.IsFree(x, y))
                continue;
            const int here = distance[std::size_t(columns * y + x)];
            if (here >= 0 && (best < 0 || here < bestDistance)) {
                best = d;
                bestDistance = here;
            }
        }
        return best;
    }

    const LabLevelData& mLevel;
    long mBudget;
    bool mGaveUp = false;
    // The arrows of the branch being tried, in the order they were laid.
    std::vector<LabArrow> mLaid;
    std::vector<LabArrow> mFound;
};

}  // namespace

LabRunResult RunLabLevel(const LabLevelData& level, const std::vector<LabArrow>& arrows)
{
    LabRunResult result;
    result.x = level.startX;
    result.y = level.startY;
    const int first = FirstOpenFromStart(level);
    if (first < 0)
        return result;
    RunState s = StartState(level);
    s.direction = first;
    // Arrows off the board are ignored, and of two on one half-cell the later counts. The mask
    // folds a direction into 0 to 3, so 5 acts as 1.
    for (const LabArrow& arrow : arrows)
        if (level.Inside(arrow.x, arrow.y))
            s.arrows[std::size_t(level.Columns() * arrow.y + arrow.x)] = std::int8_t(arrow.direction & 3);
    // Between two arrows the run goes straight, so it ends within a row or
    // column after the last arrow.
    const long limit = long(level.walls.size()) * long(arrows.size() + 2);
    for (long steps = 0; steps < limit; ++steps) {
        const Step step = Advance(level, s);
        if (step == Step::Going)
            continue;
        result.end = step == Step::Won ? LabRunEnd::Won : step == Step::BadMove ? LabRunEnd::BadMove : LabRunEnd::MissingKeys;
        break;
    }
    result.x = s.x;
    result.y = s.y;
    result.keysCollected = s.keysCollected;
    result.arrowsTaken = s.arrowsTaken;
    return result;
}

LabSolveEnd SolveLabLevel(const LabLevelData& level, std::vector<LabArrow>& arrows, long budget)
{
    arrows.clear();
    // The solver uses one index for walls and keys, so both must fit the size before it starts. An
    // empty 0 x 0 level passes this test and is then reported as unwinnable, because no way leads
    // out of its start.
    if (level.walls.size() != std::size_t(4 * level.w * level.h) || level.keys.size() != level.walls.size())
        return LabSolveEnd::NoWin;
    Solver solver(level, budget);
    return solver.Run(arrows);
}

// The same arguments give the same level, as the generator's sequence is fixed by the standard and
// reduced by plain remainders. A rejected board does not restart the sequence, so adding or moving
// a draw changes the levels that seeds stand for. The draws below need w of at least 5 and h of at
// least 3, or a remainder would be taken by zero or by a wrapped negative number.
LabLevelData GenerateLabLevel(unsigned seed, int w, int h, int keys)
{
    std::mt19937 random(seed);
    for (;;) {
        LabLevelData level;
        level.w = w;
        level.h = h;
        const int columns = 2 * w, rows = 2 * h;
        // Everything starts as wall, so the margins stay closed except where the entrance and exit
        // are cut.
        level.walls.assign(std::size_t(columns * rows), 1);
        level.keys.assign(level.walls.size(), 0);
        const auto at = [&](int x, int y) { return std::size_t(columns * y + x); };
        // Open ground inside the margins, dotted with single walls.
        for (int y = 2; y <= rows - 3; ++y)
            for (int x = 4; x <= columns - 3; ++x)
                level.walls[at(x, y)] = random() % 100 < 22 ? 1 : 0;
        // Entered from the left margin, left through the right one.
        level.startX = 2;
        level.startY = 2 + int(random() % unsigned(rows - 4));
        // These three join the start to the ground across the margin, and the third clears a wall
        // that may have been drawn there. The start's other neighbours are walls, so the run sets
        // off to the right.
        level.walls[at(2, level.startY)] = 0;
        level.walls[at(3, level.startY)] = 0;
        level.walls[at(4, level.startY)] = 0;
        level.exitX = columns - 2;
        level.exitY = 2 + int(random() % unsigned(rows - 4));
        level.walls[at(columns - 2, level.exitY)] = 0;
        level.walls[at(columns - 3, level.exitY)] = 0;
        for (int placed = 0; placed < keys;) {
            // A draw that hits a wall or an earlier key is repeated without being counted, so
            // there must be room for all the keys. With w = 10 the columns run from 5 to 16.
            const int x = 5 + int(random() % unsigned(columns - 8)), y = 2 + int(random() % unsigned(rows - 4));
            if (level.walls[at(x, y)] == 0 && level.keys[at(x, y)] == 0) {
                level.keys[at(x, y)] = 1;
                ++placed;
            }
        }
        std::vector<LabArrow> arrows;
        // A level won without an arrow is drawn again, as is one the solver gives up on within
        // this smaller budget.
        if (SolveLabLevel(level, arrows, 200000) == LabSolveEnd::Won && !arrows.empty())
            return level;
    }
}

}  // namespace Tesmi
