// The rotation game reads its levels from its own scene's variables: sizes,
// pieces, hints, the two ends and the built-in level for a missing or
// impossible size.
#include "minigames/Rotate/TRotateGame.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/GamesBase.h"
#include "support/TestSupport.h"

namespace {

using Tesmi::sRotateCell;
using Tesmi::TRotateGame;

// A scene file holding only the given variables.
class RotateLevels : public ::testing::Test {
protected:
    // The body runs after the test's local game is destroyed, so the statics are released once
    // that game is gone and the next test starts without them.
    ~RotateLevels() override { Tesmi::GamesBase::ReleaseStatics(); }

    // Every call writes the same path, so a second game in one test replaces the first one's file.
    // The caller still has to call ReadLevels.
    std::unique_ptr<TRotateGame> Game(const std::string& variables)
    {
        const std::string path = dir.File("Rotate.xml");
        TestSupport::WriteFile(path, "<?xml version=\"1.0\"?>\n<scene><root/><variables>" + variables +
                                         "</variables></scene>\n");
        return std::make_unique<TRotateGame>(nullptr, path);
    }

    // The value is pasted in unescaped, so it must not hold quotes, ampersands or angle brackets.
    static std::string Var(const std::string& name, const std::string& value)
    {
        return "<var name=\"" + name + "\" value=\"" + value + "\"/>";
    }
    static std::string Struct(const std::string& name, const std::string& attributes)
    {
        return "<struct name=\"" + name + "\" " + attributes + "/>";
    }

    // The border cell an end node opens into, as (row, column); (-1, -1) for none.
    static std::pair<int, int> BorderOf(TRotateGame& game, sRotateCell& node)
    {
        // Links are matched by cell address, and the first match in row order wins. A link to
        // anything outside the current grid counts as none.
        for (int r = 0; r < game.GetRows(); ++r)
            for (int c = 0; c < game.GetWidth(); ++c)
                for (sRotateCell* link : node.mNeighbours)
                    if (link == &game.GetGrid().Cell(r, c))
                        return {r, c};
        return {-1, -1};
    }

