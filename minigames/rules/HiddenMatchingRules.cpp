/*
 * Lays out a board of staggered lines, fills it with pairs of symbols and finds a matching pair
 * for a hint. The layout gives cells as column and line, and the placement and centre functions
 * turn these into screen coordinates. Symbols are drawn separately as neighbouring pairs, which
 * the caller has to shuffle before dealing them onto the cells. Randomness comes in through
 * function arguments, so nothing is kept between calls. HiddenMatchingBoardSound runs the layout,
 * the symbols and the hints together for a given seed and checks that the board can be cleared.
 */
#include "minigames/rules/HiddenMatchingRules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <utility>

#include "minigames/MinigameShuffle.h"

namespace Tesmi {

namespace {

constexpr float kSqrt2 = 1.41421356f;

}  // namespace

// Full lines alternate with lines one cell shorter that lie between them: 3 by 3 gives 9 + 4 = 13
// cells.
int HiddenMatchingCellCount(int columns, int rows)
{
    if (columns < 1 || rows < 1)
        return 0;
    return rows * columns + (rows - 1) * (columns - 1);
}

// Even lines are full and odd ones a cell shorter. The lower bound of zero keeps a one-column
// board from getting a negative count.
int HiddenMatchingLineCells(int columns, int line)
{
    return std::max(0, line % 2 == 0 ? columns : columns - 1);
}

HiddenMatchingLayout LayOutHiddenMatchingBoard(int columns, int rows)
{
    HiddenMatchingLayout layout;
    const int cells = HiddenMatchingCellCount(columns, rows);
    const int elements = cells - cells % 2;
    bool facePending = cells % 2 != 0;
    // A line never gets more cells than the shape gives it: the odd lines of
    // a one-column board have none.
    for (int line = 0; line <= 2 * rows - 2; ++line)
        for (int column = 0; column < HiddenMatchingLineCells(columns, line); ++column) {
            if (facePending && static_cast<int>(layout.elements.size()) == elements / 2) {
                // The face adds no element, so the size stays at half. Without clearing the flag,
                // all later cells would end up in this branch too.
                facePending = false;
                layout.hasFace = true;
                layout.face = {column, line};
            } else {
                layout.elements.push_back({column, line});
            }
        }
    return layout;
}

// Boards larger than the base size are scaled down by their longer side; others keep
// previousScale. An origin that no branch sets stays at the placement's default.
HiddenMatchingPlacement ComputeHiddenMatchingPlacement(int columns, int rows, float previousScale)
{
    using namespace HiddenMatching;
    HiddenMatchingPlacement placement;
    placement.scale = previousScale;
    if (columns > kBaseBoardSize || rows > kBaseBoardSize)
        placement.scale = static_cast<float>(kBaseBoardSize) / static_cast<float>(std::max(columns, rows));
    const float k = kCellSize;
    if (columns < kBaseBoardSize || rows < kBaseBoardSize) {
        // The product of kSqrt2 and k is the diagonal of a cell. Half a diagonal for each missing
        // column centres the smaller board, and the next line does the same for rows.
        placement.originX = kSqrt2 * k * static_cast<float>(kBaseBoardSize - columns) * 0.5f + kGap + kOriginX;
        placement.originY = kSqrt2 * k * static_cast<float>(kBaseBoardSize - rows) * 0.5f + kGap + kOriginY;
    } else if (rows > columns) {
        // Here both sides reach the base size, so only the shorter side needs centring, by half
        // the difference in scaled diagonals.
        placement.originX = kSqrt2 * k * placement.scale * static_cast<float>(rows - columns) * 0.5f + kGap + kOriginX;
    } else if (columns > rows) {
        placement.originY = kSqrt2 * k * placement.scale * static_cast<float>(columns - rows) * 0.5f + kGap + kOriginY;
    }
    return placement;
}

// Columns are a whole diagonal plus gap apart, lines half a diagonal plus gap. At scale 1, with a
// diagonal of 100 and a gap of 4, columns step by 104, lines by 54, and odd lines start 52 further
// right.
void HiddenMatchingCellCentre(const HiddenMatchingPlacement& placement, float gapFactor, int column, int line,
                              float& x, float& y)
{
    const float k = HiddenMatching::kCellSize;
    const float s = placement.scale;
    const float x0 = static_cast<float>(placement.originX + 0.5 * k * s);
    const float y0 = static_cast<float>(placement.originY + 0.5 * k * s);
    const float pitch = k * kSqrt2 * s + gapFactor * s;
    x = x0 + static_cast<float>(column) * pitch;
    if (line % 2 != 0)
        x += 0.5f * (s * k * kSqrt2 + gapFactor);
    y = y0 + static_cast<float>(line) * (0.5f * kSqrt2 * k * s + gapFactor * s);
}

int HiddenMatchingSymbolFromDraw(float draw)
{
    const int symbol = static_cast<int>(draw);
    // A draw that lands exactly on the symbol count would give an index one too high, so it is
    // clamped to the last symbol.
    return std::min(std::max(symbol, 0), HiddenMatching::kSymbolCount - 1);
}

// Each draw goes in twice, so every symbol occurs an even number of times even if it is drawn
// again.
std::vector<int> HiddenMatchingPairSymbols(int pairs, const std::function<float()>& draw)
{
    std::vector<int> symbols;
    for (int p = 0; p < pairs; ++p) {
        const int symbol = HiddenMatchingSymbolFromDraw(draw());
        symbols.push_back(symbol);
        symbols.push_back(symbol);
    }
    return symbols;
}

// Picks a random unmatched piece and then the first other unmatched one with its symbol. The
// outputs are written only when a pair is found.
bool PickHiddenMatchingHint(const std::vector<HiddenMatchingPiece>& pieces, const std::function<float(float)>& draw,
                            int& first, int& second)
{
    const int n = static_cast<int>(pieces.size());
    if (n == 0)
        return false;
    // Matched pieces are drawn too and rejected, so the number of tries is limited. The limit also
    // ends the search when no piece is left.
    constexpr int kDraws = 2001;
    int b = -1;
    for (int tries = 0; tries < kDraws; ++tries) {
        int drawn = static_cast<int>(draw(static_cast<float>(n)));
        drawn = std::min(std::max(drawn, 0), n - 1);
        if (!pieces[static_cast<std::size_t>(drawn)].matched) {
            b = drawn;
            break;
        }
    }
    if (b < 0)
        return false;
    for (int j = 0; j < n; ++j) {
        const HiddenMatchingPiece& piece = pieces[static_cast<std::size_t>(j)];
        if (j != b && !piece.matched && piece.symbol == pieces[static_cast<std::size_t>(b)].symbol) {
            first = b;
            second = j;
            return true;
        }
    }
    return false;
}

// Levels are numbered from one in the order of the vector.
std::string HiddenMatchingLevelsXml(const std::vector<HiddenMatchingLevel>& levels)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HiddenMatchingElements>\n";
    for (std::size_t i = 0; i < levels.size(); ++i)
        xml += "  <Level nr=\"" + std::to_string(i + 1) + "\" row=\"" + std::to_string(levels[i].rows) +
               "\" col=\"" + std::to_string(levels[i].columns) + "\"/>\n";
    xml += "</HiddenMatchingElements>\n";
    return xml;
}

