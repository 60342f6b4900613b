// The pair-matching board's engine-free rules: the first pair of a stage,
// the turn of a piece, and the generator's levels proven by the brute-force
// oracle.
#include "minigames/rules/TwoMatchingRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace Tesmi;

namespace {

// Builds pieces that differ only in picture. Place, turn and scale keep their defaults, and the
// file test below relies on this when it expects a piece at 0, 0 with neither a rotate nor a
// ScaleX attribute.
std::vector<TwoMatchingPiece> Pieces(const std::vector<std::string>& pictures, int kind = 0)
{
    std::vector<TwoMatchingPiece> pieces;
    for (const std::string& picture : pictures) {
        TwoMatchingPiece piece;
        piece.kind = kind;
        piece.picture = picture;
        pieces.push_back(piece);
    }
    return pieces;
}

constexpr float kPi = 3.14159265358979f;

}  // namespace

TEST(TwoMatchingRules, TheFirstPairInFileOrderIsFoundAndTheOracleSeesEveryPair)
{
    // first and second are compared only when found is true, so the zeros in the other rows are
    // fillers. allPairs is the count the brute-force search must give.
    struct Case {
        std::vector<std::string> pictures;
        bool found;
        std::size_t first, second;
        std::size_t allPairs;
    };
    const Case cases[] = {
        {{}, false, 0, 0, 0},
        {{"A"}, false, 0, 0, 0},
        {{"A", "B", "C"}, false, 0, 0, 0},
        {{"A", "B", "A"}, true, 0, 2, 1},
        // Two pairs: the one whose first element comes first, whichever closes first.
        {{"C", "B", "A", "B", "C"}, true, 0, 4, 2},
        {{"B", "A", "A", "B"}, true, 0, 3, 2},
        // Three equal pictures make three pairs; the first is the first two.
        {{"X", "A", "A", "A"}, true, 1, 2, 3},
    };
    for (const Case& c : cases) {
        const auto pieces = Pieces(c.pictures);
        // 99 lies past every index in the table, so a search that reports a pair without setting
        // its outputs fails the comparison.
        std::size_t first = 99, second = 99;
        EXPECT_EQ(FindFirstMatchingPair(pieces, first, second), c.found) << ::testing::PrintToString(c.pictures);
        if (c.found) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(second, c.second);
        }
        // For X, A, A, A the pairs are (1,2), (1,3) and (2,3), so the count is 3 while the first
        // pair is still (1,2).
        EXPECT_EQ(AllMatchingPairs(pieces).size(), c.allPairs);
    }
    // Equal pictures of different kinds are no pair.
    std::vector<TwoMatchingPiece> mixed = Pieces({"A", "A"});
    // The pictures stay equal, so the kind alone has to keep the two apart.
    mixed[1].kind = 1;
    std::size_t first = 0, second = 0;
    EXPECT_FALSE(FindFirstMatchingPair(mixed, first, second));
}

TEST(TwoMatchingRules, TheTurnIsInDegreesAroundZero)
{
    // The results wrap around zero: 330 degrees comes back as -30 and a full turn as 0, while a
    // half turn stays +180. NaN and infinity give 0.
    const std::pair<float, float> cases[] = {
        {0, 0}, {kPi / 6, 30}, {2 * kPi - kPi / 6, -30}, {kPi, 180}, {2 * kPi, 0}, {-kPi / 2, -90},
        {25 * kPi / 180, 25},  {std::nanf(""), 0}, {INFINITY, 0},
    };
    for (const auto& [radians, degrees] : cases)
        EXPECT_NEAR(TwoMatchingTurnDegrees(radians), degrees, 1e-3) << radians;
}

