// The trap minigame played through the real program from the demo room's
// minigame hall: the arrow buttons walk the oracle's way over every board,
// the lever restarts a stage, the arrow keys step, the HUD's end button
// skips the game, and the reached stage is kept in the profile; chapter L's
// board shows its fire line and its figure's aim, and the hint the step.
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/ButtonWidget.h"
#include "graphics/widgets/Hint.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "minigames/rules/TrapOracle.h"
#include "platform/WinKeys.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"
#include "minigames/MinigameFrames.h"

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

// The text a hint shows, empty when hidden.
std::string Shown(const std::shared_ptr<Tesmi::Hint>& hint) {
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

// Closes the tutorial texts that wait for a click, noting each; the text
// `keep` is left up (noted once) for the arrow's click to close.
void CloseTutorialTexts(GameHarness& g, TrapMiniGame& trap, std::vector<std::string>& seen,
                        const std::string& keep = std::string()) {
    for (int i = 0; i < 5; ++i) {
        const std::string text = Shown(trap.GetDescriptionHint());
        if (text.rfind("TRAP_TUTORIAL_", 0) != 0) return;
        if (seen.empty() || seen.back() != text) seen.push_back(text);
        if (text == keep) return;
        g.ClickAt(512, 300);
        g.Seconds(0.5f);
    }
}

// A player's click at the middle of the arrow of that step, where it is drawn.
void ClickArrowAt(GameHarness& g, TrapMiniGame& trap, int step) {
    for (const auto& arrow : trap.GetArrowButtons())
        if (arrow && arrow->mId == TrapMiniGame::kFirstArrowId + step) {
            const Tesmi::TPoint<int> at = arrow->GetAbsolutePosition();
            g.ClickAt(float(at.mX) + float(arrow->mWidth) / 2, float(at.mY) + float(arrow->mHeight) / 2);
            return;
        }
    ADD_FAILURE() << "no arrow for the step " << step;
}

// Plays the board to its last column by the oracle's steps, clicking the
// arrows and waiting out every shot as a player would; the tutorial texts
// met on the way are closed and noted, but for `clickThrough`, which a click
// on the next arrow closes: that click only closes the text, and the step
// takes a click of its own.
void PlayStage(GameHarness& g, TrapMiniGame& trap, std::vector<std::string>* texts = nullptr,
               const std::string& clickThrough = std::string()) {
    std::vector<std::string> seen;
    Tesmi::TrapBoard copy = trap.Board();
    copy.SetView(nullptr);
    Tesmi::TrapSolution solution;
    ASSERT_TRUE(Tesmi::SolveTrapBoard(copy, solution));
    for (int step : solution.steps) {
        const bool figure = !Tesmi::TrapStepAndWait(copy, step).empty();
        CloseTutorialTexts(g, trap, seen, clickThrough);
        if (!clickThrough.empty() && Shown(trap.GetDescriptionHint()) == clickThrough) {
            const int x = trap.Board().HeroineX(), y = trap.Board().HeroineY();
            ClickArrowAt(g, trap, step);
            g.Seconds(0.6f);
            EXPECT_EQ(Shown(trap.GetDescriptionHint()), "") << "the arrow's click closes " << clickThrough;
            EXPECT_EQ(trap.Board().HeroineX(), x) << "and takes no step: the text points at the question button";
            EXPECT_EQ(trap.Board().HeroineY(), y);
        }
        g.ClickButton(TrapMiniGame::kFirstArrowId + step);
        g.Seconds(figure ? 2.5f : 0.6f);
    }
    CloseTutorialTexts(g, trap, seen);
    if (texts) *texts = seen;
}

// Leaves the minigame by the HUD's exit button and waits in the room.
void LeaveByExit(GameHarness& g) {
    g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameExitButton]);
    g.Seconds(1);
    g.Wait(8);
}

