// The memory board as a new player meets it, by the mouse alone: the verify
// tip on the landed board.
#include "chapters/MemoBoard/TMemoBoard.h"
#include "minigames/MinigameFrames.h"

#include <gtest/gtest.h>

#include <cmath>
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

// A hole of the table that is no jewel's of the stage.
Rules::HoleOffset ByHandForeignHole(const TMemoBoard& board)
{
    for (const Rules::HoleOffset& hole : Rules::kHoleTable) {
        bool owned = false;
        for (int i = 0; i < board.GetJewelCount(); ++i)
            owned = owned || board.GetHoleOffsets()[static_cast<std::size_t>(i)] == hole;
        if (!owned) return hole;
    }
    return Rules::HoleOffset{};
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
        const Rules::HoleOffset foreign = ByHandForeignHole(*board);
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

}  // namespace
