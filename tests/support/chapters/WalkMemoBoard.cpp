#include "support/chapters/WalkMemoBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "chapters/MemoBoard/TMemoBoard.h"
#include "graphics/widgets/WidgetManager.h"
#include "scene/ActiveObject.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"
#include "support/chapters/TrophyPopups.h"

namespace TestSupport {

namespace {

using Tesmi::TMemoBoard;

// Frames until the test holds, at most `seconds` long.
template <class Test>
bool WaitUntil(GameHarness& g, float seconds, Test test)
{
    for (int i = 0; i * GameHarness::kFrameMs < seconds * 1000 && !test(); ++i)
        g.Frames(1);
    return test();
}

// The board on top and set up, or null with a failed test.
TMemoBoard* SetUpBoard(ChapterDriver& driver, GameHarness& g)
{
    if (!driver.WaitForTopScreen("TMemoBoard"))
        return nullptr;
    auto* board = dynamic_cast<TMemoBoard*>(g.TopScreen());
    if (!board || !WaitUntil(g, 10, [board] { return board->IsBoardSetUp(); })) {
        ADD_FAILURE() << "the board was not set up";
        return nullptr;
    }
    return board;
}

// The accept button shakes the stage's jewels off the board.
bool Shake(GameHarness& g, TMemoBoard& board)
{
    if (!WaitUntil(g, 12, [&board] { return board.GetAcceptButton()->mActive; })) {
        ADD_FAILURE() << "the accept button did not come";
        return false;
    }
    g.ClickObject("AcceptButton");
    if (!WaitUntil(g, 5, [&board] { return board.IsBoardActive(); })) {
        ADD_FAILURE() << "the board did not come to rest";
        return false;
    }
    return true;
}

// Whether the point lies on jewel j's picture.
bool OnJewel(const TMemoBoard& board, int j, float x, float y)
{
    const Tesmi::TRect<int> r = board.GetJewelBody(j)->GetBounds();
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    return px >= r.mX && px <= r.mX + r.mWidth && py >= r.mY && py <= r.mY + r.mHeight;
}

// Drags every jewel not yet home to the hole the board showed it in. A
// jewel whose hole another loose jewel lies over waits until that one has
// gone home.
bool PlaceJewelsHome(GameHarness& g, TMemoBoard& board, const std::vector<Tesmi::MemoRules::HoleOffset>& shown)
{
    const int jewels = static_cast<int>(shown.size());
    // The drop that puts the last jewel home wins the stage and stills the board.
    for (int round = 0; round < jewels && board.IsBoardActive(); ++round) {
        for (int i = 0; i < jewels && board.IsBoardActive(); ++i) {
            // A jewel the shake left lying over its own hole counts as home.
            if (board.IsJewelInItsHole(i))
                continue;
            const Tesmi::TesmiVector2 at = board.GetBoardBody()->GetPosition();
            const auto& hole = shown[static_cast<std::size_t>(i)];
            const float hx = at.x + static_cast<float>(hole.x), hy = at.y + static_cast<float>(hole.y);
            bool blocked = false;
            for (int j = 0; j < jewels; ++j)
                blocked = blocked || (j != i && OnJewel(board, j, hx, hy));
            float px = 0, py = 0;
            if (blocked || !JewelPressPoint(g, board, i, px, py))
                continue;
            if (!DragJewelWithMouse(g, board, i, hx, hy))
                return false;
            g.Frames(1);
        }
    }
    if (board.IsBoardActive())
        ADD_FAILURE() << "the jewels could not all be dragged home";
    return !board.IsBoardActive();
}

WalkStage ShakeStage(int jewels)
{
    return {"shake " + std::to_string(jewels), [jewels](ChapterDriver& driver, GameHarness& g) {
                TMemoBoard* board = SetUpBoard(driver, g);
                if (!board)
                    return false;
                EXPECT_EQ(board->GetJewelCount(), jewels);
                return Shake(g, *board);
            }};
}

// Every jewel dragged to the hole the board showed it in; then the next
// stage set up, or the board ended after the last.
WalkStage PlaceStage(int jewels)
{
    return {"place " + std::to_string(jewels), [jewels](ChapterDriver& driver, GameHarness& g) {
                TMemoBoard* board = SetUpBoard(driver, g);
                if (!board)
                    return false;
                EXPECT_EQ(board->GetJewelCount(), jewels);
                EXPECT_TRUE(board->IsInMinigame());
                // The holes the board showed the jewels in.
                const std::vector<Tesmi::MemoRules::HoleOffset> shown(board->GetHoleOffsets().begin(),
                                                                      board->GetHoleOffsets().begin() + jewels);
                // A board continued before its shake is shaken again.
                if (!board->IsBoardActive() && !Shake(g, *board))
                    return false;
                g.Seconds(4);
                if (!PlaceJewelsHome(g, *board, shown))
                    return false;
                EXPECT_TRUE(board->IsStageWon());
                EXPECT_FALSE(board->IsBoardActive());
                if (jewels < 4)
                    return WaitUntil(g, 12, [board, jewels] {
                        return board->GetJewelCount() == jewels + 1 && board->GetAcceptButton()->mActive;
                    });
                return WaitUntil(g, 5, [board] { return board->IsMinigameEnded(); });
            }};
}

// The board's end state and the hand-over to chapter D through the exit.
bool LeaveThroughTheExit(ChapterDriver& driver, GameHarness& g)
{
    TMemoBoard* board = SetUpBoard(driver, g);
    if (!board)
        return false;
    // The exit opens once the board's end is over and the trophy pop-ups it
    // earned are closed, each as it shows.
    for (float waited = 0; waited < 25 && !board->GetExit()->mActive; waited += 0.1f) {
        if (g.Hud() && g.Hud()->IsTrophyPopupShown() && !CloseTrophyPopup(g, 0))
            return false;
        g.Seconds(0.1f);
    }
    if (!board->GetExit()->mActive) {
        ADD_FAILURE() << "the exit did not open";
        return false;
    }
    EXPECT_FALSE(board->IsInMinigame());
    EXPECT_TRUE(board->IsMinigameEnded());
    const bool chapterD = static_cast<bool>(Tesmi::MakeLocationByName(g.App(), TMemoBoard::kNextLocation));
    const std::size_t logStart = g.ScreenLog().size();
    // One click at the exit.
    float x = 0, y = 0;
    if (!g.ObjectCentre("Exit", x, y)) {
        ADD_FAILURE() << "no exit";
        return false;
    }
    g.ClickAt(x, y);
    g.Wait(3);
    if (g.ScreenLog().size() < logStart) {
        ADD_FAILURE() << "the screen log was started afresh while the board was left";
        return false;
    }
    const std::vector<std::string> log(g.ScreenLog().begin() + static_cast<std::ptrdiff_t>(logStart),
                                       g.ScreenLog().end());
    const auto push = std::find(log.begin(), log.end(), "push TLocationD");
    const auto remove = std::find(log.begin(), log.end(), "remove TMemoBoard");
    if (chapterD) {
        EXPECT_EQ(std::count(log.begin(), log.end(), "push TLocationD"), 1) << "one hand-over per board";
        EXPECT_NE(push, log.end());
        EXPECT_LT(push - log.begin(), remove - log.begin()) << "chapter D comes before the board goes";
        return push != log.end();
    }
    // Without chapter D the board stays where it is; the values are those
    // it writes when it goes.
    EXPECT_EQ(push, log.end());
    EXPECT_EQ(remove, log.end());
    board->SaveStateToProfile();
    return true;
}

}  // namespace

bool JewelPressPoint(const GameHarness& g, const TMemoBoard& board, int i, float& x, float& y)
{
    const std::shared_ptr<Tesmi::Widget> button = board.GetJewelButton(i);
    Tesmi::WidgetManager* manager = button ? button->GetManager() : nullptr;
    if (!manager)
        return false;
    const Tesmi::TesmiVector2 centre = board.GetJewelBody(i)->GetPosition();
    const Tesmi::TRect<int> r = board.GetJewelBody(i)->GetBounds();
    // The centre, then points spiralling out over the picture, kept 3 px inside its edge.
    for (int ring = 0; ring * 3 < std::max(r.mWidth, r.mHeight) / 2; ++ring) {
        for (int dy = -ring; dy <= ring; ++dy) {
            for (int dx = -ring; dx <= ring; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != ring)
                    continue;
                const float px = centre.x + static_cast<float>(3 * dx), py = centre.y + static_cast<float>(3 * dy);
                if (px < static_cast<float>(r.mX + 3) || px > static_cast<float>(r.mX + r.mWidth - 3) ||
                    py < static_cast<float>(r.mY + 3) || py > static_cast<float>(r.mY + r.mHeight - 3))
                    continue;
                float wx = px, wy = py;
                g.GameToWindow(wx, wy);
                if (manager->EnabledWidgetAtPoint(static_cast<int>(wx), static_cast<int>(wy), nullptr, nullptr) ==
                    button.get()) {
                    x = px;
                    y = py;
                    return true;
                }
            }
        }
    }
    return false;
}

