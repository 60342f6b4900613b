// The memory board's progress in the player profile: entries from seeded
// values, the values written when the board goes, the tutorial once per
// profile, and leaving, closing and the exit.
#include "chapters/MemoBoard/TMemoBoard.h"
#include "minigames/MinigameFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/ChangeLocationPtr.h"
#include "game/PointerHint.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "scene/ActiveObject.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"
#include "support/chapters/WalkMemoBoard.h"
#include "MemoBoardFixture.h"

namespace {

using namespace MemoBoardTest;
using Tesmi::TSimplePhysic;

std::string Description(const TMemoBoard& board)
{
    const std::shared_ptr<Tesmi::Hint>& hint = board.GetDescriptionHint();
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

// The HUD's exit to the main menu.
void LeaveToMenu(TMemoBoard& board) { board.ButtonClicked(Tesmi::TGameBaseWidget::kExitToMenuId, 0); }

// The rows, top and bottom in game points, where the frame shows the dark
// tutorial text: read at x 230, inside the text's box, left of the board and
// its columns, where the wall is never that dark.
std::pair<int, int> TextRows(GameHarness& g)
{
    const Frame frame(g);
    int top = -1, bottom = -1;
    for (int y = 0; y < 600; ++y) {
        const int brightness = frame.Brightness(g, 230, static_cast<float>(y));
        if (brightness < 0 || brightness >= 75) continue;
        if (top < 0) top = y;
        bottom = y;
    }
    return {top, bottom};
}

// The rows of the board's holes, where jewels sit or go, with a jewel's half height.
std::pair<float, float> HoleRows(const TMemoBoard& board)
{
    const float y = board.GetBoardBody()->GetPosition().y;
    float top = 1e9f, bottom = -1e9f;
    for (const auto& hole : Tesmi::MemoRules::kHoleTable) {
        top = std::min(top, y + static_cast<float>(hole.y) - 15);
        bottom = std::max(bottom, y + static_cast<float>(hole.y) + 15);
    }
    return {top, bottom};
}

// What the player sees of the tutorial: the launch text above the board,
// where it hides no jewel to remember, and the reset text below the floor,
// clear of the landed board and the jewels on the floor.
TEST(MemoBoardProfileTest, TutorialTextsLieClearOfTheJewels)
{
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        SeedProfile(g, {true, false, 2, false, false, false});
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        Tesmi::ActiveObject entrance;
        board->EnterMinigame(entrance);
        g.Seconds(1.2f);
        ASSERT_EQ(Description(*board), "MEMO_TUT_LAUNCH");
        std::pair<int, int> text = TextRows(g);
        std::pair<float, float> holes = HoleRows(*board);
        ASSERT_GE(text.first, 0) << "the launch text is drawn";
        EXPECT_LT(static_cast<float>(text.second), holes.first) << "the launch text lies above the holes";

        g.ClickObject("AcceptButton");
        for (int i = 0; i < 300 && !board->IsBoardActive(); ++i) g.Frames(1);
        g.Seconds(3);
        // Every jewel put down, the first in a hole of none: the board asks
        // for the crystal.
        Tesmi::MemoRules::HoleOffset stranger{};
        for (const auto& hole : Tesmi::MemoRules::kHoleTable)
            if (std::find(board->GetHoleOffsets().begin(), board->GetHoleOffsets().begin() + board->GetJewelCount(),
                          hole) == board->GetHoleOffsets().begin() + board->GetJewelCount())
                stranger = hole;
        for (int i = 0; i < board->GetJewelCount(); ++i) {
            const Tesmi::TesmiVector2 centre = board->GetBoardBody()->GetPosition();
            const Tesmi::TesmiVector2 to =
                i == 0 ? Tesmi::TesmiVector2(centre.x + static_cast<float>(stranger.x), centre.y + static_cast<float>(stranger.y))
                       : board->OwnHolePoint(i);
            ASSERT_TRUE(TestSupport::DragJewelWithMouse(g, *board, i, to.x, to.y));
            g.Frames(1);
        }
        ASSERT_EQ(Description(*board), "MEMO_TUT_VERIFY");
        {
            // The pointer frames the crystal where it is drawn now, on the
            // landed board; the mouse moved off it, clear of the frame.
            g.MoveMouse(150, 700);
            g.Seconds(0.5f);
            float cx = 0, cy = 0;
            ASSERT_TRUE(g.ObjectCentre("AcceptButton", cx, cy));
            const MinigameFrames::Frame shown(g);
            const MinigameFrames::Rect crystal{static_cast<int>(cx) - 24, static_cast<int>(cy) - 24, 48, 48};
            EXPECT_EQ(MinigameFrames::PointedOutside(crystal), "");
            EXPECT_EQ(MinigameFrames::PointerOffTarget(shown, crystal, true), "");
        }
        g.ClickObject("AcceptButton");
        g.Seconds(0.5f);
        ASSERT_EQ(Description(*board), "MEMO_TUT_RESET");
        text = TextRows(g);
        holes = HoleRows(*board);
        ASSERT_GE(text.first, 0) << "the reset text is drawn";
        EXPECT_GT(static_cast<float>(text.first), holes.second) << "the reset text lies below the holes";
        for (int i = 0; i < board->GetJewelCount(); ++i) {
            const Tesmi::TRect<int> r = board->GetJewelBody(i)->GetBounds();
            EXPECT_TRUE(text.first > r.mY + r.mHeight || text.second < r.mY) << "jewel " << i;
        }
        g.CloseWindow();
    });
}

