#pragma once
// The pipe-rotation board without the engine: the pieces and their ends, the
// tokens of a level's row and hint strings, where the start and finish ends
// meet the grid, the flow from start to finish, the oracles that find a
// connecting set of turns, and the generator and writer of the levels the
// placeholder content carries as scene variables. The game screen reads its
// levels through the same token and end rules.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tesmi {
namespace RotateRules {

// Directions turn clockwise.
enum Direction { kUp = 0, kRight = 1, kDown = 2, kLeft = 3 };
// Piece kinds of the level data; unset cells get a random piece at set-up.
enum Kind { kUnset = 0, kElbow = 1, kStraight = 2 };
// A level wider or taller than this is not read (the built-in level stands
// in), so that no data can ask for a board of millions of cells.
constexpr int kMaxSide = 32;
// Boards up to this many cells are solved by trying every turn of every cell.
constexpr int kBruteForceCells = 9;

inline int Opposite(int direction) { return (direction + 2) & 3; }

// The two open directions of a piece of the kind (elbow or straight) after
// `turns` quarter turns clockwise: elbow left and up, straight down and up
// before any turn.
void KindEnds(int kind, int turns, int& endA, int& endB);

// The kinds of the first `width` tokens of a row string (tokens separated by
// spaces): "D" is a straight piece, any other token an elbow. Columns without
// a token are left as they are.
void ParseRowKinds(const std::string& row, int width, int* kinds);

// The hints of one row string: token i (0-based, runs of spaces one
// separator) holding k != 0 makes hint k the cell of column i. Tokens that
// are not whole decimal integers, columns of `width` or more and numbers
// outside 1..maxNumber are left out.
struct HintToken {
    int number;
    int column;
};
std::vector<HintToken> ParseHintRow(const std::string& row, int width, int maxNumber);

// A frame coordinate (column or row counted from 1, 0 and bound + 1 outside
// the grid) from the level's float: limited to 0..bound + 1 and truncated;
// a value that is not a number counts as 0.
int FrameCoordinate(float value, int bound);

// Where an end on the frame meets the grid: the border cell and the
// direction from the end into it. Columns and rows along the frame are
// limited to the grid's last one, so the corners act as ends next to the
// corner cells' neighbours. False for a position strictly inside the grid.
struct EndPlace {
    int row;
    int column;
    int direction;
};
bool PlaceEnd(int x, int y, int width, int height, EndPlace& out);

// A level as its data gives it.
struct Level {
    int width = 0;
    int height = 0;
    std::vector<int> kinds;                      // row after row
    std::map<int, std::pair<int, int>> hints;    // number -> (column, row)
    int startX = 1, startY = 0, endX = 1, endY = 0;
};

// The cells the flow passes from the start, in order, when every cell k is
// turned turns[k] quarter turns from its kind's ends (all kinds set); true
// when it reaches the finish. The board is linked as the game links it.
bool FollowFlow(const Level& level, const std::vector<int>& turns, std::vector<int>* path = nullptr);

// Oracles: a set of turns that connects start and finish. The brute force
// tries every turn of every cell (boards of at most kBruteForceCells); the
// search follows the flow from the start, turning each cell it enters.
bool SolveByBruteForce(const Level& level, std::vector<int>& turns);
bool SolveAlongFlow(const Level& level, std::vector<int>& turns);

// The hint cells in number order (1, 2, ... without gaps) form a way of
// neighbouring cells from the start's border cell to the finish's, each
// piece able to join its two neighbours on the way.
bool HintsFormWay(const Level& level);

// The pipe the hint marks: the first hint cell, in number order, whose piece
// does not join its neighbours on the way (the start end before hint 1, the
// finish end after the last), with `ends` the two open directions of every
// cell as it is turned now. -1 when each joins or the level has no hints.
int HintPipeToTurn(const Level& level, const std::vector<std::pair<int, int>>& ends);

// A level of that size with its ends: a way from start to finish drawn by a
// seeded random walk, its pieces the ones the way needs and its hints
// numbered along it; every other cell a random piece.
Level GenerateLevel(std::uint32_t seed, int width, int height, int startX, int startY, int endX, int endY);

// One scene variable of a level: plain (value) or a struct (fields).
struct Variable {
    std::string name;
    std::string value;
    std::vector<std::pair<std::string, std::string>> fields;
};
// The variables of level n: "Level<n>" (Width, Height), the rows
// "L<n>_Y<r>" and "L<n>_Y<r>_HINT", "L<n>_Start", "L<n>_End" and the hinge
// offsets "L<n>_Hinge<m>Pos".
std::vector<Variable> WriteLevel(int n, const Level& level, const int hingePos[3]);
// The level n back from such variables, through the row and hint rules.
Level ReadWrittenLevel(int n, const std::vector<Variable>& variables);

}  // namespace RotateRules
}  // namespace Tesmi
