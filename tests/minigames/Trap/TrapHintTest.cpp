/*
 * Checks how a board's stored solution adapts to the moves the player really makes. Each test
 * fills Solution(), reports figure moves through TrackHintProgress and reads the result from
 * NextHintCells or from the solution itself. No stage is loaded, since the hints need neither
 * cells nor a view.
 */
#include "minigames/rules/TrapBoard.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Tesmi;

namespace {

TrapHintMove Move(float sx, float sy, float dx, float dy, std::vector<TrapHintMove> alternatives = {},
                  bool over = false) {
    TrapHintMove move;
    move.sx = sx;
    move.sy = sy;
    move.dx = dx;
    move.dy = dy;
    move.over = over;
    move.alternatives = std::move(alternatives);
    return move;
}

using Cells = std::vector<std::pair<int, int>>;

}  // namespace

// Moves that are done stay in the list, so the size grows only when a move back is put in front: a
// figure taken from (2, 3) to (3, 3) must first return. NextHintCells lists each cell on the way,
// as (2, 4), (3, 4), (4, 4).
TEST(TrapHints, TheSolutionFollowsTheFiguresMoves) {
    struct Case {
        const char* name;
        std::vector<TrapHintMove> solution;
        std::vector<std::pair<int, int>> moved;  // from, to as (x * 10 + y) pairs
        Cells next;
        std::size_t size;
    };
    const Case cases[] = {
        {"along the column: the source follows", {Move(2, 3, 2, 1)}, {{23, 22}}, {{2, 2}, {2, 1}}, 1},
        {"off the column: a move back first", {Move(2, 3, 2, 1)}, {{23, 33}}, {{3, 3}, {2, 3}}, 2},
        {"off the row: a move back first", {Move(1, 4, 4, 4)}, {{14, 15}}, {{1, 5}, {1, 4}}, 2},
        {"along the row: the source follows", {Move(1, 4, 4, 4)}, {{14, 24}}, {{2, 4}, {3, 4}, {4, 4}}, 1},
        {"an exact match is done", {Move(1, 1, 1, 2), Move(3, 3, 4, 3)}, {{11, 12}}, {{3, 3}, {4, 3}}, 2},
        {"only the first exact match", {Move(1, 1, 1, 2), Move(1, 1, 1, 2)}, {{11, 12}}, {{1, 1}, {1, 2}}, 2},
        {"an alternative with over settles the next move",
         {Move(1, 1, 1, 2, {Move(1, 1, 2, 1, {}, true)}), Move(3, 3, 4, 3), Move(0, 0, 0, 1)},
         {{11, 21}},
         {{0, 0}, {0, 1}},
         3},
        {"over takes the next move's first alternative",
         {Move(1, 1, 1, 2, {Move(1, 1, 2, 1, {}, true)}), Move(3, 3, 4, 3, {Move(3, 3, 3, 4)})},
         {{11, 21}},
         {{3, 3}, {3, 4}},
         2},
        {"every move done", {Move(1, 1, 1, 2)}, {{11, 12}}, {}, 1},
        {"a move to its own cell is passed over", {Move(1, 1, 1, 1), Move(2, 2, 3, 2)}, {}, {{2, 2}, {3, 2}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrapBoard board;
        board.Solution() = c.solution;
        // Splits the packed cells: 23 is x = 2, y = 3, which works for single digits only.
        for (const auto& m : c.moved) board.TrackHintProgress(m.first / 10, m.first % 10, m.second / 10, m.second % 10);
        EXPECT_EQ(board.NextHintCells(), c.next);
        EXPECT_EQ(board.Solution().size(), c.size);
    }
}

TEST(TrapHints, AFollowedSourceCarriesItsAlternatives) {
    TrapBoard board;
    board.Solution() = {Move(2, 3, 2, 0, {Move(2, 3, 1, 3)})};
    board.TrackHintProgress(2, 3, 2, 2);
    const TrapHintMove& move = board.Solution()[0];
    // The figure now stands at (2, 2), so the alternative must start there too; otherwise it would
    // begin at a cell the figure has left.
    EXPECT_EQ(move.sy, 2.0f);
    EXPECT_EQ(move.alternatives[0].sx, 2.0f);
    EXPECT_EQ(move.alternatives[0].sy, 2.0f);
}