bool DragJewelWithMouse(GameHarness& g, TMemoBoard& board, int i, float x, float y, int steps)
{
    float px = 0, py = 0;
    if (!JewelPressPoint(g, board, i, px, py)) {
        ADD_FAILURE() << "jewel " << i << " lies under something else all over";
        return false;
    }
    g.MoveMouse(px, py);
    g.PressMouse(px, py, true);
    if (board.GetDragged() != board.GetJewelBody(i)) {
        ADD_FAILURE() << "the press at (" << px << ", " << py << ") did not take jewel " << i << " up";
        g.PressMouse(px, py, false);
        return false;
    }
    for (int k = 1; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        g.MoveMouse(px + (x - px) * t, py + (y - py) * t);
    }
    g.PressMouse(x, y, false);
    if (board.GetDragged()) {
        ADD_FAILURE() << "jewel " << i << " stayed on the pointer after the drag";
        return false;
    }
    return true;
}

std::vector<WalkStage> MemoBoardStages()
{
    return {
        {"crystal",
         [](ChapterDriver& driver, GameHarness& g) {
             TMemoBoard* board = SetUpBoard(driver, g);
             if (!board)
                 return false;
             if (!driver.Walkthrough(
                     {Click("Chink"), Drop("HiddenCrystal", "HiddenCrystalSlot"), Click("M2")}))
                 return false;
             EXPECT_TRUE(board->IsInMinigame());
             return board->IsInMinigame();
         }},
        ShakeStage(2),
        PlaceStage(2),
        ShakeStage(3),
        PlaceStage(3),
        ShakeStage(4),
        PlaceStage(4),
        {"exit", LeaveThroughTheExit},
    };
}

}  // namespace TestSupport