// Two steps pressed a fifth of a second apart, as a player clicks: the
// second waits for the first and is taken, none is dropped.
TEST(TrapPlaythrough, AStepPressedWhileTheLastOneRunsIsTakenAfterIt) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        ASSERT_TRUE(g.OpenMinigame("MgTrap_I"));
        TrapMiniGame* trap = WaitForBoard(g);
        ASSERT_NE(trap, nullptr);
        Tesmi::TrapBoard copy = trap->Board();
        copy.SetView(nullptr);
        Tesmi::TrapSolution solution;
        ASSERT_TRUE(Tesmi::SolveTrapBoard(copy, solution));
        ASSERT_GE(solution.steps.size(), 2u);
        for (int i = 0; i < 2; ++i) Tesmi::TrapStepAndWait(copy, solution.steps[static_cast<std::size_t>(i)]);
        g.ClickButton(TrapMiniGame::kFirstArrowId + solution.steps[0]);
        g.Seconds(0.2f);
        EXPECT_TRUE(trap->Board().busy) << "the first step still runs";
        g.ClickButton(TrapMiniGame::kFirstArrowId + solution.steps[1]);
        g.Seconds(3);
        EXPECT_EQ(trap->Board().HeroineX(), copy.HeroineX());
        EXPECT_EQ(trap->Board().HeroineY(), copy.HeroineY());
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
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
        EXPECT_EQ(trap->Board().HeroineX(), startX + 1);

        // A destroyed figure's picture fades out within half a second, and
        // the board's shake holds the arrows back until it ends.
        const auto block = trap->GetScene()->FindClip("_root.tremble.BoardBlocks." + trap->CellName(2, 2));
        ASSERT_TRUE(block);
        trap->Board().DestroyCell(2, 2);
        EXPECT_EQ(block->GetName(), "") << "never found again";
        EXPECT_EQ(trap->Board().Cell(2, 2).kind, Tesmi::kTrapEmpty);
        const auto picture = boost::dynamic_pointer_cast<Tesmi::TImageExRenderable>(block->GetContent());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(trap->Board().trembling);
        g.ClickButton(TrapMiniGame::kFirstArrowId + Tesmi::kTrapDown);
        g.Seconds(0.25f);
        EXPECT_EQ(trap->Board().HeroineY(), startY) << "no step while the board shakes";
        const int heroineX = trap->Board().HeroineX();
        EXPECT_GT(picture->GetFader()->GetFade(), 0.2f);
        EXPECT_LT(picture->GetFader()->GetFade(), 0.8f);
        g.Seconds(0.3f);
        EXPECT_EQ(picture->GetFader()->GetFade(), 0.0f);
        for (int i = 0; i < 40 && trap->Board().trembling; ++i) g.Seconds(0.1f);
        EXPECT_FALSE(trap->Board().trembling);
        g.Seconds(1);
        EXPECT_TRUE(trap->Board().HeroineY() != startY || trap->Board().HeroineX() != heroineX)
            << "the step pressed during the shake comes after it";

        ASSERT_TRUE(trap->GetLever());
        EXPECT_EQ(trap->GetLever()->mId, TrapMiniGame::kLeverId);
        // The lever is pulled where its picture is, as a player does: the
        // pointer shows its text, and the press starts the stage again.
        const Tesmi::TesmiVector2 lever =
            trap->GetScene()->GetTransform("_root.tremble.Lever")->GetTranslationAbsolute();
        g.MoveMouse(lever.x, lever.y);
        g.Frames(1);
        EXPECT_EQ(Shown(trap->GetHoverHint()), "TRAP_LEVER");
        g.ClickAt(lever.x, lever.y);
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
        EXPECT_EQ(room->GetHallResults(), (Results{"MgTrap_I won"}));
        ASSERT_TRUE(g.Profile());
        EXPECT_EQ(g.Profile()->GetInt("ITrapMiniGame", 0), 1);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// The arrow keys walk the heroine as the arrow buttons do, to the win.