// Entries by the seeded values: phase, jewels, HUD panel and skip countdown.
TEST(MemoBoardProfileTest, SeededValuesChooseTheEntry)
{
    struct Case {
        const char* name;
        Seed seed;
        bool inMinigame;
        int jewels;
    };
    const Case cases[] = {
        {"left in the 3-jewel stage", {true, true, 3, false, true, true}, true, 3},
        {"saved outside the game with 3 jewels", {true, false, 3, false, true, true}, true, 3},
        {"a count above 4", {true, true, 99, false, true, true}, true, 4},
        {"a count below 2", {true, true, -5, false, true, true}, true, 2},
        {"a new profile", {false, true, 2, false, true, true}, false, 2},
    };
    GameHarness game;
    game.Run([&cases](GameHarness& g) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SeedProfile(g, c.seed);
            // Whatever an earlier game of the process left (a minigame that
            // drops pieces sets its own), the board gives it back.
            const float floor = TSimplePhysic::GetFloorY(), gravity = TSimplePhysic::GetGravity();
            TMemoBoard* board = OpenBoard(g);
            ASSERT_TRUE(board);
            EXPECT_EQ(board->IsInMinigame(), c.inMinigame);
            EXPECT_EQ(board->GetJewelCount(), c.jewels);
            if (c.inMinigame) {
                EXPECT_EQ(g.Hud()->GetMode(), 2);
                EXPECT_TRUE(g.Hud()->IsCountdownRunning() || g.Hud()->IsCountdownRefilling());
            }
            LeaveToMenu(*board);
            g.Wait(2);
            ASSERT_FALSE(Board(g));
            // The values the board wrote when it went.
            EXPECT_TRUE(g.Profile()->GetBool(TMemoBoard::kSavedKey, false));
            EXPECT_EQ(g.Profile()->GetInt(TMemoBoard::kItemsCountKey, 0), c.jewels);
            EXPECT_EQ(g.Profile()->GetBool(TMemoBoard::kInMinigameKey, false), c.inMinigame);
            // The shared physics values are given back.
            EXPECT_FLOAT_EQ(TSimplePhysic::GetFloorY(), floor);
            EXPECT_FLOAT_EQ(TSimplePhysic::GetGravity(), gravity);
        }
        g.QuitFromMenu();
    });
}

