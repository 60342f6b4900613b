// Playing the memory board's stages: drops into free, taken and wrong
// holes, verifying, winning by the last drop, reset and restart, the hint,
// skip and the cursor bounds while dragging, the crystal used up in its
// slot and the ended board's exit.
#include "chapters/MemoBoard/TMemoBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/Inventory.h"
#include "graphics/widgets/ButtonEx.h"
#include "shell/TMenuWidget.h"
#include "game/Item.h"
#include "scene/ActiveObject.h"
#include "support/ChapterDriver.h"
#include "support/ClickAim.h"
#include "support/chapters/TrophyPopups.h"
#include "support/GameHarness.h"
#include "support/chapters/WalkMemoBoard.h"
#include "MemoBoardFixture.h"

namespace {

using namespace MemoBoardTest;
namespace Rules = Tesmi::MemoRules;

TEST(MemoBoardPlayTest, DropsSnapOrFallAndTheLastRightDropWinsTheStage)
{
    GameHarness game;
    game.Run([](GameHarness& g) {
        SeedProfile(g, {true, true, 2, false, true, true});
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        g.Seconds(1.2f);
        ShakeAndSettle(g, *board);
        ASSERT_TRUE(board->IsBoardActive());
        EXPECT_FALSE(board->CheckAllJewels(false));

        // Nowhere near a hole: the jewel falls from where it was let go.
        DragJewel(g, *board, 0, 620, 220);
        EXPECT_FALSE(board->GetDragged());
        EXPECT_FALSE(board->GetJewelBody(0)->IsResting());
        g.Seconds(5);
        EXPECT_TRUE(board->GetJewelBody(0)->IsResting());

        // Into its own hole; then the other jewel onto the same hole falls.
        const Tesmi::TesmiVector2 own0 = board->OwnHolePoint(0);
        DragJewel(g, *board, 0, own0.x + 3, own0.y - 2);
        EXPECT_FLOAT_EQ(board->GetJewelBody(0)->GetPosition().x, own0.x);
        EXPECT_FLOAT_EQ(board->GetJewelBody(0)->GetPosition().y, own0.y);
        EXPECT_TRUE(board->IsJewelInItsHole(0));
        EXPECT_TRUE(board->IsBoardActive());
        DragJewel(g, *board, 1, own0.x, own0.y);
        EXPECT_FALSE(board->GetJewelBody(1)->IsResting());
        g.Seconds(5);

        // A wrong free hole: the jewel snaps there silently and play goes on.
        const Rules::HoleOffset stranger = StrangerHole(*board);
        // The holes stand where the landed board stands.
        const Tesmi::TesmiVector2 at = board->GetBoardBody()->GetPosition();
        const float sx = at.x + static_cast<float>(stranger.x), sy = at.y + static_cast<float>(stranger.y);
        const long inserts = SoundCount(g, "SOUND_JEWEL_INSERT");
        DragJewel(g, *board, 1, sx, sy);
        EXPECT_FLOAT_EQ(board->GetJewelBody(1)->GetPosition().x, sx);
        EXPECT_TRUE(board->GetJewelBody(1)->IsResting());
        EXPECT_FALSE(board->IsJewelInItsHole(1));
        EXPECT_TRUE(board->IsBoardActive());
        EXPECT_EQ(SoundCount(g, "SOUND_JEWEL_INSERT"), inserts + 1);

        // Verifying a wrong board: the first miss is free, later ones count.
        board->ButtonClicked(TMemoBoard::kAcceptId, 0);
        EXPECT_EQ(board->GetFreeMisses(), 0);
        board->ButtonClicked(TMemoBoard::kAcceptId, 0);
        EXPECT_EQ(board->GetFreeMisses(), -1);
        EXPECT_TRUE(board->IsBoardActive());

        // Hint: the misplaced jewel; none once every jewel lies within 10 px.
        EXPECT_TRUE(board->UseHint());
        const Tesmi::TesmiVector2 own1 = board->OwnHolePoint(1);
        board->GetJewelBody(1)->SetPosition(own1.x + 6, own1.y + 6);
        board->GetJewelBody(1)->Stop();
        EXPECT_FALSE(board->UseHint());

        // The drop that puts the last jewel home wins without verifying.
        DragJewel(g, *board, 1, own1.x, own1.y);
        EXPECT_FALSE(board->IsBoardActive());
        EXPECT_TRUE(board->IsStageWon());
        EXPECT_EQ(board->GetJewelCount(), 3);
        EXPECT_TRUE(ImageShown(*board, "_root.shake3.stage1a"));
        EXPECT_FALSE(ImageShown(*board, "_root.shake3.stage2a"));

        // Five seconds later the 3-jewel stage with new holes and flying crystals.
        const long crystals = SoundCount(g, "SOUND_MEMO_STARS_FLYING");
        g.Seconds(5.2f);
        EXPECT_EQ(SoundCount(g, "SOUND_MEMO_STARS_FLYING"), crystals + 1);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(board->IsJewelInItsHole(i)) << i;

        // Reset shows the same holes again; restart draws new ones.
        g.Seconds(5.2f);
        ShakeAndSettle(g, *board);
        const std::vector<Rules::HoleOffset> holes(board->GetHoleOffsets().begin(), board->GetHoleOffsets().begin() + 3);
        board->ButtonClicked(TMemoBoard::kResetId, 0);
        EXPECT_FALSE(board->IsBoardActive());
        g.Seconds(1.2f);
        EXPECT_TRUE(std::equal(holes.begin(), holes.end(), board->GetHoleOffsets().begin()));
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(board->IsJewelInItsHole(i)) << i;
        g.Seconds(5.2f);
        ShakeAndSettle(g, *board);
        board->ButtonClicked(TMemoBoard::kRestartId, 0);
        EXPECT_FALSE(std::equal(holes.begin(), holes.end(), board->GetHoleOffsets().begin()));
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(board->IsJewelInItsHole(i)) << i;
        g.CloseWindow();
    });
}

// The mouse alone: a press on a loose jewel takes it up, a drag carries it
// and the release puts it into the hole under it, however far the last move
// jumped; a click takes it up and the next click puts it down.
TEST(MemoBoardPlayTest, AJewelIsDraggedOrClickedIntoAHoleWithTheMouse)
{
    GameHarness game;
    game.Run([](GameHarness& g) {
        SeedProfile(g, {true, true, 2, false, true, true});
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        g.Seconds(1.2f);
        ShakeAndSettle(g, *board);
        ASSERT_TRUE(board->IsBoardActive());

        // Dragged in steps onto its own hole.
        const Tesmi::TesmiVector2 own0 = board->OwnHolePoint(0);
        ASSERT_TRUE(TestSupport::DragJewelWithMouse(g, *board, 0, own0.x, own0.y));
        EXPECT_FLOAT_EQ(board->GetJewelBody(0)->GetPosition().x, own0.x);
        EXPECT_FLOAT_EQ(board->GetJewelBody(0)->GetPosition().y, own0.y);
        EXPECT_TRUE(board->IsJewelInItsHole(0));
        EXPECT_FALSE(board->IsJewelPressed());

        // Dragged in one jump away from any hole: let go there, it falls.
        ASSERT_TRUE(TestSupport::DragJewelWithMouse(g, *board, 0, 620, 200, 1));
        EXPECT_FALSE(board->GetJewelBody(0)->IsResting());
        g.Seconds(4);

        // Clicked: it stays on the pointer, follows it, and the next click
        // over the hole puts it in.
        float px = 0, py = 0;
        ASSERT_TRUE(TestSupport::JewelPressPoint(g, *board, 1, px, py));
        g.ClickAt(px, py);
        EXPECT_EQ(board->GetDragged(), board->GetJewelBody(1));
        const Tesmi::TesmiVector2 own1 = board->OwnHolePoint(1);
        g.MoveMouse(own1.x, own1.y);
        g.Frames(1);
        EXPECT_FLOAT_EQ(board->GetJewelBody(1)->GetPosition().x, own1.x);
        g.ClickAt(own1.x, own1.y);
        EXPECT_FALSE(board->GetDragged());
        EXPECT_TRUE(board->IsJewelInItsHole(1));

        // A drag beyond the walls and above the top holds the pointer inside them.
        const Tesmi::TesmiVector2 from = board->GetJewelBody(0)->GetPosition();
        ASSERT_TRUE(TestSupport::JewelPressPoint(g, *board, 0, px, py));
        g.MoveMouse(px, py);
        g.PressMouse(px, py, true);
        ASSERT_EQ(board->GetDragged(), board->GetJewelBody(0)) << "taken up at " << from.x << ", " << from.y;
        g.MoveMouse(200, 40);
        g.Frames(2);
        Tesmi::TesmiVector2 cursor;
        Tesmi::GamesBase::GetCursorPosition(cursor);
        EXPECT_NEAR(cursor.x, 357, 1);
        EXPECT_NEAR(cursor.y, 95, 1);
        g.PressMouse(cursor.x, cursor.y, false);
        EXPECT_FALSE(board->GetDragged());
        g.CloseWindow();
    });
}

TEST(MemoBoardPlayTest, SkipMovesLooseJewelsHomeOrHidesThemAndEndsTheGame)
{
    GameHarness game;
    game.Run([](GameHarness& g) {
        SeedProfile(g, {true, true, 3, false, true, true});
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        g.Seconds(5.5f);
        ShakeAndSettle(g, *board);

        // The cursor of a dragged jewel stays inside the floor and walls.
        board->PickJewel(TMemoBoard::kJewelId);
        g.MoveMouse(200, 40);
        g.Frames(2);
        Tesmi::TesmiVector2 cursor;
        Tesmi::GamesBase::GetCursorPosition(cursor);
        EXPECT_NEAR(cursor.x, 357, 1);
        EXPECT_NEAR(cursor.y, 95, 1);
        board->DropJewel();
        g.Seconds(2);

        board->Skip();
        EXPECT_FALSE(board->IsInMinigame());
        g.Seconds(0.6f);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(board->IsJewelInItsHole(i)) << i;
        EXPECT_TRUE(board->IsMinigameEnded());
        g.Seconds(3.2f);
        EXPECT_TRUE(board->GetExit()->mActive);
        EXPECT_FALSE(board->IsInMinigame());
        g.CloseWindow();
    });
    GameHarness before;
    before.Run([](GameHarness& g) {
        SeedProfile(g, {true, true, 2, false, true, true});
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        board->Skip();
        for (int i = 0; i < 2; ++i)
            EXPECT_FLOAT_EQ(board->GetJewelBody(i)->GetPosition().y, TMemoBoard::kAwayPosition);
        EXPECT_TRUE(board->IsMinigameEnded());
        g.Seconds(3.2f);
        EXPECT_TRUE(board->GetExit()->mActive);
        g.CloseWindow();
    });
}

}  // namespace

