// The hidden-matching board's engine-free rules: the board shapes with their
// face, the placement and cell centres, the pair symbols, the hint's pair and
// the oracle over every board size up to 6 x 6.
#include "minigames/rules/HiddenMatchingRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Tesmi;

namespace {

constexpr float kShift = 1.41421356f * 120 * 0.5f + 5;  // one dimension below 4, in origin units

}  // namespace

TEST(HiddenMatchingRules, BoardShapesHaveTheirCellsFaceAndPairs)
{
    struct Case {
        int columns, rows;
        int cells;
        bool face;
        HiddenMatchingCell faceCell;
    };
    const Case cases[] = {
        {4, 4, 25, true, {1, 3}},
        {3, 3, 13, true, {1, 2}},
        {5, 5, 41, true, {2, 4}},
        {4, 3, 18, false, {}},
        // Two columns: the face ends its odd middle line, the next line starts normally.
        {2, 2, 5, true, {0, 1}},
        {2, 4, 11, true, {0, 3}},
        // One column: the odd lines have no cell at all.
        {1, 3, 3, true, {0, 2}},
        {1, 4, 4, false, {}},
        {1, 1, 1, true, {0, 0}},
        {0, 0, 0, false, {}},
        {3, 0, 0, false, {}},
        {-2, 3, 0, false, {}},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.columns) + " x " + std::to_string(c.rows);
        EXPECT_EQ(HiddenMatchingCellCount(c.columns, c.rows), c.cells) << name;
        const HiddenMatchingLayout layout = LayOutHiddenMatchingBoard(c.columns, c.rows);
        EXPECT_EQ(layout.elements.size(), static_cast<std::size_t>(c.cells - c.cells % 2)) << name;
        EXPECT_EQ(layout.hasFace, c.face) << name;
        if (c.face) {
            EXPECT_TRUE(layout.face == c.faceCell) << name << ": " << layout.face.column << "-" << layout.face.line;
        }
        if (!layout.elements.empty()) {
            EXPECT_TRUE(layout.elements.front() == (HiddenMatchingCell{0, 0})) << name << ": element 0 at the top left";
        }
        for (const HiddenMatchingCell& cell : layout.elements) {
            EXPECT_LT(cell.column, HiddenMatchingLineCells(c.columns, cell.line)) << name;
            EXPECT_LE(cell.line, 2 * c.rows - 2) << name;
        }
    }
    // The 2 x 2 board in order: the face takes the odd line's only cell.
    const HiddenMatchingLayout small = LayOutHiddenMatchingBoard(2, 2);
    const std::vector<HiddenMatchingCell> order = {{0, 0}, {1, 0}, {0, 2}, {1, 2}};
    ASSERT_EQ(small.elements.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_TRUE(small.elements[i] == order[i]) << i;
}

TEST(HiddenMatchingRules, PlacementScalesLargeBoardsAndCentresSmallOnes)
{
    struct Case {
        int columns, rows;
        float previousScale;
        float scale, x, y;
    };
    const float q = 1.41421356f * 120;
    const Case cases[] = {
        {4, 4, 1.0f, 1.0f, 190, 35},
        {3, 3, 1.0f, 1.0f, 190 + kShift, 35 + kShift},
        {5, 5, 1.0f, 0.8f, 190, 35},
        // A second smaller stage keeps the first stage's scale.
        {3, 3, 0.8f, 0.8f, 190 + kShift, 35 + kShift},
        {4, 4, 0.8f, 0.8f, 190, 35},
        // One dimension below 4: centred without the scale, the other term negative.
        {5, 3, 1.0f, 0.8f, 190 + 5 - q * 0.5f, 35 + kShift},
        {6, 4, 1.0f, 4.0f / 6, 190, 35 + 5 + q * (4.0f / 6) * 2 * 0.5f},
        {4, 6, 1.0f, 4.0f / 6, 190 + 5 + q * (4.0f / 6) * 2 * 0.5f, 35},
        {0, 0, 1.0f, 1.0f, 190 + 5 + q * 2, 35 + 5 + q * 2},
    };
    for (const Case& c : cases) {
        const HiddenMatchingPlacement p = ComputeHiddenMatchingPlacement(c.columns, c.rows, c.previousScale);
        const std::string name = std::to_string(c.columns) + " x " + std::to_string(c.rows);
        EXPECT_NEAR(p.scale, c.scale, 1e-5) << name;
        EXPECT_NEAR(p.originX, c.x, 1e-3) << name;
        EXPECT_NEAR(p.originY, c.y, 1e-3) << name;
    }
}

