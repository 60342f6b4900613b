// The sliding-block minigame played through the real program from the
// demo room's minigame hall: the tutorial, three stages solved by pressing
// the arrows of the oracle's moves, the stage kept over a restart, and the
// skip by the HUD's end button.
#include "minigames/Sliders/SlidersPlayer.h"
#include "profile/PlayerProfile.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "graphics/widgets/ButtonEx.h"
#include "core/System.h"
#include "graphics/widgets/Hint.h"
#include "resources/ResourceManager.h"
#include "support/GameHarness.h"
#include "minigames/MinigameFrames.h"
#include "scenegraph/Clip.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace SlidersTest;
using TestSupport::GameHarness;
using Tesmi::SlidersMinigame;
using Tesmi::TMenuWidget;
using Results = std::vector<std::string>;

// Runs the whole game in a harness and plays the minigame from the demo room's hall, with clicks
// at drawn places and waits of game time. The work of a test stands in a function handed to Run:
// open the room, let its welcome pass, open a set, play or wait, compare the screen, the profile
// and the hall's results, then CloseWindow. On a new profile PlayTutorial goes before SolveStage,
// because the tutorial's texts are closed by clicks first. A failed ASSERT returns only from the
// function it stands in, so the checks after Run are still made.
const char* const kExitClip = TMenuWidget::kButtonClips[TMenuWidget::kMinigameExitButton];
const char* const kEndClip = TMenuWidget::kButtonClips[TMenuWidget::kMinigameEndButton];

// The harness names the sounds of the shell's groups; those of the
// minigame's own group it records by their slot.
bool SlidersSoundStarted(GameHarness& g, const std::string& id)
{
    // Turns the sound's id into the slot form the harness recorded: an mSoundId of 12 is looked up
    // as "#12".
    const auto resources = Tesmi::System::GetResourceManager();
    const auto* res = resources ? resources->GetRes(Tesmi::ResourceManager::kSound, id) : nullptr;
    // An id the resources don't know counts as not started, so a wrong name fails the caller's
    // check instead of reading through null.
    if (res == nullptr)
        return false;
    // The cast to SoundRes rests on the lookup above having asked for kSound; another resource
    // kind here would need another type.
    const std::string slot = "#" + std::to_string(static_cast<const Tesmi::ResourceManager::SoundRes*>(res)->mSoundId);
    return g.SoundStarted(slot) || g.SoundStarted(id);
}

// Reads the stage saved for one set. The set's name is the middle of the key, so "First" reads
// "SlidersMinigameFirst_LAST_STAGE". With nothing saved the answer is -1, which can't be mistaken
// for a stage, as these count from 1.
int Stored(GameHarness& g, const char* set)
{
    return g.Profile()->GetInt(std::string("SlidersMinigame") + set + "_LAST_STAGE", -1);
}

// One screen object carries all three stages, so the pointer taken at the start is used until the
// set is won and the room is back on top.
TEST(SlidersPlaythrough, TheTutorialAndThreeStagesSolvedByTheOraclesMovesWinTheSet)
{
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        // Kept to check at the end that the player returns to this same room object and not to a
        // newly made one.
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
            // SolveStage can only report its own failures and return, so this check stops the loop
            // when the stage before did not lead on to the next.
            ASSERT_EQ(screen->GetStage(), stage);
            SolveStage(g);
            EXPECT_TRUE(SlidersSoundStarted(g, "SOUND_SLIDERS_KEYBLOCK_TO_CUBBY"));
            // The next stage comes after the counter has faded. After the third there is no wait
            // here, because IsCompleted has to be read while the minigame's screen is still there.
            if (stage < 3)
                g.Seconds(screen->GetCounterFadingTime() + 1.5f);
        }
        EXPECT_TRUE(screen->IsCompleted());
        // The fading time is read from the screen before the wait begins; during the wait the
        // screen gives way to the room, and the pointer is not used again.
        g.Seconds(screen->GetCounterFadingTime() + 2);
        ASSERT_EQ(g.Room(), room);
        EXPECT_EQ(room->GetHallResults(), (Results{"MgSliders_First won"}));
        EXPECT_EQ(Stored(g, "First"), 3);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// What the board shows a player at the first stage: the tutorial's pointer
