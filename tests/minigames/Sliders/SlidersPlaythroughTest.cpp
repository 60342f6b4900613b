// The sliding-block minigame played through the real program from the
// demo room's minigame hall: the tutorial, three stages solved by pressing
// the arrows of the oracle's moves, the stage kept over a restart, and the
// skip by the HUD's end button.
#include "minigames/Sliders/SlidersMinigame.h"
#include "profile/PlayerProfile.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "core/System.h"
#include "graphics/widgets/Hint.h"
#include "resources/ResourceManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using TestSupport::GameHarness;
using Tesmi::SlidersMinigame;
using Tesmi::TMenuWidget;
using Results = std::vector<std::string>;

const char* const kExitClip = TMenuWidget::kButtonClips[TMenuWidget::kMinigameExitButton];
const char* const kEndClip = TMenuWidget::kButtonClips[TMenuWidget::kMinigameEndButton];

SlidersMinigame* Sliders(GameHarness& g)
{
    return dynamic_cast<SlidersMinigame*>(g.TopScreen());
}

std::string Shown(const std::shared_ptr<Tesmi::Hint>& hint)
{
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

// Waits until the stage's board is there, idle, and its reset can be pressed.
void WaitForStage(GameHarness& g)
{
    for (int i = 0; i < 100; ++i) {
        SlidersMinigame* screen = Sliders(g);
        if (screen && screen->GetBoard() && !screen->GetBoard()->IsBusy() && screen->GetResetButton() &&
            screen->GetResetButton()->mActive)
            return;
        g.Seconds(0.1f);
    }
    ADD_FAILURE() << "the stage did not become playable";
}

// The launch box, the pointed arrow, then the three texts closed by clicks.
void PlayTutorial(GameHarness& g)
{
    SlidersMinigame* screen = Sliders(g);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Shown(screen->GetMessageHint()), "SLIDERS_TUT_LAUNCH");
    g.ClickAt(512, 300);
    g.Seconds(0.5f);
    EXPECT_EQ(Shown(screen->GetDescriptionHint()), "SLIDERS_TUT_MOVE_BLOCK");
    // The pointer is on the first block that can slide by -1, or by +1.
    const auto& blocks = screen->GetBoard()->GetBlocks();
    const Tesmi::Sliders::Board& rules = screen->GetBoard()->GetRules();
    int id = -1;
    for (const int direction : {-1, 1}) {
        for (std::size_t i = 0; i < blocks.size() && id < 0; ++i) {
            const Tesmi::Sliders::BlockSpec& b = rules.blocks[i];
            const auto cellAt = [&](int r, int c) {
                return rules.grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            };
            if (Tesmi::Sliders::ScanSlide(cellAt, b.row, b.column, b.horizontal, b.length, direction).count > 0)
                id = (direction < 0 ? 200 : 400) + static_cast<int>(i);
        }
        if (id >= 0)
            break;
    }
    ASSERT_GE(id, 0);
    g.ClickButton(id);
    g.Seconds(1);
    for (const char* text : {"SLIDERS_TUT_CANTSTOP", "SLIDERS_TUT_CUBBY", "SLIDERS_TUT_RESET"}) {
        EXPECT_EQ(Shown(screen->GetDescriptionHint()), text);
        g.ClickAt(512, 300);
        g.Seconds(0.5f);
    }
    EXPECT_TRUE(g.Profile()->HasCompletedGame(SlidersMinigame::kTutorialName));
}

// Solves the stage from where its blocks are now by pressing, by id, the
// arrows of the oracle's shortest way; the last press takes the key out.
void SolveStage(GameHarness& g)
{
    WaitForStage(g);
    SlidersMinigame* screen = Sliders(g);
    ASSERT_TRUE(screen && screen->GetBoard());
    const SlidersMinigame::SlidersGame& board = *screen->GetBoard();
    Tesmi::Sliders::Level level;
    level.dimension = board.GetDimension();
    level.exitColumn = board.GetExitColumn();
    level.blocks = board.GetRules().blocks;
    const Tesmi::Sliders::OracleResult oracle = Tesmi::Sliders::SolveByOracle(level, 200000);
    ASSERT_TRUE(oracle.solvable) << Tesmi::Sliders::WriteLevelXml(level);
    ASSERT_FALSE(oracle.shortest.empty());
    for (const Tesmi::SlidersMove& move : oracle.shortest) {
        g.ClickButton((move.positive ? 400 : 200) + move.block);
        for (int i = 0; i < 40 && screen->GetBoard()->IsBusy(); ++i)
            g.Seconds(0.05f);
        g.Frames(2);
    }
}

// The harness names the sounds of the shell's groups; those of the
// minigame's own group it records by their slot.
bool SlidersSoundStarted(GameHarness& g, const std::string& id)
{
    const auto resources = Tesmi::System::GetResourceManager();
    const auto* res = resources ? resources->GetRes(Tesmi::ResourceManager::kSound, id) : nullptr;
    if (res == nullptr)
        return false;
    const std::string slot = "#" + std::to_string(static_cast<const Tesmi::ResourceManager::SoundRes*>(res)->mSoundId);
    return g.SoundStarted(slot) || g.SoundStarted(id);
}