TEST(HiddenMatchingRules, CellCentresLieAPitchApartWithTheRunsGap)
{
    HiddenMatchingPlacement placement;  // scale 1 at (190, 35)
    float x = 0, y = 0;
    HiddenMatchingCellCentre(placement, 5, 0, 0, x, y);
    EXPECT_FLOAT_EQ(x, 250);
    EXPECT_FLOAT_EQ(y, 95);
    HiddenMatchingCellCentre(placement, 5, 2, 0, x, y);
    EXPECT_NEAR(x, 250 + 2 * 174.706f, 1e-2);
    HiddenMatchingCellCentre(placement, 5, 1, 3, x, y);
    EXPECT_NEAR(x, 250 + 0.5f * 174.706f + 174.706f, 1e-2) << "odd lines shift by half a pitch";
    EXPECT_NEAR(y, 95 + 3 * 89.853f, 1e-2);
    // At scale 0.8 with the gap of a first board at scale 1 (5), the odd
    // shift takes the gap unscaled.
    placement.scale = 0.8f;
    HiddenMatchingCellCentre(placement, 5, 0, 1, x, y);
    EXPECT_NEAR(x, 190 + 48 + 0.5f * (0.8f * 169.706f + 5), 1e-2);
    EXPECT_NEAR(y, 35 + 48 + (0.8f * 84.853f + 4), 1e-2);
    // A gap fixed by a first board at scale 0.8 (4).
    HiddenMatchingCellCentre(placement, 4, 1, 0, x, y);
    EXPECT_NEAR(x, 238 + 0.8f * 169.706f + 3.2f, 1e-2);
}

TEST(HiddenMatchingRules, SymbolsComeInPairsFromTheDraws)
{
    const std::pair<float, int> draws[] = {{0, 0}, {0.99f, 0}, {5.5f, 5}, {11.99f, 11}, {12, 11}, {-1, 0}};
    for (const auto& [draw, symbol] : draws)
        EXPECT_EQ(HiddenMatchingSymbolFromDraw(draw), symbol) << draw;
    std::vector<float> values = {3.2f, 12.0f, 0.4f};
    std::size_t next = 0;
    EXPECT_EQ(HiddenMatchingPairSymbols(3, [&] { return values[next++]; }), (std::vector<int>{3, 3, 11, 11, 0, 0}));
    EXPECT_TRUE(HiddenMatchingPairSymbols(0, [] { return 1.0f; }).empty());
}

TEST(HiddenMatchingRules, TheHintNamesAnUnmatchedElementAndItsLowestPartner)
{
    struct Case {
        const char* name;
        std::vector<HiddenMatchingPiece> pieces;
        std::vector<float> draws;  // as fractions of n, repeated
        bool found;
        int first, second;
        int drawsUsed;
    };
    const std::vector<HiddenMatchingPiece> board = {{4, false}, {7, true}, {4, false}, {7, true}, {4, false}, {4, false}};
    const Case cases[] = {
        {"no elements", {}, {0.5f}, false, 0, 0, 0},
        {"first draw unmatched", board, {4.5f / 6}, true, 4, 0, 1},
        {"matched draws are drawn again", board, {1.2f / 6, 3.9f / 6, 2.1f / 6}, true, 2, 0, 3},
        // A draw of n itself is the last element.
        {"the top draw", board, {1.0f}, true, 5, 0, 1},
        {"everything matched", {{1, true}, {1, true}}, {0.1f}, false, 0, 0, 2001},
        {"no partner left", {{2, false}, {3, true}}, {0.0f}, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        int used = 0;
        const auto draw = [&](float n) {
            const float fraction = c.draws[static_cast<std::size_t>(used) % c.draws.size()];
            ++used;
            return fraction * n;
        };
        int first = -1, second = -1;
        EXPECT_EQ(PickHiddenMatchingHint(c.pieces, draw, first, second), c.found) << c.name;
        EXPECT_EQ(used, c.drawsUsed) << c.name;
        if (c.found) {
            EXPECT_EQ(first, c.first) << c.name;
            EXPECT_EQ(second, c.second) << c.name;
        }
    }
}

TEST(HiddenMatchingRules, EveryBoardUpToSixBySixIsSoundByTheOracle)
{
    for (int columns = 0; columns <= 6; ++columns)
        for (int rows = 0; rows <= 6; ++rows)
            for (std::uint32_t seed : {1u, 59u, 2026u})
                EXPECT_TRUE(HiddenMatchingBoardSound(columns, rows, seed)) << columns << " x " << rows << " seed " << seed;
}

TEST(HiddenMatchingRules, TheWriterGivesOneLevelPerStage)
{
    EXPECT_EQ(HiddenMatchingLevelsXml({{3, 3}, {4, 5}}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HiddenMatchingElements>\n"
              "  <Level nr=\"1\" row=\"3\" col=\"3\"/>\n  <Level nr=\"2\" row=\"5\" col=\"4\"/>\n"
              "</HiddenMatchingElements>\n");
}
