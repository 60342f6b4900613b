#pragma once
// The trap board's timing without the engine, the breadth-first oracle over
// board states, and the stage generator and writer of the level files.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "minigames/rules/TrapBoard.h"

namespace Tesmi {

// Delayed actions in the order of their time, then of their making.
class TrapTimeline {
public:
    void Later(float seconds, std::function<void()> action);
    // Runs what falls due within the next `seconds`.
    void Advance(float seconds);
    // Runs everything, also what the actions add; false when a chain of
    // actions did not end within the limit.
    bool RunAll(std::size_t limit = 100000);
    double Now() const { return mNow; }
    bool Empty() const { return mEntries.empty(); }
    void Clear() { mEntries.clear(); }

private:
    struct Entry {
        double at;
        std::uint64_t order;
        std::function<void()> action;
    };
    bool RunNext(double until);

    std::vector<Entry> mEntries;
    double mNow = 0;
    std::uint64_t mMade = 0;
};

// A view that only keeps time.
class TrapTimelineView : public TrapBoardView {
public:
    void Later(float seconds, std::function<void()> action) override { timeline.Later(seconds, std::move(action)); }
    TrapTimeline timeline;
};

struct TrapFigureMove {
    int fromX = 0, fromY = 0, toX = 0, toY = 0;
    bool operator==(const TrapFigureMove& o) const {
        return fromX == o.fromX && fromY == o.fromY && toX == o.toX && toY == o.toY;
    }
};

struct TrapSolution {
    std::vector<int> steps;                     // directions given to Move
    std::vector<TrapFigureMove> figureMoves;    // the figure moves they make
};

// A player who waits: one step through Move, then every delayed action.
// Answers the figure moves the step made.
std::vector<TrapFigureMove> TrapStepAndWait(TrapBoard& board, int direction);

// The fewest steps to the last column that never break a figure's rule;
// false when there are none or more than maxStates boards would be needed.
bool SolveTrapBoard(const TrapBoard& start, TrapSolution& out, std::size_t maxStates = 300000);
// The heroine's steps that make exactly the figure move `move` at their end
// and move no figure before it.
bool FindTrapWayTo(const TrapBoard& start, const TrapFigureMove& move, std::vector<int>& steps,
                   std::size_t maxStates = 100000);
// The heroine's steps to the last column that move no figure.
bool FindTrapWayOut(const TrapBoard& start, std::vector<int>& steps, std::size_t maxStates = 100000);

// The hint's step: the direction of the heroine's next step on her way to
// the first cell of the solution's next figure move, or to the last column
// once every move is done; -1 when no way within maxStates boards gets
// there.
int TrapHintStep(const TrapBoard& board, std::size_t maxStates = 20000);

// A piece of a stage, 1-based as the level file writes it.
struct TrapPieceSpec {
    int kind = kTrapEmpty;
    int col = 1, row = 1;
    int distance = 0;
    bool vertical = false;
    int dir = -1;
    bool notMovable = false;
    bool destroyed = false;
    std::string blockFire;
    std::string bannedPlaces;
};

struct TrapStageSpec {
    int dimension = 5;
    int stagesLeft = 1;
    std::vector<TrapPieceSpec> pieces;
};

// A stage drawn as rows of characters: '.' empty, 'C' the heroine, 'S' a
// small figure, 'R' a figure with a rock, 'O' an obstacle, 'X' a crystal
// pylon, and 'u', 'd', 'l', 'r' fire figures shooting up, down, left, right.
TrapStageSpec TrapStageFromRows(const std::vector<std::string>& rows, int stagesLeft);
// The piece at the 1-based cell, for setting its further attributes.
TrapPieceSpec& TrapPieceAt(TrapStageSpec& spec, int col, int row);

// The board a stage's description gives, prepared for play with its
// fire lines traced.
TrapBoard TrapBoardFromSpec(const TrapStageSpec& spec, TrapBoardView* view);
// A random stage of the size (5 to 7) from the seed; the oracle may find it
// unsolvable.
TrapStageSpec GenerateTrapStage(std::uint32_t seed, int dimension, int stagesLeft);

// The solution as hint moves, each with the alternatives that serve as well:
// another move of the same figure after which the rest of the solution still
// plays through.
std::vector<TrapHintMove> TrapSolutionHints(const TrapStageSpec& spec, const TrapSolution& solution);
// The stage file.
std::string TrapLevelXml(const TrapStageSpec& spec, const std::vector<TrapHintMove>& hints);

}  // namespace Tesmi