// Returns false at the first broken rule. A given seed fixes the symbols, their order and the
// hints drawn.
bool HiddenMatchingBoardSound(int columns, int rows, std::uint32_t seed)
{
    // The shape by plain enumeration: every (column, line) of the lines,
    // odd lines one cell shorter.
    std::set<std::pair<int, int>> shape;
    for (int line = 0; line < 2 * rows - 1; ++line)
        for (int column = 0; column < columns; ++column)
            if (line % 2 == 0 || column < columns - 1)
                shape.insert({column, line});
    const HiddenMatchingLayout layout = LayOutHiddenMatchingBoard(columns, rows);
    std::set<std::pair<int, int>> laid;
    for (const HiddenMatchingCell& cell : layout.elements)
        laid.insert({cell.column, cell.line});
    if (layout.hasFace)
        laid.insert({layout.face.column, layout.face.line});
    // Counted apart from the set, because a cell laid twice would vanish in the set and go
    // unnoticed.
    const std::size_t placed = layout.elements.size() + (layout.hasFace ? 1 : 0);
    if (laid != shape || placed != shape.size() || static_cast<int>(shape.size()) != HiddenMatchingCellCount(columns, rows))
        return false;
    if (layout.elements.size() % 2 != 0 || layout.hasFace != (shape.size() % 2 != 0))
        return false;
    if (!layout.elements.empty() && !(layout.elements.front() == HiddenMatchingCell{0, 0}))
        return false;

    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<int> symbols = HiddenMatchingPairSymbols(static_cast<int>(layout.elements.size() / 2),
                                                         [&] { return unit(random) * HiddenMatching::kSymbolCount; });
    // The mask keeps the draw between 0 and 32767, so the cast to int never gives a negative
    // number.
    RandomShuffleWith(symbols.begin(), symbols.end(), [&] { return static_cast<int>(random() & 0x7FFF); });
    std::map<int, int> perSymbol;
    for (int symbol : symbols) {
        if (symbol < 0 || symbol >= HiddenMatching::kSymbolCount)
            return false;
        ++perSymbol[symbol];
    }
    for (const auto& entry : perSymbol)
        if (entry.second % 2 != 0)
            return false;

    std::vector<HiddenMatchingPiece> pieces;
    for (int symbol : symbols)
        pieces.push_back({symbol, false});
    const auto draw = [&](float n) { return unit(random) * n; };
    // Plays the board to its end with hints alone. Every round must give two different unmatched
    // pieces with the same symbol, which are then marked.
    for (std::size_t found = 0; found < pieces.size() / 2; ++found) {
        int a = -1, b = -1;
        if (!PickHiddenMatchingHint(pieces, draw, a, b) || a == b)
            return false;
        HiddenMatchingPiece& pa = pieces[static_cast<std::size_t>(a)];
        HiddenMatchingPiece& pb = pieces[static_cast<std::size_t>(b)];
        if (pa.matched || pb.matched || pa.symbol != pb.symbol)
            return false;
        pa.matched = pb.matched = true;
    }
    int a = -1, b = -1;
    // With every piece matched there must be no hint left.
    return !PickHiddenMatchingHint(pieces, draw, a, b);
}

}  // namespace Tesmi