TEST(TwoMatchingRules, GeneratedLevelsHoldExactlyOnePairPerStageAsTheOracleFinds)
{
    std::set<std::string> texts;
    int mirrored = 0, turnedFar = 0, turnedNear = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        // The stage count cycles with the seed: seed 1 gives 5 stages, seed 2 gives 6, seed 3
        // gives 4. The last two numbers bound the pieces per stage.
        const TwoMatchingLevelShape shape{seed, 4 + static_cast<int>(seed % 3), 6, 12};
        const TwoMatchingLevelPlan plan = GenerateTwoMatchingLevel(shape);
        ASSERT_EQ(static_cast<int>(plan.stages.size()), shape.stageCount);
        for (const TwoMatchingStagePieces& stage : plan.stages) {
            ASSERT_GE(stage.size(), 6u);
            ASSERT_LE(stage.size(), 12u);
            const auto pairs = AllMatchingPairs(stage);
            // This has to stop the test on a mismatch, because front() below needs a non-empty
            // list.
            ASSERT_EQ(pairs.size(), 1u) << "seed " << seed;
            std::size_t first = 0, second = 0;
            ASSERT_TRUE(FindFirstMatchingPair(stage, first, second));
            EXPECT_EQ(std::make_pair(first, second), pairs.front());
            std::set<std::pair<float, float>> places;
            for (const TwoMatchingPiece& piece : stage) {
                EXPECT_EQ(piece.kind, 0);
                EXPECT_TRUE(places.insert({piece.x, piece.y}).second) << "two pieces on one place";
                mirrored += piece.scale < 0;
                const float turn = std::fabs(TwoMatchingTurnDegrees(piece.rotation));
                // A turn of exactly kTwoMatchingSmallTurn counts as near, and an unturned piece
                // counts as neither.
                turnedFar += turn > kTwoMatchingSmallTurn;
                turnedNear += turn > 0 && turn <= kTwoMatchingSmallTurn;
            }
        }
        EXPECT_TRUE(TwoMatchingLevelSolvable(plan));
        const std::string xml = TwoMatchingLevelXml(plan);
        EXPECT_EQ(xml, TwoMatchingLevelXml(GenerateTwoMatchingLevel(shape))) << "the same seed, the same file";
        texts.insert(xml);
    }
    // The set drops equal texts, so 40 entries mean that no two seeds gave the same file.
    EXPECT_EQ(texts.size(), 40u);
    // These totals run over all seeds, so a single level may lack a mirrored or turned piece.
    EXPECT_GT(mirrored, 0);
    EXPECT_GT(turnedFar, 0);
    EXPECT_GT(turnedNear, 0);
}

TEST(TwoMatchingRules, TheOracleRefusesAStageWithoutOrWithMoreThanOnePair)
{
    // Four stages are needed because index 3 is replaced below. Each variant is a copy with one
    // stage changed, so the other stages remain solvable.
    TwoMatchingLevelPlan plan = GenerateTwoMatchingLevel({7, 4, 6, 12});
    ASSERT_TRUE(TwoMatchingLevelSolvable(plan));
    TwoMatchingLevelPlan none = plan;
    none.stages[2] = Pieces({"A", "B", "C", "D", "E", "F"});
    EXPECT_FALSE(TwoMatchingLevelSolvable(none));
    TwoMatchingLevelPlan two = plan;
    // A pairs at 0 and 2, B at 1 and 4, which makes two pairs.
    two.stages[3] = Pieces({"A", "B", "A", "C", "B", "D"});
    EXPECT_FALSE(TwoMatchingLevelSolvable(two));
    // A plan with no stages is refused too, although it has no stage that could fail.
    EXPECT_FALSE(TwoMatchingLevelSolvable(TwoMatchingLevelPlan{}));
}

TEST(TwoMatchingRules, TheFileWritesTurnsInDegreesAndMirrorsAsANegativeXScale)
{
    TwoMatchingLevelPlan plan;
    TwoMatchingStagePieces stage = Pieces({"P1", "P2", "P1"});
    // The stored turn is 330 degrees, which the file must write as -30.
    stage[0].rotation = 2 * kPi - 30 * kPi / 180;
    stage[1].scale = -1;
    // Piece places are written relative to the stage clip: 190 stays 190, and the clip itself
    // carries the 512, 330 offset.
    stage[2].x = 190;
    stage[2].y = -75;
    plan.stages = {stage};
    const std::string xml = TwoMatchingLevelXml(plan);
    EXPECT_NE(xml.find("<clip name=\"Board\""), std::string::npos);
    EXPECT_NE(xml.find("<clip name=\"Stage1\" transx=\"512\" transy=\"330\">"), std::string::npos);
    EXPECT_NE(xml.find("<ImageEx name=\"Elem1\" transx=\"0\" transy=\"0\" rotate=\"-30\" Path=\"P1\"/>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<ImageEx name=\"Elem2\" transx=\"0\" transy=\"0\" ScaleX=\"-1\" Path=\"P2\"/>"),
              std::string::npos);
    EXPECT_NE(xml.find("<ImageEx name=\"Elem3\" transx=\"190\" transy=\"-75\" Path=\"P1\"/>"), std::string::npos);
}
