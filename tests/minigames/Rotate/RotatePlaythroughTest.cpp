// The rotation minigame played through the real program from the demo
// room's minigame hall: the tutorial, levels solved by turning the pipes the
// oracle names, the stage effects, leaving and coming back after a restart,
// the single-stage game of chapter A, the skip, each level's finish drawn at
// its end and the hint's mark on the pipe to turn.
#include "minigames/Rotate/TRotateGame.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "animation/TFaderInf.h"
#include "game/GamesBase.h"
#include "graphics/Font.h"
#include "graphics/widgets/ButtonWidget.h"
#include "graphics/widgets/Hint.h"
#include "minigames/rules/RotateRules.h"
#include "platform/CRuntime.h"
#include "profile/PlayerProfile.h"
#include "profile/TrophyBase.h"
#include "scene/Scene.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TRenderableString.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"
#include "support/HudClearance.h"
#include "minigames/MinigameFrames.h"
#include "minigames/Rotate/RotatePlayer.h"

namespace {

using namespace RotateTest;
using TestSupport::GameHarness;
using Tesmi::TMenuWidget;
using Tesmi::TRotateGame;
namespace R = Tesmi::RotateRules;
using Results = std::vector<std::string>;

const char* const kSceneH = "properties/SceneH_Rotate1.xml";
const char* const kSceneA = "properties/SceneA_Rotate.xml";
// Every scene of the game that opens the pipes.
const char* const kEveryScene[] = {kSceneA, kSceneH, "properties/SceneI_Rotate.xml", "properties/SceneL_Rotate.xml"};

// The text id a bubble of the game shows; empty while it is hidden.
std::string ShownText(const std::shared_ptr<Tesmi::Hint>& hint)
{
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

// Into the hall with the tutorial already done (unless asked for).
void EnterHall(GameHarness& g, bool tutorialDone = true)
{
    ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
    g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
    if (tutorialDone)
        Tesmi::GamesBase::AddCompletedGame(TRotateGame::kClassName);
}

boost::shared_ptr<Tesmi::Scene> SceneOf(TRotateGame& game) { return game.GetSubGame().mScene; }

using Stage = std::pair<int, bool>;

TEST(RotatePlaythrough, TutorialThenLevelOneByTheOracleThenLeaveAndContinueAfterARestart)
{
    GameHarness game;
    game.SetDrawingOnRead();
    std::vector<Stage> stages;
    int code = game.Run([&](GameHarness& g) {
        EnterHall(g, false);
        ASSERT_TRUE(g.OpenMinigame("MgRotate_H"));
        TRotateGame* rotate = WaitForBoard(g);
        ASSERT_TRUE(rotate);
        rotate->SetStageSolvedCallback([&](int count, bool all) { stages.emplace_back(count, all); });
        EXPECT_EQ(rotate->GetScenePath(), kSceneH);
        EXPECT_EQ(rotate->GetLevelIndex(), 0);
        EXPECT_EQ(rotate->GetLevelCount(), 3);
        EXPECT_TRUE(g.SoundStarted("SND_COMMON_MG_START"));
        ASSERT_TRUE(rotate->IsTutorialOn());

        // The intro box, then the pointer at the first pipe: its click turns it.
        g.Seconds(0.2f);
        EXPECT_EQ(ShownText(rotate->GetMessageHint()), "ROTATE_HINT_1");
        rotate->CloseMessage();
        g.Frames(2);
        EXPECT_EQ(ShownText(rotate->GetDescriptionHint()), "ROTATE_HINT_2");
        ASSERT_TRUE(rotate->GetFirstPipeButton());
        const Tesmi::sRotateCell& first = rotate->GetGrid().Cell(0, 0);
        const int endA = first.mEndA;
        // The pointer's frame and the arrow's tip (both the pointer's
        // yellow) lie on the pointed pipe, which is clicked where it is drawn.
        g.Seconds(0.8f);
        const Tesmi::TesmiVector2 pipe = first.mPipe->GetTranslationAbsolute();
        const int px = static_cast<int>(pipe.x), py = static_cast<int>(pipe.y);
        EXPECT_EQ(MinigameFrames::PointerOffTarget(MinigameFrames::Frame(g), {px - 32, py - 32, 64, 64}, true), "");
        g.ClickAt(pipe.x, pipe.y);
        g.Seconds(0.3f);
        EXPECT_EQ(first.mEndA, (endA + 1) % 4) << "the pointed pipe turned";
        g.Seconds(0.5f);
        EXPECT_TRUE(rotate->IsResetLocked());
        // Each text's arrow points into what the text names, where it is drawn.
        const auto picture = [&](const char* path) {
            const auto clip = SceneOf(*rotate)->FindClip(path);
            return clip ? MinigameFrames::PictureRect(*clip) : MinigameFrames::Rect{0, 0, 0, 0};
        };
        const auto hudButton = [&](TMenuWidget::ButtonId id) {
            const auto& button = g.Hud()->GetButton(id);
            return button ? MinigameFrames::WidgetRect(*button) : MinigameFrames::Rect{0, 0, 0, 0};
        };
        // The reset's tip calls the button by the word the button shows.
        EXPECT_NE(g.App().GetText("ROTATE_HINT_3").find(g.App().GetText("ROTATE_RESET_CONTEXT")), std::wstring::npos);
        const std::pair<const char*, std::function<MinigameFrames::Rect()>> steps[] = {
            {"ROTATE_HINT_3", [&] { return picture("_root.ResetArea.Wheel"); }},
            {"ROTATE_HINT_4", [&] { return picture("_root.Rotate.Hinges.Hinge2"); }},
            {"ROTATE_HINT_6", [&] { return hudButton(TMenuWidget::kQuestionButton); }},
            {"ROTATE_HINT_7", [&] { return hudButton(TMenuWidget::kMinigameEndButton); }},
        };
        for (const auto& [text, named] : steps) {
            if (text != steps[0].first) {
                g.ClickAt(512, 300);
                g.Seconds(0.3f);
            }
            EXPECT_EQ(ShownText(rotate->GetDescriptionHint()), text);
            // Read back from the frame: the arrow ends on the thing, drawn where it is.
            const MinigameFrames::Frame shown(g);
            EXPECT_EQ(MinigameFrames::PointedOutside(named()), "") << text;
            EXPECT_EQ(MinigameFrames::PointerOffTarget(shown, named(), false), "") << text;
            EXPECT_TRUE(rotate->IsResetLocked()) << "the reset waits for the tutorial's end";
        }
        g.ClickAt(512, 300);
        g.Seconds(0.3f);
        EXPECT_TRUE(rotate->IsTutorialDone());
        EXPECT_FALSE(rotate->IsResetLocked());
        EXPECT_TRUE(Tesmi::GamesBase::IsGameCompleted(TRotateGame::kClassName));
        ASSERT_TRUE(g.Hud());
        EXPECT_TRUE(g.Hud()->IsCountdownRefilling() || g.Hud()->IsCountdownRunning())
            << "the skip countdown after the tutorial";

        // The hint marks the pipes of the way within a second; no gear of
        // the closed menu covers the board.
        g.Seconds(0.5f);
        const MinigameFrames::Frame before(g);
        EXPECT_FALSE(MinigameFrames::GearSquareShown(before));
        g.ClickHudButton(TMenuWidget::kButtonClips[TMenuWidget::kHintButton]);
        g.Seconds(0.8f);
        const MinigameFrames::Frame hinted(g);
        {
            const R::Level level = LiveLevel(*rotate);
            std::vector<int> turns, way;
            ASSERT_TRUE(R::SolveAlongFlow(level, turns));
            R::FollowFlow(level, turns, &way);
            ASSERT_FALSE(way.empty());
            const Tesmi::TesmiVector2 at =
                rotate->GetGrid().Cell(way[0] / level.width, way[0] % level.width).mPipe->GetTranslationAbsolute();
            EXPECT_GT(hinted.CountChanged(before, {static_cast<int>(at.x) - 60, static_cast<int>(at.y) - 60, 120, 120}),
                      300)
                << "the hint marks the first pipe of the way";
        }

        // Level 1 by the oracle's turns.
        ASSERT_GT(SolveByClicks(g, *rotate), 0);
        EXPECT_EQ(stages, (std::vector<Stage>{{1, false}}));
        EXPECT_TRUE(rotate->IsInputLocked());
        EXPECT_TRUE(g.SoundStarted("SND_ROT_STAGE_FINISH"));
        EXPECT_TRUE(g.SoundStarted("SND_ROT_OIL"));
        const auto scene = SceneOf(*rotate);
        const auto tube = Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(scene, "_root.Rotate.FinalTubes.Tube1");
        ASSERT_TRUE(tube);
        EXPECT_EQ(tube->GetImageColor().mGreen, 230) << "the level's tube lit";
        {
            // The lit tube and the oil's outlet stand under the column the oil leaves by.
            const R::Level level = LiveLevel(*rotate);
            R::EndPlace finish{};
            ASSERT_TRUE(R::PlaceEnd(level.endX, level.endY, level.width, level.height, finish));
            const float column =
                rotate->GetGrid().Cell(finish.row, finish.column).mPipe->GetTranslationAbsolute().x;
            EXPECT_NEAR(scene->FindClip("_root.Rotate.FinalTubes.Tube1")->GetTranslationAbsolute().x, column, 4.0f)
                << "the tube";
            EXPECT_NEAR(scene->FindClip("_root.Rotate.Out")->GetTranslationAbsolute().x, column, 4.0f) << "the outlet";
        }
        g.Seconds(1.5f);
        const auto hinge = Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(scene, "_root.Rotate.Hinges.Hinge1");
        ASSERT_TRUE(hinge);
        EXPECT_TRUE(hinge->IsVisible()) << "the hinge oiled";
        g.Seconds(2.0f);
        rotate = WaitForBoard(g);
        ASSERT_TRUE(rotate);
        EXPECT_EQ(rotate->GetLevelIndex(), 1) << "the next level is set up";

        // The exit button leaves: the exit callback, and the profile keeps 1.
        g.Seconds(TMenuWidget::kModeChangeTime + 0.5f);
        g.ClickHudButton(TMenuWidget::kButtonClips[TMenuWidget::kMinigameExitButton]);
        g.Seconds(1);
        ASSERT_TRUE(g.Room());
        EXPECT_EQ(g.Room()->GetHallResults(), (Results{"MgRotate_H left"}));
        EXPECT_EQ(g.Profile()->GetInt(std::string(kSceneH) + "TRotateGame", -1), 1);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);

    // After a restart the game continues at level 2 and is solved to the end.
    stages.clear();
    code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        ASSERT_TRUE(g.OpenMinigame("MgRotate_H"));
        TRotateGame* rotate = WaitForBoard(g);
        ASSERT_TRUE(rotate);
        rotate->SetStageSolvedCallback([&](int count, bool all) { stages.emplace_back(count, all); });
        EXPECT_EQ(rotate->GetLevelIndex(), 1);
        EXPECT_FALSE(rotate->IsTutorialOn()) << "the tutorial ran once for this profile";
        for (int level = 1; level < 3; ++level) {
            rotate = WaitForBoard(g);
            ASSERT_TRUE(rotate);
            ASSERT_EQ(rotate->GetLevelIndex(), level);
            SolveByClicks(g, *rotate);
            ASSERT_TRUE(rotate->IsSolvedHere()) << "level " << level;
            g.Seconds(3.2f);
        }
        EXPECT_EQ(stages, (std::vector<Stage>{{2, false}, {3, true}}));
        EXPECT_TRUE(g.SoundStarted("SND_COMMON_MG_FINISH"));
        g.Seconds(1);
        ASSERT_TRUE(g.Room());
        EXPECT_EQ(g.Room()->GetHallResults(), (Results{"MgRotate_H left", "MgRotate_H won"}))
            << "the exit callback, then the win callback";
        EXPECT_EQ(g.Profile()->GetInt(std::string(kSceneH) + "TRotateGame", -1), 3);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(RotatePlaythrough, SingleStagePlaysLevelTwoWithHingesOneAndThreeOiledAndWinsOnce)
{
    GameHarness game;
    std::vector<Stage> stages;
    const int code = game.Run([&](GameHarness& g) {
        EnterHall(g);
        ASSERT_TRUE(g.OpenMinigame("MgRotate_A"));
        TRotateGame* rotate = WaitForBoard(g);
        ASSERT_TRUE(rotate);
        rotate->SetStageSolvedCallback([&](int count, bool all) { stages.emplace_back(count, all); });
        EXPECT_TRUE(rotate->IsSingleStage());
        EXPECT_EQ(rotate->GetLevelIndex(), 1);
        EXPECT_EQ(rotate->GetLevelCount(), 2);
        const auto scene = SceneOf(*rotate);
        for (int m : {1, 3}) {
            const std::string number = std::to_string(m);
            EXPECT_TRUE(Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(scene, "_root.Rotate.Hinges.Hinge" + number)
                            ->IsVisible())
                << m;
            EXPECT_FALSE(
                Tesmi::FindSceneObject<Tesmi::TFaderInf>(scene, "_root.Rotate.Hinges.RustHinge" + number)->IsRunning())
                << m;
        }
        EXPECT_TRUE(Tesmi::FindSceneObject<Tesmi::TFaderInf>(scene, "_root.Rotate.Hinges.GlowHinge2")->IsRunning())
            << "the glow waits on hinge 2";
        EXPECT_FALSE(
            Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(scene, "_root.Rotate.Hinges.Hinge2")->IsVisible());
        // The spout stands above the column the flow starts in: the level's
        // first column, not the board's middle.
        const Tesmi::sRotateCell* entry = rotate->GetStartNode().mNeighbours[R::kDown];
        ASSERT_TRUE(entry && entry->mPipe);
        EXPECT_EQ(entry, &rotate->GetGrid().Cell(0, 0));
        const MinigameFrames::Rect spout = MinigameFrames::PictureRect(*scene->FindClip("_root.Rotate.Spout"));
        const float entryX = entry->mPipe->GetTranslationAbsolute().x;
        EXPECT_TRUE(entryX >= static_cast<float>(spout.x) && entryX < static_cast<float>(spout.x + spout.width))
            << "the spout spans " << spout.x << " to " << spout.x + spout.width << ", the flow starts at " << entryX;

        SolveByClicks(g, *rotate);
        // A second check of the connected board solves nothing more.
        rotate->CheckFlow();
        EXPECT_EQ(stages, (std::vector<Stage>{{2, true}}));
        g.Seconds(3.5f);
        ASSERT_TRUE(g.Room());
        EXPECT_EQ(g.Room()->GetHallResults(), (Results{"MgRotate_A left", "MgRotate_A won"}));
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// The spout stands where the flow enters, as drawn: chapter I's first level
// starts at the board's left side, so the spout stands left of the board,
// level with the entry row; its second level starts at the top, and the
// spout stands above the entry column again.
TEST(RotatePlaythrough, TheSpoutStandsAtTheSideTheFlowEntersFrom)
{
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        EnterHall(g);
        g.PushScreen(std::make_shared<TRotateGame>(&g.App(), "properties/SceneI_Rotate.xml"));
        TRotateGame* rotate = WaitForBoard(g);
        ASSERT_TRUE(rotate);
        ASSERT_EQ(rotate->GetLevelIndex(), 0);
        const auto spoutRect = [&] {
            return MinigameFrames::PictureRect(*SceneOf(*rotate)->FindClip("_root.Rotate.Spout"));
        };
        // Half a drawn cell: the board is scaled to its fixed height.
        const auto halfCell = [&] {
            return static_cast<float>(rotate->GetCellWidth()) * TRotateGame::kBoardHeight /
                   static_cast<float>(rotate->GetCellHeight() * rotate->GetRows()) / 2;
        };
        {
            ASSERT_EQ(rotate->GetStartNode().mEndA, R::kRight) << "the flow enters from the left";
            const Tesmi::sRotateCell* entry = rotate->GetStartNode().mNeighbours[R::kRight];
            ASSERT_TRUE(entry && entry->mPipe);
            const MinigameFrames::Rect spout = spoutRect();
            const Tesmi::TesmiVector2 at = entry->mPipe->GetTranslationAbsolute();
            EXPECT_LE(static_cast<float>(spout.x + spout.width), at.x - halfCell() + 1)
                << "the spout stands left of the entry cell";
            EXPECT_GE(spout.x, 0) << "the spout is on screen";
            EXPECT_TRUE(at.y >= static_cast<float>(spout.y) && at.y < static_cast<float>(spout.y + spout.height))
                << "the spout spans " << spout.y << " to " << spout.y + spout.height << ", the entry row is at " << at.y;
        }
        SolveByClicks(g, *rotate);
        g.Seconds(3.2f);
        rotate = WaitForBoard(g);
        ASSERT_TRUE(rotate);
        ASSERT_EQ(rotate->GetLevelIndex(), 1);
        {
            ASSERT_EQ(rotate->GetStartNode().mEndA, R::kDown) << "the flow enters from the top";
            const Tesmi::sRotateCell* entry = rotate->GetStartNode().mNeighbours[R::kDown];
            ASSERT_TRUE(entry && entry->mPipe);
            const MinigameFrames::Rect spout = spoutRect();
            const float x = entry->mPipe->GetTranslationAbsolute().x;
            const float top = entry->mPipe->GetTranslationAbsolute().y - halfCell();
            EXPECT_TRUE(x >= static_cast<float>(spout.x) && x < static_cast<float>(spout.x + spout.width))
                << "the spout spans " << spout.x << " to " << spout.x + spout.width << ", the entry column is at " << x;
            EXPECT_LE(static_cast<float>(spout.y + spout.height), top + 1) << "the spout stands above the entry cell";
        }
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// Every shipped level's finish is drawn where the level ends: the level's
// tube, seen in the frame, lies outside the board against exactly one cell
// side, the one its scene's end names, clear of the hinges, which lie apart;
// and oil led to that drawn side (the oracle's way to it, clicked pipe by
// pipe) wins the level.
TEST(RotatePlaythrough, EachLevelsTubeStandsAtItsEndAndOilLedIntoItWins)
{
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        EnterHall(g);
        for (const char* path : kEveryScene) {
            SCOPED_TRACE(path);
            g.PushScreen(std::make_shared<TRotateGame>(&g.App(), path));
            TRotateGame* rotate = WaitForBoard(g);
            ASSERT_TRUE(rotate);
            const int levels = rotate->GetLevelCount();
            for (int level = 0; level < levels; ++level) {
                SCOPED_TRACE("level " + std::to_string(level));
                rotate = WaitForUnsolvedBoard(g);
                ASSERT_TRUE(rotate);
                ASSERT_EQ(rotate->GetLevelIndex(), level);
                g.Seconds(1);  // the game's fade-in
                const int w = rotate->GetWidth(), h = rotate->GetRows();
                const auto scene = SceneOf(*rotate);
                Tesmi::TesmiVector2 end;
                scene->GetVarPoint(("L" + std::to_string(level) + "_End").c_str(), end,
                                   Tesmi::TesmiVector2(1, static_cast<float>(h + 1)));
                R::EndPlace named{};
                ASSERT_TRUE(R::PlaceEnd(R::FrameCoordinate(end.x, w), R::FrameCoordinate(end.y, h), w, h, named));

                const auto tubeClip = scene->FindClip("_root.Rotate.FinalTubes.Tube" + std::to_string(level + 1));
                ASSERT_TRUE(tubeClip);
                const MinigameFrames::Rect tube = MinigameFrames::PictureRect(*tubeClip);
                ASSERT_GT(tube.width * tube.height, 0);
                const MinigameFrames::Frame frame(g);
                EXPECT_GT(frame.CountColour(tube, 0xFFFFFF, 40), tube.width * tube.height / 2)
                    << "the white tube is seen at " << tube.x << "," << tube.y;
                // The outer cell sides the tube lies against: its near edge on
                // the side's line, the side's middle within its span.
                const float half = static_cast<float>(rotate->GetCellWidth()) * TRotateGame::kBoardHeight /
                                   static_cast<float>(rotate->GetCellHeight() * h) / 2;
                const auto near = [](float a, float b) { return std::fabs(a - b) <= 2.0f; };
                const auto within = [](float v, int from, int length) {
                    return v >= static_cast<float>(from) && v < static_cast<float>(from + length);
                };
                std::vector<R::EndPlace> touched;
                for (int r = 0; r < h; ++r)
                    for (int c = 0; c < w; ++c) {
                        const Tesmi::TesmiVector2 at = rotate->GetGrid().Cell(r, c).mPipe->GetTranslationAbsolute();
                        const bool sides[4] = {
                            r == 0 && near(static_cast<float>(tube.y + tube.height), at.y - half) &&
                                within(at.x, tube.x, tube.width),
                            c == w - 1 && near(static_cast<float>(tube.x), at.x + half) && within(at.y, tube.y, tube.height),
                            r == h - 1 && near(static_cast<float>(tube.y), at.y + half) && within(at.x, tube.x, tube.width),
                            c == 0 && near(static_cast<float>(tube.x + tube.width), at.x - half) &&
                                within(at.y, tube.y, tube.height)};
                        for (int out = 0; out < 4; ++out)
                            if (sides[out])
                                touched.push_back({r, c, R::Opposite(out)});
                    }
                ASSERT_EQ(touched.size(), 1u) << "the tube at " << tube.x << "," << tube.y << " " << tube.width << "x"
                                              << tube.height;
                EXPECT_EQ(touched[0].row, named.row);
                EXPECT_EQ(touched[0].column, named.column);
                EXPECT_EQ(touched[0].direction, named.direction) << "the side the oil leaves by";

                // The hinges' discs and their words lie apart, and apart from the tube.
                std::vector<MinigameFrames::Rect> discs{tube};
                for (int m = 1; m <= 3; ++m)
                    discs.push_back(MinigameFrames::PictureRect(
                        *scene->FindClip("_root.Rotate.Hinges.Hinge" + std::to_string(m))));
                for (std::size_t a = 0; a < discs.size(); ++a)
                    for (std::size_t b = a + 1; b < discs.size(); ++b)
                        EXPECT_FALSE(discs[a].x < discs[b].x + discs[b].width && discs[b].x < discs[a].x + discs[a].width &&
                                     discs[a].y < discs[b].y + discs[b].height && discs[b].y < discs[a].y + discs[a].height)
                            << (a == 0 ? std::string("the tube") : "hinge " + std::to_string(a)) << " meets hinge " << b;

                // The oracle's way out through the drawn side, clicked.
                R::Level drawn = LiveLevel(*rotate);
                const R::EndPlace& d = touched[0];
                drawn.endX = d.direction == R::kRight ? 0 : d.direction == R::kLeft ? w + 1 : d.column + 1;
                drawn.endY = d.direction == R::kDown ? 0 : d.direction == R::kUp ? h + 1 : d.row + 1;
                SolveByClicks(g, *rotate, drawn);
                EXPECT_TRUE(rotate->IsSolvedHere()) << "oil led into the drawn tube wins";
                if (!rotate->IsSolvedHere())
                    return;
                g.Seconds(3.2f);
            }
            g.Seconds(1.5f);
        }
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// The hint marks one pipe, the first of the level's way not turned its way:
// the hint's magenta lies on that pipe's cell and hardly anywhere else.
TEST(RotatePlaythrough, TheHintMarksThePipeToTurn)
{
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        EnterHall(g);
        ASSERT_TRUE(g.OpenMinigame("MgRotate_H"));
        TRotateGame* rotate = WaitForBoard(g);
        ASSERT_TRUE(rotate);
        g.Seconds(TMenuWidget::kModeChangeTime + 0.5f);
        R::Level level = LiveLevel(*rotate);
        for (const auto& [number, at] : rotate->GetHintPositions())
            level.hints[number] = {static_cast<int>(at.x), static_cast<int>(at.y)};
        std::vector<std::pair<int, int>> ends;
        for (int r = 0; r < level.height; ++r)
            for (int c = 0; c < level.width; ++c)
                ends.emplace_back(rotate->GetGrid().Cell(r, c).mEndA, rotate->GetGrid().Cell(r, c).mEndB);
        const int k = R::HintPipeToTurn(level, ends);
        ASSERT_GE(k, 0) << "a pipe of the way is turned wrong";
        g.ClickHudButton(TMenuWidget::kButtonClips[TMenuWidget::kHintButton]);
        g.Seconds(0.6f);
        const MinigameFrames::Frame hinted(g);
        const Tesmi::TesmiVector2 at =
            rotate->GetGrid().Cell(k / level.width, k % level.width).mPipe->GetTranslationAbsolute();
        const int half = static_cast<int>(static_cast<float>(rotate->GetCellWidth()) * TRotateGame::kBoardHeight /
                                          static_cast<float>(rotate->GetCellHeight() * level.height) / 2);
        constexpr std::uint32_t kHintMagenta = 0xFF40FF;
        const int onPipe = hinted.CountColour({static_cast<int>(at.x) - half, static_cast<int>(at.y) - half,
                                               2 * half, 2 * half},
                                              kHintMagenta, 60);
        const int everywhere = hinted.CountColour({0, 0, 1024, 768}, kHintMagenta, 60);
        EXPECT_GT(onPipe, 300) << "the mark on the pipe at " << at.x << "," << at.y;
        EXPECT_GE(onPipe * 10, everywhere * 9) << "of " << everywhere << " magenta pixels, " << onPipe << " on the pipe";
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
}

// The game's title line lies clear of the spout and of the board in every
// level of every rotation scene: the spout moves to the entry cell, which may
// be any column of the top row or any row of the left side.
TEST(RotatePlaythrough, TheTitleStaysClearOfTheSpoutAndTheBoard)
{
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        EnterHall(g);
        const auto overlap = [](const MinigameFrames::Rect& a, const MinigameFrames::Rect& b) {
            return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
        };
        for (const char* path : kEveryScene) {
            SCOPED_TRACE(path);
            // Each scene's game goes over the one before.
            g.PushScreen(std::make_shared<TRotateGame>(&g.App(), path));
            for (int level = 0; level < 2; ++level) {
                TRotateGame* rotate = WaitForBoard(g);
                ASSERT_TRUE(rotate);
                if (rotate->GetLevelIndex() != level)
                    break;
                const auto scene = SceneOf(*rotate);
                const auto title = Tesmi::FindSceneObject<Tesmi::TRenderableString>(scene.get(), "_root.Title");
                const auto titleClip = scene->FindClip("_root.Title");
                ASSERT_TRUE(title && titleClip && title->GetFont());
                // The line is centred on its clip; a line's height above and
                // below it covers the font's ascent and descent either way.
                const Tesmi::TesmiVector2 at = titleClip->GetTranslationAbsolute();
                const int width = static_cast<int>(title->GetFont()->StringWidth(title->GetText()));
                const int height = static_cast<int>(title->GetFont()->GetHeight());
                const MinigameFrames::Rect line{static_cast<int>(at.x) - width / 2, static_cast<int>(at.y) - height,
                                                width, 3 * height};
                const MinigameFrames::Rect spout =
                    MinigameFrames::PictureRect(*scene->FindClip("_root.Rotate.Spout"));
                EXPECT_FALSE(overlap(line, spout)) << "level " << level << ": the spout at " << spout.x << ", "
                                                   << spout.y << ", the title from " << line.x << " to "
                                                   << line.x + line.width;
                const Tesmi::TesmiVector2 centre = scene->FindClip("_root.Rotate")->GetTranslationAbsolute();
                const float boardWidth = static_cast<float>(rotate->GetCellWidth() * rotate->GetWidth()) *
                                         TRotateGame::kBoardHeight /
                                         static_cast<float>(rotate->GetCellHeight() * rotate->GetRows());
                const MinigameFrames::Rect board{static_cast<int>(centre.x - boardWidth / 2),
                                                 static_cast<int>(centre.y - TRotateGame::kBoardHeight / 2),
                                                 static_cast<int>(boardWidth),
                                                 static_cast<int>(TRotateGame::kBoardHeight)};
                EXPECT_FALSE(overlap(line, board)) << "level " << level;
                if (level == 0) {
                    SolveByClicks(g, *rotate);
                    g.Seconds(3.2f);
                }
            }
        }
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// The reset wheel lies clear of the HUD: of the "Hint ready" plate, the
// compass and its gears, the buttons and the bar, in every scene of the game.
TEST(RotatePlaythrough, TheResetWheelStaysClearOfTheHud)
{
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        EnterHall(g);
        for (const char* path : kEveryScene) {
            SCOPED_TRACE(path);
            g.PushScreen(std::make_shared<TRotateGame>(&g.App(), path));
            TRotateGame* rotate = WaitForBoard(g);
            ASSERT_TRUE(rotate && g.Hud());
            const auto wheel = SceneOf(*rotate)->FindClip("_root.ResetArea.Wheel");
            ASSERT_TRUE(wheel);
            const MinigameFrames::Rect rect = MinigameFrames::PictureRect(*wheel);
            const TestSupport::ScreenBox box{"the reset wheel", static_cast<float>(rect.x), static_cast<float>(rect.y),
                                             static_cast<float>(rect.x + rect.width),
                                             static_cast<float>(rect.y + rect.height)};
            for (const TestSupport::ScreenBox& hud : TestSupport::HudBoxes(*g.Hud()))
                EXPECT_FALSE(box.Meets(hud)) << box.Text() << " meets " << hud.Text();
        }
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// The end button after the countdown skips: (count + 1, true), no oil, and
// the game leaves with the win callback.
TEST(RotatePlaythrough, TheEndButtonSkipsWithoutEffects)
{
    GameHarness game;
    std::vector<Stage> stages;
    const int code = game.Run([&](GameHarness& g) {
        EnterHall(g);
        ASSERT_TRUE(g.OpenMinigame("MgRotate_H"));
        TRotateGame* rotate = WaitForBoard(g);
        ASSERT_TRUE(rotate);
        rotate->SetStageSolvedCallback([&](int count, bool all) { stages.emplace_back(count, all); });
        TMenuWidget* hud = g.Hud();
        ASSERT_TRUE(hud);
        g.Wait(58);
        for (int i = 0; i < 40 && !hud->IsEndButtonShown(); ++i) g.Seconds(0.25f);
        ASSERT_TRUE(hud->IsEndButtonShown());
        g.Seconds(0.5f);
        const long oil = g.SoundCount("SND_ROT_OIL");
        g.ClickHudButton(TMenuWidget::kButtonClips[TMenuWidget::kMinigameEndButton]);
        g.Seconds(1);
        EXPECT_EQ(stages, (std::vector<Stage>{{4, true}}));
        EXPECT_EQ(g.SoundCount("SND_ROT_OIL"), oil) << "no oil on a skip";
        ASSERT_TRUE(g.Room());
        EXPECT_EQ(g.Room()->GetHallResults(), (Results{"MgRotate_H left", "MgRotate_H won"}));
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// The profile's trophy for the rotation game finished.
bool TubeTrophyWon(GameHarness& g)
{
    const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile();
    for (const auto& trophy : profile ? profile->mTrophies : decltype(profile->mTrophies){})
        if (const auto* base = dynamic_cast<const Tesmi::TrophyBase*>(trophy.get());
            base && base->GetNameKey() == "TROPHIES_TUBE")
            return base->IsFinished();
    ADD_FAILURE() << "no rotation trophy in the profile";
    return false;
}

bool Shown(const boost::shared_ptr<Tesmi::Scene>& scene, const std::string& path)
{
    const auto image = Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(scene, path);
    return image && image->IsVisible();
}

// The live board: the reset's lock, turns and their checks, a board set to
// the oracle's turns solved once, the stage effects' timeline and the clicks
// after the solve.
TEST(RotatePlaythrough, TurnsChecksAndTheStageEffectsOnTheLiveBoard)
{
    GameHarness game;
    std::vector<Stage> stages;
    const int code = game.Run([&](GameHarness& g) {
        EnterHall(g);
        ASSERT_TRUE(g.OpenMinigame("MgRotate_H"));
        TRotateGame* rotate = WaitForBoard(g);
        ASSERT_TRUE(rotate);
        rotate->SetStageSolvedCallback([&](int count, bool all) { stages.emplace_back(count, all); });
        EXPECT_FALSE(rotate->IsTutorialOn());
        EXPECT_TRUE(rotate->IsResetLocked());
        g.Seconds(TRotateGame::kUnlockResetTime + 0.1f);
        EXPECT_FALSE(rotate->IsResetLocked()) << "the reset unlocks 4 s after the set-up";

        // A second click while a pipe turns is ignored; another pipe turns beside it.
        Tesmi::sRotateCell& first = rotate->GetGrid().Cell(0, 0);
        Tesmi::sRotateCell& second = rotate->GetGrid().Cell(0, 1);
        const int firstEnd = first.mEndA;
        const int secondEnd = second.mEndA;
        g.ClickButton(TRotateGame::kFirstPipeId);
        EXPECT_TRUE(first.mRotating);
        g.ClickButton(TRotateGame::kFirstPipeId);
        g.ClickButton(TRotateGame::kFirstPipeId + 1);
        g.Seconds(0.3f);
        EXPECT_EQ(first.mEndA, (firstEnd + 1) % 4);
        EXPECT_EQ(second.mEndA, (secondEnd + 1) % 4);
        EXPECT_FALSE(first.mRotating);
        ASSERT_FALSE(rotate->IsSolvedHere());

        // The hint has a particle for every number of the level's way.
        EXPECT_TRUE(rotate->ShowHint());
        EXPECT_FALSE(rotate->GetHintPositions().empty());

        // The oracle's turns set on the board: two checks solve once.
        const R::Level level = LiveLevel(*rotate);
        std::vector<int> turns;
        ASSERT_TRUE(R::SolveAlongFlow(level, turns));
        for (int k = 0; k < level.width * level.height; ++k) {
            Tesmi::sRotateCell& cell = rotate->GetGrid().Cell(k / level.width, k % level.width);
            R::KindEnds(level.kinds[static_cast<std::size_t>(k)], turns[static_cast<std::size_t>(k)], cell.mEndA,
                        cell.mEndB);
        }
        const auto scene = SceneOf(*rotate);
        EXPECT_TRUE(rotate->CheckFlow());
        EXPECT_TRUE(rotate->CheckFlow());
        EXPECT_EQ(stages, (std::vector<Stage>{{1, false}}));
        EXPECT_EQ(rotate->GetLevelIndex(), 1);
        EXPECT_TRUE(rotate->IsInputLocked());
        EXPECT_TRUE(rotate->IsResetLocked());
        EXPECT_FALSE(Shown(scene, "_root.Rotate.Spout"));
        EXPECT_TRUE(Shown(scene, "_root.Rotate.OilAnim"));
        // Clicks after the solve are ignored.
        const int solvedEnd = first.mEndA;
        g.ClickButton(TRotateGame::kFirstPipeId);
        g.Seconds(0.3f);
        EXPECT_EQ(first.mEndA, solvedEnd);
        g.Seconds(0.15f);  // 0.45 s
        EXPECT_TRUE(Shown(scene, "_root.Rotate.Spout"));
        EXPECT_FALSE(Shown(scene, "_root.Rotate.OilAnim"));
        EXPECT_TRUE(Shown(scene, "_root.Rotate.Oil"));
        EXPECT_FALSE(Shown(scene, "_root.Rotate.Out.OilAnim"));
        g.Seconds(0.35f);  // 0.8 s
        EXPECT_TRUE(Shown(scene, "_root.Rotate.Out.OilAnim"));
        EXPECT_FALSE(Shown(scene, "_root.Rotate.Out.Oil"));
        g.Seconds(0.4f);  // 1.2 s
        EXPECT_FALSE(Shown(scene, "_root.Rotate.Out.OilAnim"));
        EXPECT_TRUE(Shown(scene, "_root.Rotate.Out.Oil"));
        EXPECT_FALSE(Shown(scene, "_root.Rotate.Hinges.Hinge1"));
        g.Seconds(0.35f);  // 1.55 s
        EXPECT_TRUE(Shown(scene, "_root.Rotate.Hinges.Hinge1"));
        EXPECT_TRUE(Tesmi::FindSceneObject<Tesmi::TFaderInf>(scene, "_root.Rotate.Hinges.GlowHinge2")->IsRunning());
        g.Seconds(1.7f);  // 3.25 s: the next level
        rotate = WaitForBoard(g);
        ASSERT_TRUE(rotate);
        EXPECT_EQ(rotate->GetLevelIndex(), 1);
        EXPECT_FALSE(rotate->IsSolvedHere());
        EXPECT_FALSE(rotate->IsInputLocked());
        EXPECT_TRUE(g.SoundStarted("SND_ROT_RESET"));

        // The second level by its oracle's clicks. No scramble of the LCG's
        // draws leaves its board connected; the third level's can.
        ASSERT_GT(SolveByClicks(g, *rotate), 0);
        g.Seconds(3.25f);
        rotate = WaitForBoard(g);
        ASSERT_TRUE(rotate);
        ASSERT_EQ(rotate->GetLevelIndex(), 2);

        // A scramble that leaves the board connected solves the level at once.
        const R::Level next = LiveLevel(*rotate);
        unsigned seed = 0;
        for (unsigned s = 1; s < 200000 && seed == 0; ++s) {
            Platform::CrtSrand(s);
            std::vector<int> scramble;
            for (int k = 0; k < next.width * next.height; ++k)
                scramble.push_back(Platform::CrtRand() % 4);
            if (R::FollowFlow(next, scramble))
                seed = s;
        }
        ASSERT_NE(seed, 0u);
        rotate->StartScreen();
        Platform::CrtSrand(seed);
        g.Seconds(0.2f);
        rotate = WaitForBoard(g);
        ASSERT_TRUE(rotate);
        EXPECT_TRUE(rotate->IsSolvedHere());
        EXPECT_EQ(stages, (std::vector<Stage>{{1, false}, {2, false}, {3, true}}));
        EXPECT_TRUE(rotate->IsInputLocked()) << "solved with its effects";
        EXPECT_FALSE(TubeTrophyWon(g)) << "the game reports its end as it leaves";
        // Closed during the last level's effects, before the leave: the win still counts.
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
    game.Run([&](GameHarness& g) {
        EXPECT_TRUE(TubeTrophyWon(g)) << "the game won before the close earns its trophy";
        g.CloseWindow();
    });
}

}  // namespace

namespace {

// Oiled, a hinge shows alone: its rust fades away once and stays gone,
// rather than cycling back over the hinge and its label. Until then the rust
// covers the hinge steadily.
TEST(RotatePlaythrough, AnOiledHingeShowsWithoutItsRust)
{
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        EnterHall(g);
        ASSERT_TRUE(g.OpenMinigame("MgRotate_H"));
        TRotateGame* rotate = WaitForBoard(g);
        ASSERT_TRUE(rotate);
        const auto scene = SceneOf(*rotate);
        const auto rust = [&](int m) {
            return Tesmi::FindSceneObject<Tesmi::TFaderInf>(scene, "_root.Rotate.Hinges.RustHinge" + std::to_string(m));
        };
        ASSERT_TRUE(rust(1) && rust(3));
        g.Seconds(2);
        EXPECT_TRUE(rust(1)->IsDrawn());
        EXPECT_FLOAT_EQ(rust(1)->GetFade(), 1.0f) << "the rust holds over a hinge to oil";

        const R::Level level = LiveLevel(*rotate);
        std::vector<int> turns;
        ASSERT_TRUE(R::SolveAlongFlow(level, turns));
        for (int k = 0; k < level.width * level.height; ++k) {
            Tesmi::sRotateCell& cell = rotate->GetGrid().Cell(k / level.width, k % level.width);
            R::KindEnds(level.kinds[static_cast<std::size_t>(k)], turns[static_cast<std::size_t>(k)], cell.mEndA,
                        cell.mEndB);
        }
        ASSERT_TRUE(rotate->CheckFlow());
        // Oiled at 1.5 s, the rust has faded by 2.1 s; the next level comes at 3 s.
        g.Seconds(2.3f);
        EXPECT_TRUE(Shown(scene, "_root.Rotate.Hinges.Hinge1"));
        EXPECT_FALSE(rust(1)->IsRunning()) << "the rust fades once";
        EXPECT_FLOAT_EQ(rust(1)->GetFade(), 0.0f) << "no rust over the oiled hinge";
        g.Seconds(0.5f);
        EXPECT_FLOAT_EQ(rust(1)->GetFade(), 0.0f) << "the rust came back";
        EXPECT_FLOAT_EQ(rust(3)->GetFade(), 1.0f);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