// on the arrow it asks for, an arrow at each block
// end that can slide, with the pointer away; a hint's arrows within a
// second, gone when the next stage comes; no gear of the closed menu.
TEST(SlidersPlaythrough, TheBoardShowsItsArrowsAndTheHintAndTheNextStageStartsClean)
{
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        ASSERT_TRUE(g.OpenMinigame("MgSliders_First"));
        g.Seconds(1);
        // The tutorial's pointer frames the arrow to press, its tip on it.
        PlayTutorial(g, [&](std::size_t block, int way) {
            // This runs between the tutorial's text and the press of the arrow, the one time when
            // the pointer is on an arrow. The second of waiting comes before the frame is read.
            g.Seconds(1);
            const Tesmi::TesmiVector2 end = DrawnEnd(*Sliders(g)->GetBoard(), block, way);
            const MinigameFrames::Frame pointed(g);
            const int x = static_cast<int>(end.x), y = static_cast<int>(end.y);
            EXPECT_TRUE(MinigameFrames::PointerFrameAround(pointed, x, y)) << "the frame around the arrow at " << x
                                                                           << "," << y;
            // The box is centred on the arrow: with the arrow at x 300 it starts at 270 and is 60
            // wide.
            EXPECT_GT(pointed.CountColour({x - 30, y - 30, 60, 60}, 0xFFD040, 40), 20) << "the pointer's tip";
        });
        WaitForStage(g);
        SlidersMinigame* screen = Sliders(g);
        ASSERT_TRUE(screen && screen->GetBoard());
        g.MoveMouse(1000, 20);
        g.Seconds(0.2f);
        // This frame serves twice, for counting the arrows and later as the picture the hint is
        // compared with, so it has to be taken before the hint button is pressed.
        const MinigameFrames::Frame board(g);
        // The board of stage 1. It is read only up to SolveStage below; after that the checks go
        // through the screen again, as the next stage has its own blocks.
        const SlidersMinigame::SlidersGame& game1 = *screen->GetBoard();
        int shown = 0;
        for (std::size_t i = 0; i < game1.GetBlocks().size(); ++i)
            for (const int direction : {-1, 1}) {
                // The two limits leave a gap on purpose wide enough to catch a half-drawn arrow: a
                // count of 25 fails whether or not the block can slide.
                const int pixels = ArrowPixels(board, game1, i, direction);
                if (CanSlide(game1, i, direction)) {
                    EXPECT_GT(pixels, 40) << "block " << i << " can slide by " << direction;
                    ++shown;
                } else {
                    EXPECT_LT(pixels, 10) << "block " << i << " cannot slide by " << direction;
                }
            }
        // Without this the loop would also pass on a board where no block can slide and no arrow
        // is drawn.
        EXPECT_GT(shown, 0);
        EXPECT_FALSE(MinigameFrames::GearSquareShown(board)) << "no gear over the board";

        // The hint: its arrows walk over the board within a second.
        g.ClickHudButton(TMenuWidget::kButtonClips[TMenuWidget::kHintButton]);
        g.Seconds(0.8f);
        const MinigameFrames::Frame hinted(g);
        // Has to stop the test when the hint is empty, since front() on the next line needs at
        // least one move.
        ASSERT_FALSE(game1.GetShownHint().empty());
        const Tesmi::SlidersMove first = game1.GetShownHint().front();
        const Tesmi::TesmiVector2 end =
            DrawnEnd(game1, static_cast<std::size_t>(first.block), first.positive ? 1 : -1);
        // Compares a box of 300 by 300 around the end of the first hinted block with the frame
        // taken before the hint.
        EXPECT_GT(hinted.CountChanged(board, {static_cast<int>(end.x) - 150, static_cast<int>(end.y) - 150, 300, 300}),
                  200)
            << "the hint marks the board";
        // The arrow clips are numbered from 1 and filled in order: a hint of two moves shows Hint1
        // and Hint2 and leaves the higher numbers hidden.
        for (int n = 1; n <= SlidersMinigame::SlidersGame::kHintArrows; ++n)
            EXPECT_EQ(screen->GetScene()->FindClip("_root.root3.Hint" + std::to_string(n))->IsVisible(),
                      n <= static_cast<int>(game1.GetShownHint().size()))
                << n;

        SolveStage(g);
        g.Seconds(screen->GetCounterFadingTime() + 1.5f);
        // The arrows are checked only once stage 2 is idle and playable; earlier, clips of the
        // stage just solved could still be on view.
        WaitForStage(g);
        ASSERT_EQ(screen->GetStage(), 2);
        for (int n = 1; n <= SlidersMinigame::SlidersGame::kHintArrows; ++n)
            EXPECT_FALSE(screen->GetScene()->FindClip("_root.root3.Hint" + std::to_string(n))->IsVisible())
                << "no hint arrow of the last stage";
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// Runs the same harness twice. The first run solves one stage and leaves; the second finds what
// the profile kept: stage 2 and the finished tutorial.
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
        // Gives the HUD the time of its mode change before its buttons are measured and pressed.
        g.Seconds(TMenuWidget::kModeChangeTime);
        {
            // The exit button says what it does and covers no other button.
            ASSERT_TRUE(g.Hud());
            const auto exit = g.Hud()->FindButton(kExitClip);
            const auto trophy = g.Hud()->FindButton(TMenuWidget::kButtonClips[TMenuWidget::kTrophyButton]);
            ASSERT_TRUE(exit && trophy);
            // Two rectangles are apart when one ends before the other begins, across or down; one
            // of the four is enough. Touching edges pass: an exit at x 10 with width 50 beside a
            // trophy at x 60.
            EXPECT_TRUE(exit->mX + exit->mWidth <= trophy->mX || trophy->mX + trophy->mWidth <= exit->mX ||
                        exit->mY + exit->mHeight <= trophy->mY || trophy->mY + trophy->mHeight <= exit->mY)
                << "the exit at " << exit->mX << " over the trophy button at " << trophy->mX;
            const auto label = g.Hud()->GetScene()->FindClip("_root.ExMin.LeaveText");
            EXPECT_TRUE(label && label->IsVisible());
        }
        g.ClickHudButton(kExitClip);
        g.Seconds(1.5f);
        ASSERT_NE(g.Room(), nullptr) << "the exit button leaves the set";
        EXPECT_TRUE(g.Room()->GetHallResults().empty()) << "no win";
        // The stage saved is the one being played when the player left, not the last one solved,
        // which was 1.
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
        // Shown gives an empty text for a hint that is missing or not showing, so this passes only
        // if no launch box is up.
        EXPECT_EQ(Shown(screen->GetMessageHint()), "") << "the tutorial was seen";
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// No stage is solved here: the end button alone has to bring the same "won" result that solving
// the whole set does.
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
        // Asks every quarter second for up to 10 seconds more, so the test does not hang on the
        // exact moment of the offer. A vanished HUD also ends the loop, and the ASSERT below
        // reports both cases.
        for (int i = 0; i < 40 && g.Hud() && !g.Hud()->IsEndButtonShown(); ++i)
            g.Seconds(0.25f);
        ASSERT_TRUE(g.Hud() && g.Hud()->IsEndButtonShown()) << "the skip offer after the countdown";
        EXPECT_EQ(MinigameFrames::EndButtonWords(g), "Finish") << "the word this game asks for, alone";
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
    // The data is changed in a copy, so the folder other tests read stays as it was. Declared
    // before the harness, the copy is destroyed after it and outlasts the run.
    TestSupport::TempDir content;
    std::filesystem::copy(TestSupport::DemoDataFolder(), content.Path(), std::filesystem::copy_options::recursive);
    const std::string scene = content.File("properties/SceneSlidersMinigame.xml");
    std::string text = TestSupport::ReadFile(scene);
    const std::string speed = "name=\"SlidingSpeed\" value=\"8\"";
    const std::size_t at = text.find(speed);
    // The attribute must stand in the file exactly as written; otherwise there would be nothing to
    // spoil, and replace would throw on npos.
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
            // Leaving alone could have other causes; the log line ties it to the board value that
            // could not be read.
            EXPECT_NE(TestSupport::ReadFile(g.UserFolder() + "log.txt").find("SlidersMinigame: a board value"),
                      std::string::npos);
            g.CloseWindow();
        },
        content.Path());
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
