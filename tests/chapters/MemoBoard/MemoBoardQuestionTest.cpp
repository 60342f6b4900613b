// The HUD's "Leave the game?" question over the memory board. The board is
// drawn under the HUD's layer: asked right after a jewel was put into its
// own hole under the question's box (its sparkle still playing, and held
// there while the question pauses the board), the box shows just as it did
// over the jewels lying on the floor.
#include "chapters/MemoBoard/TMemoBoard.h"
#include "minigames/MinigameFrames.h"

#include <gtest/gtest.h>

#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"
#include "support/chapters/WalkMemoBoard.h"
#include "MemoBoardFixture.h"

namespace {

using namespace MemoBoardTest;

// Escape, then the in-game menu's Exit, as a player asks to leave; true once
// the question stands.
bool QuestionAskToLeave(GameHarness& g)
{
    constexpr int kEscape = 27;
    g.PressKey(kEscape);
    g.Frames(1);
    g.ClickHudButton("_root.exit");
    g.Frames(1);
    return g.Hud() && g.Hud()->IsYesNoVisible();
}

TEST(MemoBoardQuestionTest, AJewelJustPutHomeStaysUnderTheLeaveQuestion)
{
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        SeedProfile(g, {true, true, 2, false, true, true});
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        for (int i = 0; i < 200 && !board->GetAcceptButton()->mActive; ++i) g.LongFrame();
        g.ClickObject("AcceptButton");
        for (int i = 0; i < 300 && !board->IsBoardActive(); ++i) g.Frames(1);
        g.Seconds(4);
        ASSERT_TRUE(board->IsBoardActive());

        // The question over the landed board, every jewel on the floor.
        ASSERT_TRUE(QuestionAskToLeave(g));
        const auto box = g.Hud()->GetScene()->FindClip("_root.YESNO.Question");
        ASSERT_TRUE(box);
        const MinigameFrames::Rect r = MinigameFrames::PictureRect(*box);
        ASSERT_GT(r.width * r.height, 0);
        const MinigameFrames::Frame before(g);
        ASSERT_TRUE(g.AnswerHudQuestion(false));
        g.Frames(2);

        const Tesmi::TesmiVector2 home = board->OwnHolePoint(0);
        // The jewel's own hole lies under the box.
        ASSERT_TRUE(home.x > static_cast<float>(r.x) && home.x < static_cast<float>(r.x + r.width) &&
                    home.y > static_cast<float>(r.y) && home.y < static_cast<float>(r.y + r.height));
        ASSERT_TRUE(TestSupport::DragJewelWithMouse(g, *board, 0, home.x, home.y));
        ASSERT_TRUE(board->IsJewelInItsHole(0));
        const int dropped = g.Frame();
        ASSERT_TRUE(QuestionAskToLeave(g));
        // Well within the home sparkle's 0.3 s.
        ASSERT_LE((g.Frame() - dropped) * GameHarness::kFrameMs, 150);
        const MinigameFrames::Frame afterDrop(g);
        // Asked from the same pointer place, the box shows as it did over
        // the jewels on the floor: neither the jewel nor its sparkle lies on it.
        EXPECT_EQ(afterDrop.CountChanged(before, r), 0) << "something of the board is drawn over the question's box";
        ASSERT_TRUE(g.AnswerHudQuestion(false));
    });
}

}  // namespace
