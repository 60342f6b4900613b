// The memory board as a new player meets it, by the mouse alone: the verify
// tip on the landed board, and what a close and Continue keep of what the
// player did.
#include "chapters/MemoBoard/TMemoBoard.h"
#include "minigames/MinigameFrames.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/Inventory.h"
#include "game/Item.h"
#include "graphics/widgets/Hint.h"
#include "scene/ActiveObject.h"
#include "scenegraph/Clip.h"
#include "support/ChapterDriver.h"
#include "support/GameHarness.h"
#include "support/chapters/WalkMemoBoard.h"
#include "MemoBoardFixture.h"

namespace {

using namespace MemoBoardTest;
using TestSupport::ChapterDriver;
namespace Rules = Tesmi::MemoRules;

// Whether the crystal lies in the item bar or on the cursor.
bool ByHandCrystalTaken(const TMemoBoard& board)
{
    if (board.GetHeldItem() && board.GetHeldItem()->GetName() == "HiddenCrystal") return true;
    const auto& bar = board.GetInventory();
    for (int stack = 0; bar && stack < Tesmi::Inventory::kStackCount; ++stack)
        for (const auto& item : bar->GetGroup(stack).mItems)
            if (item && item->GetName() == "HiddenCrystal") return true;
    return false;
}

std::string ByHandDescription(const TMemoBoard& board)
{
    const std::shared_ptr<Tesmi::Hint>& hint = board.GetDescriptionHint();
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

// The board on top and set up after a Continue or a push.
TMemoBoard* ByHandSetUpBoard(GameHarness& g)
{
    for (int i = 0; i < 600 && !(Board(g) && Board(g)->IsBoardSetUp()); ++i) g.Frames(1);
    TMemoBoard* board = Board(g);
    EXPECT_TRUE(board && board->IsBoardSetUp()) << "the board set up";
    return board && board->IsBoardSetUp() ? board : nullptr;
}

// Clicks the crystal on the board and waits until the jewels lie still on the floor.
bool ByHandShake(GameHarness& g, TMemoBoard& board)
{
    for (int i = 0; i < 200 && !board.GetAcceptButton()->mActive; ++i) g.LongFrame();
    g.ClickObject("AcceptButton");
    for (int i = 0; i < 300 && !board.IsBoardActive(); ++i) g.Frames(1);
    g.Seconds(4);
    return board.IsBoardActive();
}

// The first play's verify tip, when every jewel lies in a hole of the
// landed board: it frames the crystal where the crystal is drawn, and a
// click there checks the board (one jewel sits in a wrong hole: a miss) and
// goes on to the next tip.
TEST(MemoBoardByHandTest, TheVerifyTipFramesTheCrystalWhereItIsDrawn)
{
    GameHarness game;
    ChapterDriver driver(game);
    game.SetDrawingOnRead();
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.ContinueAt("TMemoBoard"));
        TMemoBoard* board = ByHandSetUpBoard(g);
        ASSERT_TRUE(board);
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Click("Chink"),
                                        TestSupport::Drop("HiddenCrystal", "HiddenCrystalSlot"),
                                        TestSupport::Click("M2")}));
        ASSERT_EQ(ByHandDescription(*board), "MEMO_TUT_LAUNCH");
        ASSERT_TRUE(ByHandShake(g, *board));
        const Tesmi::TesmiVector2 centre = board->GetBoardBody()->GetPosition();
        const Rules::HoleOffset foreign = StrangerHole(*board);
        for (int i = 0; i < board->GetJewelCount(); ++i) {
            const Tesmi::TesmiVector2 to =
                i == 0 ? Tesmi::TesmiVector2(centre.x + static_cast<float>(foreign.x), centre.y + static_cast<float>(foreign.y))
                       : board->OwnHolePoint(i);
            ASSERT_TRUE(TestSupport::DragJewelWithMouse(g, *board, i, to.x, to.y));
            g.Frames(1);
        }
        ASSERT_EQ(ByHandDescription(*board), "MEMO_TUT_VERIFY");
        // The mouse moved off the board, clear of the tip's frame.
        g.MoveMouse(150, 700);
        g.Seconds(0.5f);

        const auto picture = board->GetBoardScene()->FindClip("_root.AcceptButton.buttonImage");
        ASSERT_TRUE(picture);
        const MinigameFrames::Rect crystal = MinigameFrames::PictureRect(*picture);
        const MinigameFrames::Frame shown(g);
        EXPECT_GT(shown.CountColour(crystal, 0xC8DCFF, 24), crystal.width * crystal.height / 8)
            << "the crystal is drawn on the landed board";
        EXPECT_EQ(MinigameFrames::PointedOutside(crystal), "");
        EXPECT_EQ(MinigameFrames::PointerOffTarget(shown, crystal, true), "");

        const long verifies = SoundCount(g, "SOUND_MEMO_VERIFY");
        g.ClickAt(static_cast<float>(crystal.x + crystal.width / 2), static_cast<float>(crystal.y + crystal.height / 2));
        g.Frames(2);
        EXPECT_EQ(SoundCount(g, "SOUND_MEMO_VERIFY"), verifies + 1) << "the click on the crystal checked the board";
        EXPECT_EQ(ByHandDescription(*board), "MEMO_TUT_RESET");
        driver.Close();
    });
}