int Stored(GameHarness& g, const char* set)
{
    return g.Profile()->GetInt(std::string("SlidersMinigame") + set + "_LAST_STAGE", -1);
}

TEST(SlidersPlaythrough, TheTutorialAndThreeStagesSolvedByTheOraclesMovesWinTheSet)
{
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        Tesmi::DemoRoomScreen* room = g.Room();
        ASSERT_TRUE(g.OpenMinigame("MgSliders_First"));
        SlidersMinigame* screen = Sliders(g);
        ASSERT_NE(screen, nullptr);
        g.Seconds(1);
        EXPECT_EQ(screen->GetStage(), 1);
        EXPECT_EQ(screen->GetLevelPath(),
                  "properties\\MinigameInstances\\SlidersMinigameLevels\\SlidersMinigameLevel_First_1.xml");
        PlayTutorial(g);
        for (int stage = 1; stage <= 3; ++stage) {
            ASSERT_EQ(screen->GetStage(), stage);
            SolveStage(g);
            EXPECT_TRUE(SlidersSoundStarted(g, "SOUND_SLIDERS_KEYBLOCK_TO_CUBBY"));
            if (stage < 3)
                g.Seconds(screen->GetCounterFadingTime() + 1.5f);
        }
        EXPECT_TRUE(screen->IsCompleted());
        g.Seconds(screen->GetCounterFadingTime() + 2);
        ASSERT_EQ(g.Room(), room);
        EXPECT_EQ(room->GetHallResults(), (Results{"MgSliders_First won"}));
        EXPECT_EQ(Stored(g, "First"), 3);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(SlidersPlaythrough, LeftAtStageTwoByTheExitButtonTheSetContinuesThereAfterARestart)
{
    GameHarness game;
    int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        ASSERT_TRUE(g.OpenMinigame("MgSliders_Zero"));
        g.Seconds(1);
        PlayTutorial(g);
        SolveStage(g);
        SlidersMinigame* screen = Sliders(g);
        ASSERT_NE(screen, nullptr);
        g.Seconds(screen->GetCounterFadingTime() + 1.5f);
        EXPECT_EQ(screen->GetStage(), 2);
        g.Seconds(TMenuWidget::kModeChangeTime);
        g.ClickHudButton(kExitClip);
        g.Seconds(1.5f);
        ASSERT_NE(g.Room(), nullptr) << "the exit button leaves the set";
        EXPECT_TRUE(g.Room()->GetHallResults().empty()) << "no win";
        EXPECT_EQ(Stored(g, "Zero"), 2);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(1.5f);
        ASSERT_TRUE(g.OpenMinigame("MgSliders_Zero"));
        g.Seconds(1);
        SlidersMinigame* screen = Sliders(g);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->GetStage(), 2);
        EXPECT_EQ(screen->GetLevelPath(),
                  "properties\\MinigameInstances\\SlidersMinigameLevels\\SlidersMinigameLevel_Zero_2.xml");
        EXPECT_EQ(Shown(screen->GetMessageHint()), "") << "the tutorial was seen";
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(SlidersPlaythrough, TheEndButtonSkipsTheSetWithTheWinCallback)
{
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        Tesmi::DemoRoomScreen* room = g.Room();
        ASSERT_TRUE(g.OpenMinigame("MgSliders_Zero"));
        g.Seconds(1);
        PlayTutorial(g);
        g.Wait(58);
        for (int i = 0; i < 40 && g.Hud() && !g.Hud()->IsEndButtonShown(); ++i)
            g.Seconds(0.25f);
        ASSERT_TRUE(g.Hud() && g.Hud()->IsEndButtonShown()) << "the skip offer after the countdown";
        g.Seconds(0.5f);
        g.ClickHudButton(kEndClip);
        g.Seconds(1.5f);
        ASSERT_EQ(g.Room(), room);
        EXPECT_EQ(room->GetHallResults(), (Results{"MgSliders_Zero won"}));
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// A scene value that is no number stops the set-up before the exit button
// shows: the failure is logged and the screen leaves, back to the hall.
TEST(SlidersPlaythrough, ABadSceneValueLeavesTheScreenInsteadOfStrandingThePlayer)
{
    TestSupport::TempDir content;
    std::filesystem::copy(TestSupport::DemoDataFolder(), content.Path(), std::filesystem::copy_options::recursive);
    const std::string scene = content.File("properties/SceneSlidersMinigame.xml");
    std::string text = TestSupport::ReadFile(scene);
    const std::string speed = "name=\"SlidingSpeed\" value=\"8\"";
    const std::size_t at = text.find(speed);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, speed.size(), "name=\"SlidingSpeed\" value=\"fast\"");
    TestSupport::WriteFile(scene, text);

    GameHarness game;
    const int code = game.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
            g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
            ASSERT_TRUE(g.OpenMinigame("MgSliders_Zero"));
            g.Seconds(2);
            ASSERT_NE(g.Room(), nullptr) << "the screen left";
            EXPECT_TRUE(g.Room()->GetHallResults().empty());
            EXPECT_NE(TestSupport::ReadFile(g.UserFolder() + "log.txt").find("SlidersMinigame: a board value"),
                      std::string::npos);
            g.CloseWindow();
        },
        content.Path());
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