// A board left after the last stage began to finish comes back open.
TEST(MemoBoardProfileTest, BoardLeftWhileFinishingComesBackEnded)
{
    GameHarness game;
    game.Run([](GameHarness& g) {
        SeedProfile(g, {true, true, 2, false, true, true});
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        board->Skip();
        LeaveToMenu(*board);
        g.Wait(2);
        EXPECT_TRUE(g.Profile()->GetBool(TMemoBoard::kEndedKey, false));
        EXPECT_FALSE(g.Profile()->GetBool(TMemoBoard::kInMinigameKey, true));

        board = OpenBoard(g);
        ASSERT_TRUE(board);
        EXPECT_FALSE(board->IsInMinigame());
        for (const char* stage : {"stage1a", "stage1b", "stage2a", "stage2b", "stage3a", "stage3b"})
            EXPECT_TRUE(ImageShown(*board, std::string("_root.shake3.") + stage)) << stage;
        EXPECT_LT(board->GetJewelBody(0)->GetPosition().y, -99000) << "the jewels are out of sight";
        EXPECT_FALSE(board->GetAcceptButton()->mActive);
        g.Seconds(3.5f);
        EXPECT_TRUE(board->GetExit()->mActive);
        EXPECT_LT(board->GetBoardBody()->GetPosition().y, Tesmi::MemoRules::kRestY) << "the board rose";
        g.CloseWindow();
    });
}

// The HUD's exit to the main menu takes a board away that has ended or is
// finishing after a skip.
TEST(MemoBoardProfileTest, EndedBoardLeavesToTheMenu)
{
    struct Case {
        const char* name;
        Seed seed;
        bool skip;
        float wait;
    };
    const Case cases[] = {
        {"ended, rising", {true, false, 4, true, true, true}, false, 0.5f},
        {"ended, risen", {true, false, 4, true, true, true}, false, 4.0f},
        {"skipped, finishing", {true, true, 2, false, true, true}, true, 0.2f},
        {"skipped, ended", {true, true, 2, false, true, true}, true, 4.0f},
    };
    GameHarness game;
    game.Run([&cases](GameHarness& g) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SeedProfile(g, c.seed);
            TMemoBoard* board = OpenBoard(g);
            ASSERT_TRUE(board);
            if (c.skip) board->Skip();
            g.Seconds(c.wait);
            g.ExitToMainMenu();
            g.Wait(3);
            EXPECT_FALSE(Board(g)) << "the board went";
            EXPECT_TRUE(g.Menu()) << "the main menu is on top";
            EXPECT_TRUE(g.Profile()->GetBool(TMemoBoard::kEndedKey, false));
            if (!g.Menu()) break;
        }
        if (g.Menu()) g.QuitFromMenu(); else g.CloseWindow();
    });
}

// The tutorial of a profile's first play: launch, pick-up, verify at the
// first snap (a wrong hole too), reset, then "MemoGame" is completed.
// Why the tutorial's pointer misses the crystal or lies over a hole, where
// a jewel to remember may sit (its mouse picture, about 64 px, at its far
// end, and the arrow between); empty when it points at the crystal over none.
std::string PointerOverHoles(const TMemoBoard& board)
{
    const Tesmi::PointerHint* pointer = Tesmi::PointerHint::Shown();
    if (!pointer) return "no pointer";
    const auto button = board.GetAcceptButton() ? board.GetAcceptButton()->GetButton() : nullptr;
    if (!button || board.GetJewelCount() < 1) return "no crystal or no jewel";
    const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
    const float tx = pointer->mTargetX, ty = pointer->mTargetY;
    if (tx < static_cast<float>(at.mX) || tx >= static_cast<float>(at.mX + button->mWidth) ||
        ty < static_cast<float>(at.mY) || ty >= static_cast<float>(at.mY + button->mHeight))
        return "the pointer misses the crystal";
    const Tesmi::TRect<int> jewel = board.GetJewelBody(0)->GetBounds();
    const Tesmi::TesmiVector2 centre = board.GetBoardBody()->GetPosition();
    std::string over;
    for (int j = 0; j < Tesmi::MemoRules::kHoleCount; ++j) {
        const auto& hole = Tesmi::MemoRules::kHoleTable[static_cast<std::size_t>(j)];
        const float hx = centre.x + static_cast<float>(hole.x), hy = centre.y + static_cast<float>(hole.y);
        const auto near = [&](float x, float y, float margin) {
            return std::abs(x - hx) < static_cast<float>(jewel.mWidth) / 2 + margin &&
                   std::abs(y - hy) < static_cast<float>(jewel.mHeight) / 2 + margin;
        };
        bool covered = near(pointer->mPosX, pointer->mPosY, 32);
        // The arrow lies along the way from the target to the mouse, past the crystal.
        for (float f = 0.25f; f < 1 && !covered; f += 0.05f)
            covered = near(tx + (pointer->mPosX - tx) * f, ty + (pointer->mPosY - ty) * f, 8);
        if (covered) over += "hole " + std::to_string(j) + " ";
    }
    return over.empty() ? "" : "the pointer lies over " + over;
}