TEST(TrapPlaythrough, ArrowKeysWalkTheWayToTheWin) {
    const unsigned kKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};  // by direction
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        ASSERT_TRUE(g.OpenMinigame("MgTrap_I"));
        TrapMiniGame* trap = WaitForBoard(g);
        ASSERT_NE(trap, nullptr);
        Tesmi::TrapBoard model = trap->Board();
        model.SetView(nullptr);
        Tesmi::TrapSolution solution;
        ASSERT_TRUE(Tesmi::SolveTrapBoard(model, solution));
        ASSERT_GE(solution.steps.size(), 2u);

        // The first step by its key.
        const int first = solution.steps[0];
        const bool figure = !Tesmi::TrapStepAndWait(model, first).empty();
        g.PressKey(static_cast<int>(kKeys[first]));
        EXPECT_TRUE(trap->Board().busy);
        g.Seconds(figure ? 2.5f : 0.6f);
        EXPECT_EQ(trap->Board().HeroineX(), model.HeroineX());
        EXPECT_EQ(trap->Board().HeroineY(), model.HeroineY());

        // The rest of the way by keys wins the stage.
        for (std::size_t i = 1; i < solution.steps.size(); ++i) {
            const bool moves = !Tesmi::TrapStepAndWait(model, solution.steps[i]).empty();
            g.PressKey(static_cast<int>(kKeys[solution.steps[i]]));
            g.Seconds(moves ? 2.5f : 0.6f);
        }
        EXPECT_TRUE(trap->Board().won);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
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
        // The skip the HUD offers once its countdown has run out.
        g.Wait(Tesmi::TMenuWidget::kCountdownTime - 2);
        for (int i = 0; i < 40 && g.Hud() && !g.Hud()->IsEndButtonShown(); ++i) g.Seconds(0.25f);
        ASSERT_TRUE(g.Hud() && g.Hud()->IsEndButtonShown()) << "the skip offer after the countdown";
        EXPECT_EQ(MinigameFrames::EndButtonWords(g), "Skip") << "one word on the end button";
        g.Seconds(0.5f);
        g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameEndButton]);
        g.Seconds(2);
        ASSERT_EQ(g.Room(), room);
        EXPECT_EQ(room->GetHallResults(), (Results{"MgTrap_I left", "MgTrap_I won"}));
        EXPECT_EQ(Shown(room->GetMessageHint()), Tesmi::DemoRoomScreen::kMinigameWonText) << "a skip reads as a win";
        EXPECT_EQ(g.Profile()->GetInt("ITrapMiniGame", 0), 1);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
}

TEST(TrapPlaythrough, StoredStagesAndWhereTheTutorialRuns) {
    struct Case {
        const char* spot;
        int stored;
        bool seen;  // "TrapMiniGame" among the completed games
        int stage, stagesLeft;
        bool tutorial;
        bool messageBox;
    };
    const Case cases[] = {
        {"MgTrap_I", 7, false, 1, 3, false, false},  // no such file: the level starts again
        {"MgTrap_I", -2, false, 1, 3, false, false},
        {"MgTrap_H", 3, false, 3, 1, true, false},  // no tutorial text in stage 3
        {"MgTrap_H", 1, true, 1, 3, false, false},
    };
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.spot) + " stored " + std::to_string(c.stored));
            const std::string key = std::string(c.spot).substr(7) + "TrapMiniGame";
            g.Profile()->SetInt(key, c.stored);
            if (c.seen) Tesmi::GamesBase::AddCompletedGame("TrapMiniGame");
            ASSERT_TRUE(g.OpenMinigame(c.spot));
            TrapMiniGame* trap = WaitForBoard(g);
            ASSERT_NE(trap, nullptr);
            EXPECT_EQ(trap->GetStage(), c.stage);
            EXPECT_EQ(trap->GetStagesLeft(), c.stagesLeft);
            EXPECT_EQ(trap->GetArrowButtons().size(), 4u);
            EXPECT_EQ(trap->GetBarrierCount(), c.stagesLeft);
            EXPECT_EQ(trap->IsTutorialRun(), c.tutorial);
            EXPECT_EQ(trap->IsMessageShown(), c.messageBox);
            EXPECT_EQ(Shown(trap->GetDescriptionHint()), "");
            LeaveByExit(g);
            ASSERT_NE(g.Room(), nullptr);
            if (HasFailure()) break;
        }
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
}

