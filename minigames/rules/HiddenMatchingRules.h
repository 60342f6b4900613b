#pragma once
// The hidden-matching board without the engine: the board shape of a level
// (interlocking lines of diamond cells, the face in the middle of an odd
// count), the board's scale and origin, the cell centres, the symbols of the
// pairs, the pair the hint names, the level file's writer and the oracle that
// checks a board against a plain enumeration of its shape.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tesmi {

namespace HiddenMatching {
// Element buttons have ids from 100; a dimension above 20 would reach the
// ids of the scene objects (1000 + index).
constexpr int kFirstButtonId = 100;
constexpr int kMaxDimension = 20;
constexpr int kSymbolCount = 12;
constexpr int kBaseBoardSize = 4;
constexpr float kCellSize = 120.0f;
constexpr float kOriginX = 190.0f;
constexpr float kOriginY = 35.0f;
constexpr float kGap = 5.0f;
constexpr int kStageCount = 2;
}  // namespace HiddenMatching

// One stage's board size: cells in an even line and number of even lines.
struct HiddenMatchingLevel {
    int columns = 0;
    int rows = 0;
};

struct HiddenMatchingCell {
    int column = 0;
    int line = 0;
};

inline bool operator==(const HiddenMatchingCell& a, const HiddenMatchingCell& b)
{
    return a.column == b.column && a.line == b.line;
}

// R x C + (R - 1) x (C - 1); 0 when either is below 1.
int HiddenMatchingCellCount(int columns, int rows);
// Cells of line `line`: C on even lines, C - 1 on odd ones (never below 0).
int HiddenMatchingLineCells(int columns, int line);

// Where the elements of a stage lie, in element order, and the face when the
// cell count is odd: the face takes the cell after the first half of the
// elements, the middle of the board.
struct HiddenMatchingLayout {
    std::vector<HiddenMatchingCell> elements;
    bool hasFace = false;
    HiddenMatchingCell face;
};
HiddenMatchingLayout LayOutHiddenMatchingBoard(int columns, int rows);

// The board's scale and origin. A board above 4 cells either way shrinks to
// fit 4; a smaller one keeps the scale it had (a smaller second stage keeps
// the scale of a larger first). Smaller boards are centred without the scale.
struct HiddenMatchingPlacement {
    float scale = 1.0f;
    float originX = HiddenMatching::kOriginX;
    float originY = HiddenMatching::kOriginY;
};
HiddenMatchingPlacement ComputeHiddenMatchingPlacement(int columns, int rows, float previousScale);

// The centre of cell (column, line); `gapFactor` is 5 x the scale of the
// first board of the program run.
void HiddenMatchingCellCentre(const HiddenMatchingPlacement& placement, float gapFactor, int column, int line,
                              float& x, float& y);

// A symbol from a draw in [0, 12]: its integer part, 12 taken as 11.
int HiddenMatchingSymbolFromDraw(float draw);
// The symbols of `pairs` pairs, each twice in a row, from draws in [0, 12].
std::vector<int> HiddenMatchingPairSymbols(int pairs, const std::function<float()>& draw);

// One element as the hint sees it.
struct HiddenMatchingPiece {
    int symbol = 0;
    bool matched = false;
};

// The hint's pair: up to 2001 draws (`draw` answers [0, n]) for an unmatched
// element b, then the lowest other unmatched j of b's symbol. False when no
// unmatched element was drawn or it has no partner.
bool PickHiddenMatchingHint(const std::vector<HiddenMatchingPiece>& pieces, const std::function<float(float)>& draw,
                            int& first, int& second);

// The level file's text: the root "HiddenMatchingElements" holding one
// "Level" per stage with its "nr", "row" and "col".
std::string HiddenMatchingLevelsXml(const std::vector<HiddenMatchingLevel>& levels);

// The oracle for one board size and seed: the layout's cells and face equal
// a plain enumeration of the shape, every element has a partner of its
// symbol, and matching the pairs one by one, the hint names an unmatched
// pair of equal symbol at every step.
bool HiddenMatchingBoardSound(int columns, int rows, std::uint32_t seed);

}  // namespace Tesmi