TEST(MemoBoardProfileTest, TutorialRunsOncePerProfile)
{
    GameHarness game;
    game.Run([](GameHarness& g) {
        SeedProfile(g, {true, false, 2, false, false, false});
        g.App().SetCustomCursors(false);
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        EXPECT_FALSE(board->IsPickupTutorialShown());
        Tesmi::ActiveObject entrance;
        board->EnterMinigame(entrance);
        g.Seconds(1.2f);
        EXPECT_EQ(Description(*board), "MEMO_TUT_LAUNCH");
        EXPECT_EQ(PointerOverHoles(*board), "");
        g.ClickObject("AcceptButton");
        EXPECT_TRUE(board->IsPickupTutorialShown());
        g.Seconds(1.5f);
        EXPECT_EQ(Description(*board), "MEMO_TUT_PICKUP_GEMS");
        for (int i = 0; i < 300 && !board->IsBoardActive(); ++i) g.Frames(1);
        g.Seconds(2);

        // The first snap, into a hole of no jewel, leaves the second jewel to
        // drag with the mouse; its snap brings the verify step.
        Tesmi::MemoRules::HoleOffset stranger{};
        for (const auto& hole : Tesmi::MemoRules::kHoleTable)
            if (hole != board->GetHoleOffsets()[0] && hole != board->GetHoleOffsets()[1]) stranger = hole;
        // The first jewel pressed where it is drawn and let go over the hole
        // in one quick move.
        float px = 0, py = 0;
        ASSERT_TRUE(TestSupport::JewelPressPoint(g, *board, 0, px, py));
        g.MoveMouse(px, py);
        g.PressMouse(px, py, true);
        ASSERT_EQ(board->GetDragged(), board->GetJewelBody(0)) << "the press took the first jewel up";
        EXPECT_FALSE(g.App().UsesSystemCursor()) << "the cursor hides while a jewel is dragged";
        const Tesmi::TesmiVector2 at = board->GetBoardBody()->GetPosition();
        const float tx = at.x + static_cast<float>(stranger.x), ty = at.y + static_cast<float>(stranger.y);
        g.MoveMouse(tx, ty);
        g.PressMouse(tx, ty, false);
        EXPECT_FALSE(board->GetDragged()) << "the jewel stayed on the pointer";
        EXPECT_TRUE(g.App().UsesSystemCursor());
        EXPECT_FALSE(board->IsVerifyTutorialActive()) << "a jewel is still to put down";
        g.Seconds(1);
        const Tesmi::TesmiVector2 own1 = board->OwnHolePoint(1);
        ASSERT_TRUE(TestSupport::DragJewelWithMouse(g, *board, 1, own1.x, own1.y));
        EXPECT_TRUE(board->IsJewelInItsHole(1)) << "the second jewel is dragged home";
        EXPECT_TRUE(board->IsVerifyTutorialActive());
        EXPECT_EQ(Description(*board), "MEMO_TUT_VERIFY");
        g.ClickObject("AcceptButton");
        g.Frames(2);
        EXPECT_FALSE(board->IsVerifyTutorialActive());
        EXPECT_EQ(Description(*board), "MEMO_TUT_RESET");
        EXPECT_FALSE(board->GetAcceptButton()->mActive);
        EXPECT_FALSE(Tesmi::GamesBase::IsGameCompleted(TMemoBoard::kCompletedGame));
        board->OnResetTutorialClosed();
        EXPECT_TRUE(board->GetAcceptButton()->mActive);
        EXPECT_TRUE(Tesmi::GamesBase::IsGameCompleted(TMemoBoard::kCompletedGame));
        EXPECT_TRUE(g.Hud()->IsCountdownRunning() || g.Hud()->IsCountdownRefilling());

        // Closing the window while dragging lets the jewel go, shows the
        // cursor and keeps the values.
        board->PickJewel(TMemoBoard::kJewelId + 1);
        EXPECT_FALSE(g.App().UsesSystemCursor());
        g.Profile()->SetBool(TMemoBoard::kSavedKey, false);
        board->OnCloseRequest();
        EXPECT_FALSE(board->GetDragged());
        EXPECT_TRUE(g.App().UsesSystemCursor());
        EXPECT_TRUE(g.Profile()->GetBool(TMemoBoard::kSavedKey, false));
        EXPECT_TRUE(g.Profile()->GetBool(TMemoBoard::kInMinigameKey, false));

        // A later board of the profile shows no tutorial.
        const TMemoBoard later(&g.App());
        EXPECT_TRUE(later.IsPickupTutorialShown());
        EXPECT_TRUE(later.IsVerifyTutorialShown());
        g.CloseWindow();
    });
}