TEST(TrapPlaythrough, LevelHTeachesItsFirstTwoStagesAndIsWonAfterARestart) {
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        Tesmi::DemoRoomScreen* room = g.Room();
        ASSERT_TRUE(g.OpenMinigame("MgTrap_H"));
        TrapMiniGame* trap = WaitForBoard(g);
        ASSERT_NE(trap, nullptr);
        ASSERT_TRUE(trap->IsTutorialRun());
        EXPECT_EQ(trap->GetBarrierCount(), 3);
        EXPECT_EQ(Shown(trap->GetMessageHint()), "TRAP_TUTORIAL_1");

        // Stage 1: the box, then the pointer at the up arrow, then at the right one.
        g.ClickAt(512, 300);
        g.Seconds(0.5f);
        EXPECT_FALSE(trap->IsMessageShown());
        EXPECT_EQ(Shown(trap->GetDescriptionHint()), "TRAP_TUTORIAL_2");
        const int x = trap->Board().HeroineX(), y = trap->Board().HeroineY();
        g.PressKey(VK_UP);
        g.Seconds(1);
        EXPECT_EQ(trap->Board().HeroineY(), y) << "no keys during the tutorial";
        g.ClickButton(TrapMiniGame::kFirstArrowId + Tesmi::kTrapRight);
        g.Seconds(1);
        EXPECT_EQ(trap->Board().HeroineX(), x) << "only the pointed arrow takes the press";
        // The heroine's picture below the up arrow hides the lower side of the
        // pointer's frame; the arrow's tip is on the button.
        EXPECT_EQ(MinigameFrames::PointerOffTarget(MinigameFrames::Frame(g),
                                                   MinigameFrames::ButtonRect(g, TrapMiniGame::kFirstArrowId + Tesmi::kTrapUp), false),
                  "");
        g.ClickButton(TrapMiniGame::kFirstArrowId + Tesmi::kTrapUp);
        g.Seconds(1);
        EXPECT_EQ(trap->Board().HeroineY(), y - 1);
        EXPECT_EQ(Shown(trap->GetDescriptionHint()), "TRAP_TUTORIAL_3");
        EXPECT_EQ(MinigameFrames::PointerOffTarget(MinigameFrames::Frame(g),
                                                   MinigameFrames::ButtonRect(g, TrapMiniGame::kFirstArrowId + Tesmi::kTrapRight), true),
                  "");
        g.ClickButton(TrapMiniGame::kFirstArrowId + Tesmi::kTrapRight);
        g.Seconds(1);
        EXPECT_EQ(trap->Board().HeroineX(), x + 1);
        EXPECT_EQ(Shown(trap->GetDescriptionHint()), "TRAP_TUTORIAL_4");
        g.ClickAt(512, 300);
        g.Seconds(0.5f);
        PlayStage(g, *trap);
        EXPECT_TRUE(trap->Board().won);
        g.Seconds(6);

        // Stage 2: the box, the text at the board, then out by the exit button.
        trap = WaitForBoard(g);
        ASSERT_NE(trap, nullptr);
        ASSERT_EQ(trap->GetStage(), 2);
        EXPECT_EQ(Shown(trap->GetMessageHint()), "TRAP_TUTORIAL_5");
        g.ClickAt(512, 300);
        g.Seconds(0.5f);
        EXPECT_EQ(Shown(trap->GetDescriptionHint()), "TRAP_TUTORIAL_6");
        LeaveByExit(g);
        ASSERT_EQ(g.Room(), room);
        EXPECT_EQ(g.Profile()->GetInt("HTrapMiniGame", 0), 2);

        // Back at stage 2 with two barriers: the tutorial again, a hint, and the win.
        ASSERT_TRUE(g.OpenMinigame("MgTrap_H"));
        trap = WaitForBoard(g);
        ASSERT_NE(trap, nullptr);
        EXPECT_EQ(trap->GetStage(), 2);
        EXPECT_EQ(trap->GetBarrierCount(), 2);
        EXPECT_EQ(Shown(trap->GetMessageHint()), "TRAP_TUTORIAL_5");
        g.ClickAt(512, 300);
        g.Seconds(0.5f);
        EXPECT_EQ(Shown(trap->GetDescriptionHint()), "TRAP_TUTORIAL_6");
        g.ClickAt(512, 300);
        g.Seconds(0.5f);
        const long hintSounds = g.SoundCount("SOUND_MINIGAME_TRAP_HINT");
        // The hint button while the tutorial's texts are up: the cell of the
        // heroine's next step is marked on the board within a second; no
        // gear shows.
        Tesmi::TrapBoard copy = trap->Board();
        copy.SetView(nullptr);
        const int step = Tesmi::TrapHintStep(copy);
        ASSERT_GE(step, 0);
        int stepX = copy.HeroineX(), stepY = copy.HeroineY();
        Tesmi::TrapBoard::Step(step, stepX, stepY);
        const MinigameFrames::Frame before(g);
        EXPECT_FALSE(MinigameFrames::GearSquareShown(before));
        g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kHintButton]);
        g.Seconds(0.7f);
        const MinigameFrames::Frame hinted(g);
        const Tesmi::TesmiVector2 cell = trap->CellToScene(stepX, stepY);
        EXPECT_GT(hinted.CountChanged(before, {static_cast<int>(cell.x) - 30, static_cast<int>(cell.y) - 30, 60, 60}),
                  300)
            << "the hint marks the cell of her next step";
        EXPECT_EQ(g.SoundCount("SOUND_MINIGAME_TRAP_HINT"), hintSounds + 1) << "one mark, one sound";
        // The crystal barrier breaks: the lever's text, then the question
        // button's, which a click on the next arrow only closes; the
        // tutorial is over.
        std::vector<std::string> texts;
        PlayStage(g, *trap, &texts, "TRAP_TUTORIAL_9");
        EXPECT_EQ(texts, (std::vector<std::string>{"TRAP_TUTORIAL_8", "TRAP_TUTORIAL_9"}));
        EXPECT_TRUE(Tesmi::GamesBase::IsGameCompleted("TrapMiniGame"));
        EXPECT_TRUE(trap->Board().won);
        g.Seconds(6);
        trap = WaitForBoard(g);
        ASSERT_NE(trap, nullptr);
        ASSERT_EQ(trap->GetStage(), 3);
        EXPECT_EQ(Shown(trap->GetMessageHint()), "") << "no tutorial in stage 3";
        PlayStage(g, *trap);
        g.Seconds(8);
        ASSERT_EQ(g.Room(), room);
        EXPECT_EQ(room->GetHallResults(), (Results{"MgTrap_H left", "MgTrap_H won"}));
        EXPECT_EQ(g.Profile()->GetInt("HTrapMiniGame", 0), 1);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
}

}  // namespace