    TestSupport::TempDir dir;
};

TEST_F(RotateLevels, RowsHintsAndEndsComeFromTheLevelsVariables)
{
    // Levels count from 0 but rows from 1: L0_Y1 fills grid row 0.
    auto game = Game(Struct("Level0", "Width=\"5\" Height=\"5\"") + Var("L0_Y1", "D X D") + Var("L0_Y2", "d") +
                     Var("L0_Y1_HINT", "0 0 2 0 1") + Var("L0_Y3_HINT", "0 3 0 0 0") + Var("L0_Y4_HINT", "2") +
                     Struct("L0_Start", "x=\"0\" y=\"3\"") + Struct("L0_End", "x=\"3\" y=\"9\""));
    game->ReadLevels(0);
    ASSERT_EQ(game->GetWidth(), 5);
    ASSERT_EQ(game->GetRows(), 5);
    EXPECT_EQ(game->GetGrid().Kind(0, 0), 2);
    EXPECT_EQ(game->GetGrid().Kind(0, 1), 1);
    EXPECT_EQ(game->GetGrid().Kind(0, 2), 2);
    EXPECT_EQ(game->GetGrid().Kind(0, 3), 0) << "no token: random at set-up";
    EXPECT_EQ(game->GetGrid().Kind(1, 0), 1) << "a lower-case d is an elbow";
    const auto& hints = game->GetHintPositions();
    ASSERT_EQ(hints.size(), 3u);
    // In a hint position x is the column and y the row, both from 0: number 1 is the fifth token
    // of L0_Y1_HINT, hence (4, 0).
    EXPECT_EQ(hints.at(1).x, 4);
    EXPECT_EQ(hints.at(1).y, 0);
    EXPECT_EQ(hints.at(3).x, 1);
    EXPECT_EQ(hints.at(3).y, 2);
    // L0_Y1_HINT first puts number 2 at (2, 0), then L0_Y4_HINT moves it to (0, 3).
    EXPECT_EQ(hints.at(2).x, 0) << "a duplicate number keeps the later cell";
    EXPECT_EQ(hints.at(2).y, 3);
    // The start left of row 3 opens right; the finish (3, 9) clamps to below column 3.
    EXPECT_EQ(BorderOf(*game, game->GetStartNode()), std::make_pair(2, 0));
    // Directions run 0 up, 1 right, 2 down, 3 left, for mEndA and as the index into mNeighbours.
    EXPECT_EQ(game->GetStartNode().mEndA, 1);
    EXPECT_EQ(game->GetStartNode().mCameFrom, &game->GetStartNode());
    EXPECT_EQ(BorderOf(*game, game->GetFinishNode()), std::make_pair(4, 2));
    EXPECT_EQ(game->GetFinishNode().mEndA, 0);
    // The link must hold both ways; BorderOf looks only from the end node's side.
    EXPECT_EQ(game->GetGrid().Cell(4, 2).mNeighbours[2], &game->GetFinishNode());
}

TEST_F(RotateLevels, WithoutEndsTheStartLiesAboveAndTheFinishBelowColumnOne)
{
    auto game = Game(Struct("Level1", "Width=\"3\" Height=\"2\""));
    game->ReadLevels(1);
    EXPECT_EQ(BorderOf(*game, game->GetStartNode()), std::make_pair(0, 0));
    EXPECT_EQ(game->GetStartNode().mEndA, 2);
    EXPECT_EQ(BorderOf(*game, game->GetFinishNode()), std::make_pair(1, 0));
    EXPECT_EQ(game->GetFinishNode().mEndA, 0);
}

TEST_F(RotateLevels, TopAndBottomRightCornersClampToTheLastColumn)
{
    // With width 4 the frame's x runs from 0 to 5, so 40 is first cut to 5, and both ends then
    // land on column index 3.
    auto game = Game(Struct("Level0", "Width=\"4\" Height=\"3\"") + Struct("L0_Start", "x=\"5\" y=\"0\"") +
                     Struct("L0_End", "x=\"40\" y=\"4\""));
    game->ReadLevels(0);
    EXPECT_EQ(BorderOf(*game, game->GetStartNode()), std::make_pair(0, 3));
    EXPECT_EQ(BorderOf(*game, game->GetFinishNode()), std::make_pair(2, 3));
}

TEST_F(RotateLevels, AMissingOrImpossibleSizeGivesTheBuiltInLevel)
{
    for (const std::string& size : {std::string(), Struct("Level0", "Width=\"0\" Height=\"5\""),
                                    Struct("Level0", "Width=\"4\" Height=\"-2\""),
                                    Struct("Level0", "Width=\"100000\" Height=\"100000\"")}) {
        // The row of D pieces is bait: if it were read, cell (0, 0) would be 2 instead of the 0
        // expected below.
        auto game = Game(size + Var("L0_Y1", "D D D D D"));
        game->ReadLevels(0);
        ASSERT_EQ(game->GetWidth(), 5) << size;
        ASSERT_EQ(game->GetRows(), 5) << size;
        EXPECT_EQ(game->GetGrid().Kind(0, 0), 0) << size;
        EXPECT_EQ(game->GetGrid().Kind(2, 0), 2) << size;
        EXPECT_EQ(game->GetGrid().Kind(3, 4), 1) << size;
        EXPECT_TRUE(game->GetHintPositions().empty());
        // The built-in level enters row index 2 from the left and leaves it on the right, each end
        // linked in both directions.
        EXPECT_EQ(game->GetStartNode().mNeighbours[1], &game->GetGrid().Cell(2, 0));
        EXPECT_EQ(game->GetGrid().Cell(2, 0).mNeighbours[3], &game->GetStartNode());
        EXPECT_EQ(game->GetFinishNode().mNeighbours[3], &game->GetGrid().Cell(2, 4));
        EXPECT_EQ(game->GetGrid().Cell(2, 4).mNeighbours[1], &game->GetFinishNode());
    }
}

// An end inside the grid keeps no link into the cells of the level before,
// which the resize freed: it links to nothing.
TEST_F(RotateLevels, AnEndInsideTheGridLinksToNothing)
{
    auto game = Game(Struct("Level0", "Width=\"3\" Height=\"3\"") + Struct("Level1", "Width=\"3\" Height=\"3\"") +
                     Struct("L1_Start", "x=\"2\" y=\"2\"") + Struct("L1_End", "x=\"2\" y=\"4\""));
    game->ReadLevels(0);
    // The first level must really link the start to a cell, or the null links checked after the
    // second load would prove nothing.
    ASSERT_NE(BorderOf(*game, game->GetStartNode()), std::make_pair(-1, -1));
    game->ReadLevels(1);
    // Each slot is tested for null because BorderOf would also give (-1, -1) for a stale pointer
    // to a freed cell.
    for (sRotateCell* link : game->GetStartNode().mNeighbours)
        EXPECT_EQ(link, nullptr);
    // The unplaced start does not keep the finish from being linked: y 4 is just below the last of
    // three rows.
    EXPECT_EQ(BorderOf(*game, game->GetFinishNode()), std::make_pair(2, 1));
}

}  // namespace