// A jewel let go where no hole lies under it falls to the floor; falling, it
// passes over holes, but it is not put down. The verify step, which lets only
// the crystal take clicks, waits until it rests in a hole: the player can
// still drag it from the floor.
TEST(MemoBoardProfileTest, AFallingJewelIsNotPutDownForTheVerifyStep)
{
    GameHarness game;
    game.Run([](GameHarness& g) {
        SeedProfile(g, {true, false, 2, false, false, false});
        g.App().SetCustomCursors(false);
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        Tesmi::ActiveObject entrance;
        board->EnterMinigame(entrance);
        g.Seconds(1.2f);
        g.ClickObject("AcceptButton");
        for (int i = 0; i < 300 && !board->IsBoardActive(); ++i) g.Frames(1);
        g.Seconds(5);
        ASSERT_TRUE(board->IsBoardActive());
        ASSERT_FALSE(board->IsVerifyTutorialShown());

        // A hole whose column keeps clear of both jewels' own holes.
        const int width = board->GetJewelBody(0)->GetBounds().mWidth;
        const auto& own = board->GetHoleOffsets();
        const Tesmi::MemoRules::HoleOffset* column = nullptr;
        for (const auto& hole : Tesmi::MemoRules::kHoleTable)
            if (std::abs(hole.x - own[0].x) > 2 * width && std::abs(hole.x - own[1].x) > 2 * width) column = &hole;
        ASSERT_NE(column, nullptr);
        const Tesmi::TesmiVector2 centre = board->GetBoardBody()->GetPosition();
        const auto overAHole = [&] {
            const Tesmi::TRect<int> r = board->GetJewelBody(0)->GetBounds();
            return Tesmi::MemoRules::EveryJewelInAHole({centre.x, centre.y}, {{r.mX, r.mY, r.mWidth, r.mHeight}});
        };

        // The first jewel dragged and let go above the holes falls down the column.
        ASSERT_TRUE(TestSupport::DragJewelWithMouse(g, *board, 0, centre.x + static_cast<float>(column->x), 100));
        ASSERT_FALSE(board->GetJewelBody(0)->IsResting()) << "the first jewel did not fall";
        // The second, pressed, held over its own hole, is let go just as the
        // first passes over a hole.
        float px = 0, py = 0;
        ASSERT_TRUE(TestSupport::JewelPressPoint(g, *board, 1, px, py));
        g.MoveMouse(px, py);
        g.PressMouse(px, py, true);
        ASSERT_EQ(board->GetDragged(), board->GetJewelBody(1));
        const Tesmi::TesmiVector2 own1 = board->OwnHolePoint(1);
        g.MoveMouse(own1.x, own1.y);
        for (int i = 0; i < 120 && !overAHole(); ++i) g.Frames(1);
        ASSERT_TRUE(overAHole());
        ASSERT_FALSE(board->GetJewelBody(0)->IsResting());
        g.PressMouse(own1.x, own1.y, false);
        EXPECT_TRUE(board->IsJewelInItsHole(1));
        EXPECT_FALSE(board->IsVerifyTutorialActive()) << "a falling jewel counted as put down";

        for (int i = 0; i < 300 && !board->GetJewelBody(0)->IsResting(); ++i) g.Frames(1);
        ASSERT_TRUE(board->GetJewelBody(0)->IsResting()) << "the first jewel does not come to rest";
        EXPECT_FALSE(board->IsVerifyTutorialActive());
        // From the floor into the column's hole: now both are put down.
        ASSERT_TRUE(TestSupport::DragJewelWithMouse(g, *board, 0, centre.x + static_cast<float>(column->x),
                                                    centre.y + static_cast<float>(column->y)));
        EXPECT_TRUE(board->IsVerifyTutorialActive());
        EXPECT_EQ(Description(*board), "MEMO_TUT_VERIFY");
        g.CloseWindow();
    });
}