// Closed and continued: the crystal taken from the chink waits in the bar,
// the crystal set into its slot waits there, and the stage being played
// comes back as it was left: its jewels' colours, their holes, the jewel
// put home in its hole and the loose one where it lay.
// The board's words read where the board is: on the landed board, and not
// on the wall it rose from; hidden while it moves.
TEST(MemoBoardByHandTest, TheBoardsHoverTextGoesWithTheBoard)
{
    GameHarness game;
    game.Run([](GameHarness& g) {
        SeedProfile(g, {true, true, 2, false, true, true});
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        g.Seconds(1.2f);
        const auto hovered = [&](float x, float y) {
            g.MoveMouse(8, 8);
            g.Seconds(0.3f);
            g.MoveMouse(x, y);
            g.Seconds(0.5f);
            const auto& bubble = board->GetHoverHint();
            return bubble && bubble->IsShowing() ? bubble->GetText() : std::string();
        };
        const std::string words = "MEMO_GATE_CONTEXT";
        const Tesmi::TesmiVector2 rest = board->GetBoardBody()->GetPosition();
        // Clear of the holes and the crystal.
        const float dx = 95, dy = 100;
        ASSERT_EQ(hovered(rest.x + dx, rest.y + dy), words) << "the board at rest";
        g.MoveMouse(rest.x + dx, rest.y + dy);
        g.Seconds(0.5f);
        board->ButtonClicked(TMemoBoard::kAcceptId, 0);
        // Until it lands and takes play again.
        for (int i = 0; i < 300 && !board->IsBoardActive(); ++i) {
            g.Frames(1);
            if (!board->IsBoardActive() && board->GetHoverHint()->IsShowing()) {
                ADD_FAILURE() << "the board's words show while it moves, at " << board->GetBoardBody()->GetPosition().y;
                break;
            }
        }
        ASSERT_TRUE(board->IsBoardActive());
        g.Seconds(1);
        const Tesmi::TesmiVector2 landed = board->GetBoardBody()->GetPosition();
        ASSERT_GT(landed.y - rest.y, 60) << "the board lands lower than it stood";
        EXPECT_EQ(hovered(landed.x + dx, landed.y + dy), words) << "the landed board reads as the board";
        EXPECT_NE(hovered(rest.x, landed.y - board->GetBoardBody()->GetHalfHeight() - 20), words)
            << "the wall above the landed board reads as the board";
    });
}

TEST(MemoBoardByHandTest, ACloseKeepsWhatThePlayerDid)
{
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        Tesmi::GamesBase::AddCompletedGame(TMemoBoard::kCompletedGame);
        ASSERT_TRUE(driver.ContinueAt("TMemoBoard"));
        ASSERT_TRUE(ByHandSetUpBoard(g));
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Click("Chink")}));
        driver.Close();
    });
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue("TMemoBoard"));
        TMemoBoard* board = ByHandSetUpBoard(g);
        ASSERT_TRUE(board);
        g.Wait(2);
        EXPECT_TRUE(ByHandCrystalTaken(*board)) << "the crystal taken is in the bar";
        EXPECT_FALSE(board->IsHiddenCrystalFound());
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Drop("HiddenCrystal", "HiddenCrystalSlot")}));
        driver.Close();
    });
    std::vector<Rules::HoleOffset> holes;
    std::vector<Tesmi::TesmiVector2> jewels;
    std::array<int, TMemoBoard::kKinds> kinds{};
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue("TMemoBoard"));
        TMemoBoard* board = ByHandSetUpBoard(g);
        ASSERT_TRUE(board);
        g.Wait(2);
        EXPECT_FALSE(ByHandCrystalTaken(*board)) << "the crystal set stays in its slot";
        EXPECT_TRUE(ImageShown(*board, "_root.AcceptButton.buttonImage"));
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Click("M2")}));
        ASSERT_TRUE(board->IsInMinigame());
        ASSERT_TRUE(ByHandShake(g, *board));
        ASSERT_EQ(board->GetJewelCount(), 2);
        ASSERT_TRUE(TestSupport::DragJewelWithMouse(g, *board, 0, board->OwnHolePoint(0).x, board->OwnHolePoint(0).y));
        g.Seconds(1);
        ASSERT_TRUE(board->IsJewelInItsHole(0));
        ASSERT_FALSE(board->IsJewelInItsHole(1));
        holes.assign(board->GetHoleOffsets().begin(), board->GetHoleOffsets().begin() + 2);
        kinds = board->GetJewelKinds();
        for (int i = 0; i < 2; ++i) jewels.push_back(board->GetJewelBody(i)->GetPosition());
        driver.Close();
    });
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue("TMemoBoard"));
        TMemoBoard* board = ByHandSetUpBoard(g);
        ASSERT_TRUE(board);
        g.Seconds(1);
        ASSERT_TRUE(board->IsInMinigame());
        ASSERT_EQ(board->GetJewelCount(), 2);
        EXPECT_TRUE(board->IsBoardActive()) << "the shaken stage is played on, not dealt anew";
        EXPECT_EQ(board->GetJewelKinds(), kinds);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE("jewel " + std::to_string(i));
            EXPECT_EQ(board->GetHoleOffsets()[static_cast<std::size_t>(i)], holes[static_cast<std::size_t>(i)]);
            const Tesmi::TesmiVector2 at = board->GetJewelBody(i)->GetPosition();
            EXPECT_NEAR(at.x, jewels[static_cast<std::size_t>(i)].x, 2.0f);
            EXPECT_NEAR(at.y, jewels[static_cast<std::size_t>(i)].y, 2.0f);
        }
        EXPECT_TRUE(board->IsJewelInItsHole(0));
        // The loose jewel dragged home wins the stage.
        const Tesmi::TesmiVector2 own = board->OwnHolePoint(1);
        ASSERT_TRUE(TestSupport::DragJewelWithMouse(g, *board, 1, own.x, own.y));
        EXPECT_TRUE(board->IsStageWon());
        driver.Close();
    });
}

}  // namespace

