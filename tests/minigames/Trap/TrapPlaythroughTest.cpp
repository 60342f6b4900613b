// The trap minigame played through the real program from the demo room's
// minigame hall: the arrow buttons walk the oracle's way over every board,
// the lever restarts a stage, a skip ends the game, and the reached stage is
// kept in the profile.
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/ButtonWidget.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "minigames/rules/TrapOracle.h"
#include "profile/PlayerProfile.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::GameHarness;
using Tesmi::TrapMiniGame;
using Results = std::vector<std::string>;

TrapMiniGame* Trap(GameHarness& g) { return dynamic_cast<TrapMiniGame*>(g.TopScreen()); }

// Waits until the stage is set up with its arrows and the HUD's panel has
// changed (the HUD holds clicks back meanwhile).
TrapMiniGame* WaitForBoard(GameHarness& g) {
    g.Seconds(Tesmi::TMenuWidget::kModeChangeTime + 0.5f);
    for (int i = 0; i < 80; ++i) {
        TrapMiniGame* trap = Trap(g);
        if (trap && trap->GetArrowButtons().size() == 4 && !trap->Board().busy) return trap;
        g.Seconds(0.1f);
    }
    return Trap(g);
}

// Plays the board to its last column by the oracle's steps, clicking the
// arrows and waiting out every shot as a player would.
void PlayStage(GameHarness& g, TrapMiniGame& trap) {
    Tesmi::TrapBoard copy = trap.Board();
    copy.SetView(nullptr);
    Tesmi::TrapSolution solution;
    ASSERT_TRUE(Tesmi::SolveTrapBoard(copy, solution));
    for (int step : solution.steps) {
        const bool figure = !Tesmi::TrapStepAndWait(copy, step).empty();
        g.ClickButton(TrapMiniGame::kFirstArrowId + step);
        g.Seconds(figure ? 2.5f : 0.6f);
    }
}

TEST(TrapPlaythrough, ThreeBoardsWinTheLevelAndALeverRestartsAStage) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        Tesmi::DemoRoomScreen* room = g.Room();
        ASSERT_TRUE(g.OpenMinigame("MgTrap_I"));
        TrapMiniGame* trap = WaitForBoard(g);
        ASSERT_NE(trap, nullptr);
        EXPECT_FALSE(trap->IsTutorialRun()) << "level I has no tutorial";
        EXPECT_EQ(trap->GetStage(), 1);
        EXPECT_EQ(trap->GetStagesLeft(), 3);
        EXPECT_EQ(trap->Board().Size(), 5);

        // A step, then the lever: the stage starts again from its file.
        const int startX = trap->Board().HeroineX(), startY = trap->Board().HeroineY();
        g.ClickButton(TrapMiniGame::kFirstArrowId + Tesmi::kTrapRight);
        g.Seconds(1);
        ASSERT_TRUE(trap->GetLever());
        EXPECT_EQ(trap->GetLever()->mId, TrapMiniGame::kLeverId);
        // The lever's press, as its button reports it.
        trap->OnButtonDownId(TrapMiniGame::kLeverId);
        g.Frames(2);
        EXPECT_TRUE(g.SoundStarted("SOUND_MINIGAME_TRAP_RESET"));
        trap = WaitForBoard(g);
        ASSERT_NE(trap, nullptr);
        EXPECT_EQ(trap->Board().HeroineX(), startX);
        EXPECT_EQ(trap->Board().HeroineY(), startY);

        for (int stage = 1; stage <= 3; ++stage) {
            SCOPED_TRACE(stage);
            trap = WaitForBoard(g);
            ASSERT_NE(trap, nullptr);
            EXPECT_EQ(trap->GetStage(), stage);
            PlayStage(g, *trap);
            EXPECT_TRUE(trap->Board().won);
            g.Seconds(6);
        }
        g.Seconds(2);
        ASSERT_EQ(g.Room(), room) << "the level won, the minigame left";
        EXPECT_EQ(room->GetHallResults(), (Results{"MgTrap_I won", "MgTrap_I left"}));
        ASSERT_TRUE(g.Profile());
        EXPECT_EQ(g.Profile()->GetInt("ITrapMiniGame", 0), 1);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TrapPlaythrough, LeavingInStageTwoKeepsItAndASkipEndsTheGame) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        Tesmi::DemoRoomScreen* room = g.Room();
        ASSERT_TRUE(g.OpenMinigame("MgTrap_I"));
        TrapMiniGame* trap = WaitForBoard(g);
        ASSERT_NE(trap, nullptr);
        PlayStage(g, *trap);
        g.Seconds(6);
        trap = WaitForBoard(g);
        ASSERT_NE(trap, nullptr);
        EXPECT_EQ(trap->GetStage(), 2);
        g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameExitButton]);
        g.Seconds(1);
        ASSERT_EQ(g.Room(), room);
        EXPECT_EQ(g.Profile()->GetInt("ITrapMiniGame", 0), 2);

        g.Wait(8);
        ASSERT_TRUE(g.OpenMinigame("MgTrap_I"));
        trap = WaitForBoard(g);
        ASSERT_NE(trap, nullptr);
        EXPECT_EQ(trap->GetStage(), 2) << "the stored stage";
        EXPECT_EQ(trap->GetStagesLeft(), 2);
        trap->Skip();
        g.Seconds(2);
        ASSERT_EQ(g.Room(), room);
        EXPECT_EQ(room->GetHallResults(), (Results{"MgTrap_I left", "MgTrap_I won", "MgTrap_I left"}));
        EXPECT_EQ(g.Profile()->GetInt("ITrapMiniGame", 0), 1);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