// A jewel let go above the landed board falls to the floor, where its box
// may cover one of the board's lowest holes. It is not put down: the verify
// tip waits while it lies there, and comes only when the player has put it
// into a hole. The tip stops no drag: with every jewel in a hole, one taken
// out of a wrong hole and put into its own wins the stage.
TEST(MemoBoardProfileTest, TheVerifyTipComesOnlyWithEveryJewelInAHoleAndStopsNoDrag)
{
    GameHarness game;
    game.Run([](GameHarness& g) {
        SeedProfile(g, {true, false, 2, false, false, false});
        g.App().SetCustomCursors(false);
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        Tesmi::ActiveObject entrance;
        board->EnterMinigame(entrance);
        g.Seconds(1.2f);
        g.ClickObject("AcceptButton");
        for (int i = 0; i < 300 && !board->IsBoardActive(); ++i) g.Frames(1);
        g.Seconds(5);
        ASSERT_TRUE(board->IsBoardActive());
        const Tesmi::TesmiVector2 centre = board->GetBoardBody()->GetPosition();
        const auto& own = board->GetHoleOffsets();

        // A jewel the pointer can take (the two may lie one over the other)
        // let go high above a hole of the lowest row, clear of both jewels'
        // own holes and of the other jewel: it falls onto the floor there.
        float px = 0, py = 0;
        const int loose = TestSupport::JewelPressPoint(g, *board, 1, px, py) ? 1 : 0;
        const int other = 1 - loose;
        const int width = board->GetJewelBody(0)->GetBounds().mWidth;
        const float otherX = board->GetJewelBody(other)->GetPosition().x;
        const Tesmi::MemoRules::HoleOffset* low = nullptr;
        for (const auto& hole : Tesmi::MemoRules::kHoleTable)
            if (hole.y >= 125 && hole != own[0] && hole != own[1] &&
                std::abs(centre.x + static_cast<float>(hole.x) - otherX) > static_cast<float>(width))
                low = &hole;
        ASSERT_NE(low, nullptr);
        const float lowX = centre.x + static_cast<float>(low->x), lowY = centre.y + static_cast<float>(low->y);
        ASSERT_TRUE(TestSupport::DragJewelWithMouse(g, *board, loose, lowX, 100));
        for (int i = 0; i < 300 && !board->GetJewelBody(loose)->IsResting(); ++i) g.Frames(1);
        ASSERT_TRUE(board->GetJewelBody(loose)->IsResting());
        const Tesmi::TRect<int> lying = board->GetJewelBody(loose)->GetBounds();
        ASSERT_TRUE(Tesmi::MemoRules::Contains({lying.mX, lying.mY, lying.mWidth, lying.mHeight}, lowX, lowY))
            << "the jewel on the floor covers a hole of the lowest row";

        const Tesmi::TesmiVector2 home = board->OwnHolePoint(other);
        ASSERT_TRUE(TestSupport::DragJewelWithMouse(g, *board, other, home.x, home.y));
        g.Frames(2);
        EXPECT_FALSE(board->IsVerifyTutorialActive()) << "a jewel on the floor counted as put down";
        EXPECT_NE(Description(*board), "MEMO_TUT_VERIFY");

        // From the floor into a hole of neither jewel: every jewel is put down.
        const Tesmi::MemoRules::HoleOffset stranger = StrangerHole(*board);
        ASSERT_TRUE(TestSupport::DragJewelWithMouse(g, *board, loose, centre.x + static_cast<float>(stranger.x),
                                                    centre.y + static_cast<float>(stranger.y)));
        g.Frames(2);
        ASSERT_TRUE(board->IsVerifyTutorialActive());
        EXPECT_EQ(Description(*board), "MEMO_TUT_VERIFY");

        // While the tip shows, the jewel is dragged on into its own hole.
        const Tesmi::TesmiVector2 own1 = board->OwnHolePoint(loose);
        ASSERT_TRUE(TestSupport::DragJewelWithMouse(g, *board, loose, own1.x, own1.y)) << "the tip stopped the drag";
        EXPECT_TRUE(board->IsStageWon());
        EXPECT_FALSE(board->IsVerifyTutorialActive());
        g.CloseWindow();
    });
}