// Chapter L's second board: the fire figure at (4, 6) shoots up through the
// obstacles at (4, 4) and (4, 2). Its line is drawn over every cell it burns,
// those beyond the obstacles too; the figure's muzzle points up; a step into
// the line beyond an obstacle is refused with the fire's words; the hint
// marks the heroine's next step, and the arrow that way takes it.
TEST(TrapPlaythrough, ChapterLsFireLineCrossesTheObstaclesAndTheHintMarksTheStep) {
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        g.Profile()->SetInt("LTrapMiniGame", 2);
        g.PushScreen(std::make_shared<TrapMiniGame>(&g.App(), "L"));
        TrapMiniGame* trap = WaitForBoard(g);
        ASSERT_NE(trap, nullptr);
        ASSERT_EQ(trap->GetStage(), 2);
        const Tesmi::TrapBoard& board = trap->Board();
        ASSERT_EQ(board.Cell(4, 6).kind, Tesmi::kTrapFigureFire);
        ASSERT_EQ(board.Cell(4, 4).kind, Tesmi::kTrapObstacle);
        ASSERT_EQ(board.Cell(4, 2).kind, Tesmi::kTrapObstacle);
        ASSERT_EQ(board.HeroineX(), 0);
        ASSERT_EQ(board.HeroineY(), 3);
        g.MoveMouse(1000, 150);
        g.Seconds(0.2f);
        const int cell = static_cast<int>(trap->CellToScene(1, 0).x - trap->CellToScene(0, 0).x);
        // The middle half of a cell, clear of the floor blocks' borders.
        const auto middle = [&](int x, int y) {
            const Tesmi::TesmiVector2 at = trap->CellToScene(x, y);
            return MinigameFrames::Rect{static_cast<int>(at.x) - cell / 4, static_cast<int>(at.y) - cell / 4, cell / 2,
                                        cell / 2};
        };
        // The fire line's orange over either floor: strong red, little blue.
        const auto fiery = [](const MinigameFrames::Frame& frame, const MinigameFrames::Rect& r) {
            int count = 0;
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x) {
                    const std::uint32_t p = frame.At(x, y);
                    const int red = static_cast<int>((p >> 16) & 0xFF), blue = static_cast<int>(p & 0xFF);
                    if (red > 180 && red - blue > 100) ++count;
                }
            return count;
        };
        const MinigameFrames::Frame board0(g);
        const int area = (cell / 2) * (cell / 2);
        for (int y : {5, 3, 1, 0})
            EXPECT_GT(fiery(board0, middle(4, y)), area / 3) << "the fire line over (4, " << y << ")";
        for (const auto& [x, y] : {std::make_pair(3, 3), std::make_pair(5, 3), std::make_pair(3, 5)})
            EXPECT_LT(fiery(board0, middle(x, y)), area / 20) << "no fire over (" << x << ", " << y << ")";
        // The muzzle, a dark point, on the figure's upper side.
        const Tesmi::TesmiVector2 fire = trap->CellToScene(4, 6);
        constexpr std::uint32_t kMuzzle = 0x501000;
        const int top = board0.CountColour({static_cast<int>(fire.x) - cell / 2, static_cast<int>(fire.y) - cell / 2,
                                            cell, cell / 3},
                                           kMuzzle, 40);
        const int bottom = board0.CountColour({static_cast<int>(fire.x) - cell / 2,
                                               static_cast<int>(fire.y) + cell / 2 - cell / 3, cell, cell / 3},
                                              kMuzzle, 40);
        EXPECT_GT(top, 40) << "the muzzle points up";
        EXPECT_LT(bottom, 5);

        // Three steps right, then a fourth into (4, 3), between the obstacles.
        for (int i = 0; i < 3; ++i) {
            g.ClickButton(TrapMiniGame::kFirstArrowId + Tesmi::kTrapRight);
            g.Seconds(0.7f);
        }
        ASSERT_EQ(board.HeroineX(), 3);
        g.ClickButton(TrapMiniGame::kFirstArrowId + Tesmi::kTrapRight);
        g.Seconds(0.3f);
        EXPECT_EQ(Shown(trap->GetDescriptionHint()), "TRAP_BAD_MOVE");
        g.Seconds(1.5f);
        EXPECT_EQ(board.HeroineX(), 3) << "refused";

        // The hint: a cyan mark on the cell of her next step, hardly anywhere else.
        Tesmi::TrapBoard copy = board;
        copy.SetView(nullptr);
        const int step = Tesmi::TrapHintStep(copy);
        ASSERT_GE(step, 0);
        int stepX = board.HeroineX(), stepY = board.HeroineY();
        Tesmi::TrapBoard::Step(step, stepX, stepY);
        g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kHintButton]);
        g.Seconds(0.6f);
        const MinigameFrames::Frame hinted(g);
        constexpr std::uint32_t kHintCyan = 0x40FFFF;
        const Tesmi::TesmiVector2 at = trap->CellToScene(stepX, stepY);
        const int onStep = hinted.CountColour({static_cast<int>(at.x) - cell / 2, static_cast<int>(at.y) - cell / 2,
                                               cell, cell},
                                              kHintCyan, 60);
        const int everywhere = hinted.CountColour({0, 0, 1024, 768}, kHintCyan, 60);
        EXPECT_GT(onStep, 150) << "the mark on (" << stepX << ", " << stepY << ")";
        EXPECT_GE(onStep * 10, everywhere * 8) << "of " << everywhere << " cyan pixels, " << onStep << " on the step";
        g.ClickButton(TrapMiniGame::kFirstArrowId + step);
        g.Seconds(2.5f);
        EXPECT_TRUE(board.HeroineX() != 3 || board.HeroineY() != 3) << "the marked step is taken";
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
}