// The crystal put into its slot is used up: it leaves the item bar.
TEST(MemoBoardPlayTest, TheCrystalPutInItsSlotLeavesTheItemBar)
{
    GameHarness game;
    TestSupport::ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        SeedProfile(g, {});
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        g.Seconds(2);  // the board fades in
        const auto inBar = [board](const std::string& name) {
            const auto& bar = board->GetInventory();
            int count = 0;
            for (int stack = 0; bar && stack < Tesmi::Inventory::kStackCount; ++stack)
                for (const auto& item : bar->GetGroup(stack).mItems)
                    count += item && item->GetName() == name;
            return count;
        };
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Click("Chink")}));
        EXPECT_EQ(inBar("HiddenCrystal"), 1) << "the chink gives the crystal";
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Drop("HiddenCrystal", "HiddenCrystalSlot")}));
        ASSERT_TRUE(board->GetEntrance()) << "the slot took the crystal";
        g.Seconds(1);
        EXPECT_EQ(inBar("HiddenCrystal"), 0) << "the crystal is used up";
        EXPECT_FALSE(board->GetHeldItem());
        g.CloseWindow();
    });
}

// From the board's end on, its exit is open exactly when a click on it acts:
// while the trophy pop-up the end earned holds the clicks the exit stays
// shut; once the pop-up is closed, one click at the exit hands over.
TEST(MemoBoardPlayTest, TheEndedBoardsExitOpensWhenItsFirstClickActs)
{
    GameHarness game;
    TestSupport::ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        SeedProfile(g, {});
        Tesmi::GamesBase::AddCompletedGame(TMemoBoard::kCompletedGame);
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        g.Seconds(2);
        // The whole board played, from the chink to the last stage.
        const std::vector<TestSupport::WalkStage> stages = TestSupport::MemoBoardStages();
        ASSERT_EQ(stages[7].name, "exit");
        ASSERT_TRUE(driver.PlayStages(stages, 0, 7));
        ASSERT_TRUE(board->IsMinigameEnded());
        float x = 0, y = 0;
        ASSERT_TRUE(g.ObjectCentre("Exit", x, y));
        bool popup = false;
        std::vector<std::string> held;
        // Frames until the exit is open and no pop-up is left to come.
        const auto settled = [&] {
            return board->GetExit()->mActive && !g.Hud()->IsTrophyPopupShown() &&
                   Tesmi::GamesBase::GetTrophyQueue().empty();
        };
        for (int frame = 0; frame < 1500 && !settled(); ++frame) {
            g.Frames(1);
            if (board->GetExit()->mActive) {
                const std::string fault = TestSupport::AimFault(g, *board->GetExit()->GetButton(), x, y);
                if (!fault.empty()) held.push_back(fault);
            }
            if (g.Hud()->IsTrophyPopupShown()) {
                popup = true;
                ASSERT_TRUE(TestSupport::CloseTrophyPopup(g));
            }
        }
        EXPECT_TRUE(popup) << "the board's end earns a trophy";
        EXPECT_TRUE(held.empty()) << "the open exit did not take a click: " << ::testing::PrintToString(held);
        ASSERT_TRUE(board->GetExit()->mActive);
        const std::size_t logStart = g.ScreenLog().size();
        g.ClickAt(x, y);
        g.Wait(3);
        const std::vector<std::string> log(g.ScreenLog().begin() + static_cast<std::ptrdiff_t>(logStart),
                                           g.ScreenLog().end());
        EXPECT_NE(std::find(log.begin(), log.end(), "push TLocationD"), log.end()) << "one click at the exit";
        g.CloseWindow();
    });
}