// A kept stage's board place is taken only where the board can stand:
// landed on the floor, where the shake left it. A place it can never be in
// deals the stage anew, with the board standing whole at its place on the
// wall, as other values that do not read whole do.
TEST(MemoBoardProfileTest, AKeptBoardPlaceIsTakenOnlyWhereTheBoardCanStand)
{
    GameHarness game;
    game.Run([](GameHarness& g) {
        SeedProfile(g, {true, true, 2, false, true, true});
        TMemoBoard* shaken = OpenBoard(g);
        ASSERT_TRUE(shaken);
        g.Seconds(1.2f);
        ShakeAndSettle(g, *shaken);
        ASSERT_TRUE(shaken->IsBoardActive());
        const Tesmi::TesmiVector2 landed = shaken->GetBoardBody()->GetPosition();
        shaken->SaveStateToProfile();
        const std::string kept = g.Profile()->GetString(TMemoBoard::kJewelPlacesKey, "");
        const std::string jewels = kept.substr(kept.find(' ', kept.find(' ') + 1));
        ASSERT_FALSE(jewels.empty()) << kept;

        const auto place = [](float x, float y) {
            std::ostringstream out;
            out << x << ' ' << y;
            return out.str();
        };
        const struct {
            const char* what;
            std::string board;
            bool taken;
        } cases[] = {
            {"where it landed", place(landed.x, landed.y), true},
            {"the screen's corner", "0 0", false},
            {"above the floor", place(landed.x, landed.y - 120), false},
            {"beside where it lands", place(landed.x + 200, landed.y), false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            g.Profile()->SetString(TMemoBoard::kJewelPlacesKey, c.board + jewels);
            TMemoBoard* board = OpenBoard(g);
            ASSERT_TRUE(board);
            g.Seconds(1.2f);
            const Tesmi::TesmiVector2 at = board->GetBoardBody()->GetPosition();
            EXPECT_EQ(board->IsBoardActive(), c.taken);
            const Tesmi::TesmiVector2 expected =
                c.taken ? landed : Tesmi::TesmiVector2(Tesmi::MemoRules::kRestX, Tesmi::MemoRules::kRestY);
            EXPECT_NEAR(at.x, expected.x, 1.0f);
            EXPECT_NEAR(at.y, expected.y, 1.0f);
        }
        g.CloseWindow();
    });
}

}  // namespace

// The window closed while the pick-up tutorial waits to show: the game saves
// and ends cleanly, and the profile keeps the tutorial as shown.
TEST(MemoBoardProfileTest, ClosedWhilePickupTutorialWaits)
{
    GameHarness game;
    game.Run([](GameHarness& g) {
        SeedProfile(g, {true, false, 2, false, false, false});
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        Tesmi::ActiveObject entrance;
        board->EnterMinigame(entrance);
        g.Seconds(1.2f);
        g.ClickObject("AcceptButton");
        ASSERT_TRUE(board->IsPickupTutorialShown());
        g.Seconds(0.5f);
        g.CloseWindow();
    });
    EXPECT_FALSE(::testing::Test::HasFailure());
}
