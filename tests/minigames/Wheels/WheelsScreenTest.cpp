// The wheels minigame played through the real program: opened from the demo
// room's minigame hall (or pushed over the room with the test's own
// callbacks), its wheels clicked at their clips, every stage solved by the
// oracle's clicks.
#include "minigames/Wheels/TMinigameWheels2D.h"
#include "minigames/rules/WheelsRules.h"
#include "minigames/rules/WheelsSearch.h"

#include "animation/flarnParticleSystem.h"
#include "game/MinigamePointer.h"
#include "graphics/widgets/Hint.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "profile/StatsListener.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TParticleControler.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"
#include "minigames/MinigameFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using TestSupport::GameHarness;
using Tesmi::TMenuWidget;
using Tesmi::TMinigameWheels2D;
using Results = std::vector<std::string>;
namespace Wheels = Tesmi::Wheels;

// The names come from the menu's own table, so the tests press the same clips the menu listens to.
const char* const kExitClip = TMenuWidget::kButtonClips[TMenuWidget::kMinigameExitButton];
const char* const kEndClip = TMenuWidget::kButtonClips[TMenuWidget::kMinigameEndButton];
// The placeholder scene's times.
constexpr float kTurn = 0.5f;
// Seconds allowed for the next stage's arrival, on top of the turn and the stage's effects.
constexpr float kNextStage = 1.5f;

// Starts of a sound of the wheels' group, which the harness records by its slot.
long WheelsSoundCount(const GameHarness& g, const std::string& id)
{
    // The harness keys these sounds by "#" and the sound id, so the resource has to be looked up
    // first.
    const auto* res = static_cast<const Tesmi::ResourceManager::SoundRes*>(
        g.App().GetResourceManager()->GetRes(Tesmi::ResourceManager::kSound, id));
    // No real count is -1, so a missing resource cannot pass for a sound that was not played.
    if (!res)
        return -1;
    return g.SoundCount("#" + std::to_string(res->mSoundId));
}

// Null when another screen is on top, which is how the tests notice that the wheels have left.
TMinigameWheels2D* Screen(const GameHarness& g) { return dynamic_cast<TMinigameWheels2D*>(g.TopScreen()); }

std::string Shown(const std::shared_ptr<Tesmi::Hint>& hint)
{
    // A missing hint and a hidden one both read as no text.
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

// Frames until the set-up has run.
// The wheels set up and faded in: the screen's fader holds the clicks while it shows.
TMinigameWheels2D* WaitForSetUp(GameHarness& g)
{
    // The top screen is fetched again on each call, since it can change between frames.
    const auto ready = [&g] {
        TMinigameWheels2D* screen = Screen(g);
        if (!screen || !screen->IsSetUp())
            return false;
        const auto& fader = screen->GetScreenFader();
        return !fader || !fader->mVisible;
    };
    // Stops after 200 frames, so a screen that never gets ready fails the test instead of hanging
    // it.
    for (int i = 0; i < 200 && !ready(); ++i)
        g.Frames(1);
    TMinigameWheels2D* screen = Screen(g);
    EXPECT_TRUE(ready()) << "the wheels screen set up and faded in";
    // The timeout is already recorded as a failure above; null lets the caller stop before using
    // the screen.
    return ready() ? screen : nullptr;
}

Tesmi::TesmiVector2 WheelCentre(const TMinigameWheels2D& screen, int wheel)
{
    // Arms are numbered from 1 in the scene and wheels from 0 in the rules, so wheel 0 sits in
    // Arm1.
    const boost::shared_ptr<Tesmi::Clip> clip =
        screen.GetScene()->FindClip("_root.Table.Arm" + std::to_string(wheel + 1) + ".Wheel");
    EXPECT_TRUE(clip) << "wheel " << wheel;
    // The origin is just a fallback after the recorded failure, so the caller can go on without a
    // null clip.
    return clip ? clip->GetTranslationAbsolute() : Tesmi::TesmiVector2(0, 0);
}

// A click on the wheel's clip, then the turn's time.
void ClickWheel(GameHarness& g, int wheel, bool right = false)
{
    // The wheels screen must be on top here, as its pointer is used unchecked.
    const Tesmi::TesmiVector2 at = WheelCentre(*Screen(g), wheel);
    if (right)
        g.RightClickAt(at.x, at.y);
    else
        g.ClickAt(at.x, at.y);
    // The extra tenth of a second puts the next click after the turn; a click during a turn is
    // ignored.
    g.Seconds(kTurn + 0.1f);
}

// The oracle's clicks of the current stage, clicked; then the stage's
// effects and the next stage's arrival.
void SolveStage(GameHarness& g)
{
    // A failed ASSERT in this helper returns from the helper alone; the calling test runs on.
    TMinigameWheels2D* screen = Screen(g);
    ASSERT_NE(screen, nullptr);
    std::vector<int> clicks;
    // Works from the board as it stands, so clicks already made, such as the tutorial's, do no
    // harm.
    ASSERT_TRUE(Wheels::OracleClicks(screen->GetPositions(), screen->GetLinks(), screen->GetTargetIndex(), clicks));
    // An already solved board gives an empty list, and back() below needs at least one click.
    ASSERT_FALSE(clicks.empty());
    // Every click but the last gets its full turn time. With clicks {2, 0, 0}, wheels 2 and 0 are
    // turned here and the final 0 is left for below.
    for (std::size_t i = 0; i + 1 < clicks.size(); ++i)
        ClickWheel(g, clicks[i]);
    const Tesmi::TesmiVector2 last = WheelCentre(*screen, clicks.back());
    // Clicked without waiting, so the solved board can be checked before the next stage replaces
    // it.
    g.ClickAt(last.x, last.y);
    EXPECT_TRUE(screen->IsSolved()) << "the oracle's clicks solve the stage";
    // The turn, the stage's effects and the next stage's arrival.
    g.Wait(kTurn + TMinigameWheels2D::kStageEffectsTime + kNextStage + 0.3f);
}

// The stage of every screen the test opened, counted by the profile's statistics.
struct StageCounter : Tesmi::StatsListener {
    // Counting begins when the listener is added, so a stage started during set-up is not included
    // if that came earlier.
    int started = 0, completed = 0, failed = 0, gameCompleted = 0, gameFailed = 0;
    void OnStageStarted(Tesmi::sLevelInfo*) override { ++started; }
    void OnStageCompleted(Tesmi::sLevelInfo*) override { ++completed; }
    void OnStageFailed(Tesmi::sLevelInfo*) override { ++failed; }
    void OnGameCompleted(Tesmi::sLevelInfo*) override { ++gameCompleted; }
    void OnGameFailed(Tesmi::sLevelInfo*) override { ++gameFailed; }
};

std::shared_ptr<StageCounter> CountStages()
{
    auto counter = std::make_shared<StageCounter>();
    // Without a collector the counter is still returned, but it stays at zero.
    if (auto stats = Tesmi::GamesBase::GetStatsCollector())
        stats->AddListener(counter);
    return counter;
}

// The room after its welcome, with the wheels' tutorial seen unless asked.
bool EnterRoom(GameHarness& g, bool tutorialSeen = true)
{
    // On false the caller prints the room's error.
    if (!g.OpenRoom())
        return false;
    // Waits out the welcome, with a margin, before anything is opened over the room.
    g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
    // The tutorial depends on this completed mark, so it has to be set before the wheels screen
    // opens.
    if (tutorialSeen)
        Tesmi::GamesBase::AddCompletedGame(TMinigameWheels2D::kClassName);
    return true;
}

// A screen of that letter pushed over the room with the test's callbacks.
struct Pushed {
    // One entry for each call of the exit callback, holding the number of stages it reported.
    std::vector<int> exits;
    int wins = 0;
};

// The callbacks keep a reference to pushed, so the caller's object must outlive the screen.
// Returns null if the set-up does not finish in time.
TMinigameWheels2D* PushWheels(GameHarness& g, const std::string& letter, Pushed& pushed)
{
    // The hall is bypassed here, so the test loads the screen's resources itself.
    g.App().GetResourceManager()->LoadGroup(TMinigameWheels2D::kResourceGroup);
    auto screen = std::make_shared<TMinigameWheels2D>(&g.App(), letter);
    // Both callbacks are in place before the push, because a stored count past the last stage wins
    // without a click.
    screen->SetWinCallback([&pushed] { ++pushed.wins; });
    screen->SetExitCallback([&pushed](int stages) { pushed.exits.push_back(stages); });
    g.PushScreen(screen);
    return WaitForSetUp(g);
}

// The hint's circling arrows: the unnamed particle clips under "_root".
std::vector<boost::shared_ptr<Tesmi::Clip>> Arrows(const TMinigameWheels2D& screen)
{
    std::vector<boost::shared_ptr<Tesmi::Clip>> arrows;
    const boost::shared_ptr<Tesmi::Clip> root = screen.GetScene()->FindClip("_root");
    // A missing root ends the loop at once and gives an empty list.
    for (int i = 0; root && i < root->GetChildCount(); ++i) {
        const auto clip = boost::dynamic_pointer_cast<Tesmi::Clip>(root->GetChild(i));
        // The empty name separates the hint's arrows from the scene's own named particle clips,
        // such as the lava blows.
        if (clip && clip->GetName().empty() &&
            boost::dynamic_pointer_cast<Tesmi::TParticleControler>(clip->GetContent()))
            arrows.push_back(clip);
    }
    return arrows;
}

float Distance(const Tesmi::TesmiVector2& a, const Tesmi::TesmiVector2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Plays the whole path of a first-time player: hall, tutorial, in-game menu, four stages, then
// back to the room with a win stored.
TEST(WheelsPlaythrough, TheTutorialThenEveryStageSolvedByTheOracleWins)
{
    GameHarness game;
    // This playthrough reads colours from drawn frames, so the drawing is set up before the run.
    game.SetDrawingOnRead();
    // A failed ASSERT inside the lambda leaves just the lambda; the checks after Run are still
    // made.
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(EnterRoom(g, false)) << g.App().GetRoomError();
        Tesmi::DemoRoomScreen* room = g.Room();
        // Kept from before the game, to see at the end that the win has disabled it.
        const boost::shared_ptr<Tesmi::MinigamePointer> spot = room->FindHallSpot("MgWheels_D");
        ASSERT_TRUE(spot);
        // Opened through the hall rather than pushed, so the result lands in the room's own list.
        ASSERT_TRUE(g.OpenMinigame("MgWheels_D"));
        TMinigameWheels2D* screen = WaitForSetUp(g);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->GetWheelCount(), 4);
        EXPECT_EQ(screen->GetTargetIndex(), 1);
        // The stage colour of target 1, 0xDC00EF, with full alpha in front.
        EXPECT_EQ(screen->GetTargetColour(), 0xFFDC00EFu);
        EXPECT_EQ(g.SoundCount("SND_COMMON_MG_START"), 1);

        // Step 0: the box; no countdown before the tutorial ends.
        g.Seconds(TMenuWidget::kModeChangeTime + 0.5f);
        EXPECT_EQ(Shown(screen->GetMessageHint()), "WHEELS2D_TUT_LAUNCH");
        EXPECT_FALSE(g.Hud()->IsCountdownRunning() || g.Hud()->IsCountdownRefilling());
        screen->CloseMessage();
        g.Frames(2);
        // Step 1: the text and the pointer at wheel 1, which the click passes.
        EXPECT_EQ(Shown(screen->GetDescriptionHint()), "WHEELS2D_TUT_MOVE_WHEEL");
        // The scramble is random, so the expected board is worked out from this copy and the
        // rules, not written down.
        const std::vector<int> before = screen->GetPositions();
        g.Seconds(1);
        {
            // The pointer is looked for in a 60 by 60 square centred on wheel 0, hence the offset
            // of 30 on each axis.
            const Tesmi::TesmiVector2 wheel = WheelCentre(*screen, 0);
            EXPECT_EQ(MinigameFrames::PointerOffTarget(MinigameFrames::Frame(g),
                                                       {static_cast<int>(wheel.x) - 30, static_cast<int>(wheel.y) - 30, 60, 60}, true),
                      "");
        }
        ClickWheel(g, 0);
        std::vector<int> turned = before;
        Wheels::TurnWheel(turned, screen->GetLinks(), 0, true);
        EXPECT_EQ(screen->GetPositions(), turned) << "the pointed wheel turns with its partner";
        // Step 2: the reset text with its OK.
        EXPECT_EQ(Shown(screen->GetDescriptionHint()), "WHEELS2D_TUT_RESET");
        // The pointed click alone does not end the tutorial; the mark appears after the OK of the
        // reset text.
        EXPECT_FALSE(Tesmi::GamesBase::IsGameCompleted(TMinigameWheels2D::kClassName));
        screen->OnTutorialOk();
        g.Frames(2);
        EXPECT_TRUE(Tesmi::GamesBase::IsGameCompleted(TMinigameWheels2D::kClassName));
        EXPECT_TRUE(g.Hud()->IsCountdownRunning() || g.Hud()->IsCountdownRefilling()) << "the countdown now";

        // No gear of the closed menu over the table.
        g.Seconds(1.0f);
        // Serves twice: for the gear check, and as the baseline for the white pixels of the
        // question.
        const MinigameFrames::Frame played(g);
        EXPECT_FALSE(MinigameFrames::GearSquareShown(played));

        // The in-game menu's exit asks its question in words over Yes and No; No plays on.
        const MinigameFrames::Rect question{352, 240, 320, 80};
        constexpr std::uint32_t kWhite = 0xFFFFFF;
        g.ClickHudButton(TMenuWidget::kButtonClips[TMenuWidget::kMenuButton]);
        g.Seconds(0.5f);
        g.ClickHudButton(TMenuWidget::kButtonClips[TMenuWidget::kExitButton]);
        g.Seconds(0.5f);
        ASSERT_TRUE(g.Hud()->IsYesNoVisible());
        // Compared with the earlier frame because the table itself may hold white in this area;
        // the text must add more than 100 such pixels.
        EXPECT_GT(MinigameFrames::Frame(g).CountColour(question, kWhite, 40), played.CountColour(question, kWhite, 40) + 100)
            << "the question's text";
        g.ClickHudButton(TMenuWidget::kButtonClips[TMenuWidget::kNoButton]);
        g.Seconds(0.5f);
        // The menu must be closed again, or it would stand between the clicks and the wheels
        // below.
        ASSERT_FALSE(g.Hud()->IsYesNoVisible() || g.Hud()->IsMenuOpen());

        // Indexed by stage, while the colours below are indexed by target: stage 0 has target 1
        // and so the second colour.
        const int targets[] = {1, 2, 3, 0};
        // The stage colours by target, which the table's centre shows round the reset button.
        const std::uint32_t colours[] = {0xFCD25A, 0xDC00EF, 0x21FAF2, 0x8AE106};
        const Tesmi::TesmiVector2 centre = screen->GetScene()->FindClip("_root.Table")->GetTranslationAbsolute();
        // A 160 by 160 square round the table's centre, 25600 pixels, of which more than 4000 must
        // have the stage's colour.
        const MinigameFrames::Rect ring{static_cast<int>(centre.x) - 80, static_cast<int>(centre.y) - 80, 160, 160};
        for (int stage = 0; stage < 4; ++stage) {
            SCOPED_TRACE(stage);
            // The same screen object runs all the stages; a new one is not pushed for each.
            ASSERT_EQ(Screen(g), screen);
            EXPECT_EQ(screen->GetWheelCount(), 4 + stage);
            EXPECT_EQ(screen->GetTargetIndex(), targets[stage]);
            // Taken before the stage is solved, while its colour and its wheels are still shown.
            const MinigameFrames::Frame frame(g);
            EXPECT_GT(frame.CountColour(ring, colours[targets[stage]], 8), 4000) << "the centre shows the stage's colour";
            // No stage's wheels stand straight up, where arms of later stages wait.
            const MinigameFrames::Rect upright{static_cast<int>(centre.x) - 25, static_cast<int>(centre.y) - 225, 50, 50};
            int wheelPixels = 0;
            for (std::uint32_t colour : colours)
                wheelPixels += frame.CountColour(upright, colour, 8);
            // A few stray pixels of a stage colour are allowed; a drawn wheel would give far more.
            EXPECT_LT(wheelPixels, 30) << "an arm of a later stage is drawn";
            SolveStage(g);
        }
        EXPECT_EQ(g.SoundCount("SND_COMMON_MG_FINISH"), 1);
        g.Seconds(1);
        // The waiting at the end of SolveStage counts towards the two seconds, so one more is
        // enough here.
        ASSERT_EQ(g.Room(), room) << "left 2 s after the finish";
        EXPECT_EQ(room->GetHallResults(), (Results{"MgWheels_D won"}));
        EXPECT_FALSE(spot->IsActive()) << "a won spot is disabled";
        // Eight is one past the seven wheels of the last stage, the stored form of a finished
        // game.
        EXPECT_EQ(g.Profile()->GetInt(TMinigameWheels2D::StoredCountKey("D"), 0), 8);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// Two runs on one harness: the first leaves after a single stage, and the second finds the count
// it stored.
TEST(WheelsPlaythrough, OneStageThenTheExitStoresFiveAndARestartStartsWithFive)
{
    GameHarness game;
    int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(EnterRoom(g)) << g.App().GetRoomError();
        Pushed pushed;
        TMinigameWheels2D* screen = PushWheels(g, "D", pushed);
        ASSERT_NE(screen, nullptr);
        // Added after the first stage has begun, so the completed count covers just the stage
        // solved next.
        const auto stages = CountStages();
        SolveStage(g);
        EXPECT_EQ(screen->GetWheelCount(), 5);
        EXPECT_EQ(stages->completed, 1);
        // Gives the menu time to finish its mode change before its exit button is pressed.
        g.Seconds(TMenuWidget::kModeChangeTime);
        g.ClickHudButton(kExitClip);
        g.Seconds(1);
        EXPECT_NE(g.Room(), nullptr) << "back in the room";
        // A single call reporting one finished stage: leaving is neither a win nor repeated.
        EXPECT_EQ(pushed.exits, std::vector<int>{1});
        EXPECT_EQ(pushed.wins, 0);
        EXPECT_EQ(stages->gameCompleted + stages->gameFailed, 0) << "no statistics for an exit";
        EXPECT_EQ(g.Profile()->GetInt(TMinigameWheels2D::StoredCountKey("D"), 0), 5);
        // The key includes the letter, so progress in D leaves K at its default of 0.
        EXPECT_EQ(g.Profile()->GetInt(TMinigameWheels2D::StoredCountKey("K"), 0), 0) << "per letter";
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    // The profile carries over from the first run, while the room and the screen are new.
    code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(EnterRoom(g)) << g.App().GetRoomError();
        ASSERT_TRUE(g.OpenMinigame("MgWheels_D"));
        TMinigameWheels2D* screen = WaitForSetUp(g);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->GetWheelCount(), 5);
        // Five wheels belong to the second stage, whose target is 2.
        EXPECT_EQ(screen->GetTargetIndex(), 2);
        EXPECT_EQ(screen->GetPositions().size(), 5u);
        EXPECT_FALSE(screen->IsSolved());
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// The skip is reported in two ways: the room treats it as won, but the statistics count a failed
// game.
TEST(WheelsPlaythrough, TheEndButtonAfterTheCountdownSkipsAsAWinNotWon)
{
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(EnterRoom(g)) << g.App().GetRoomError();
        Tesmi::DemoRoomScreen* room = g.Room();
        ASSERT_TRUE(g.OpenMinigame("MgWheels_K"));
        TMinigameWheels2D* screen = WaitForSetUp(g);
        ASSERT_NE(screen, nullptr);
        const auto stages = CountStages();
        // Most of the countdown passes in one wait; the loop below then looks every quarter second
        // for up to ten seconds more.
        g.Wait(58);
        for (int i = 0; i < 40 && g.Hud() && !g.Hud()->IsEndButtonShown(); ++i)
            g.Seconds(0.25f);
        // The HUD is tested for null first, in case the screen has gone in the meantime.
        ASSERT_TRUE(g.Hud() && g.Hud()->IsEndButtonShown()) << "the end button after the countdown";
        g.Seconds(0.5f);
        g.ClickHudButton(kEndClip);
        g.Frames(1);
        EXPECT_EQ(g.SoundCount("SND_COMMON_MG_FINISH"), 1);
        // The game counts as finished one frame after the press, though the screen stays on top
        // for the moment.
        EXPECT_TRUE(screen->IsGameFinished());
        EXPECT_EQ(Screen(g), screen) << "it leaves 2 s later";
        g.Seconds(2.5f);
        ASSERT_EQ(g.Room(), room);
        EXPECT_EQ(room->GetHallResults(), (Results{"MgWheels_K won"}));
        EXPECT_EQ(stages->gameFailed, 1) << "not won in the statistics";
        EXPECT_EQ(stages->gameCompleted, 0);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// Starts from a stored six to check the resumed stage, both mouse buttons, the lock during a turn,
// and the reset.
TEST(WheelsScreen, ClicksResetAndTheStoredSix)
{
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(EnterRoom(g)) << g.App().GetRoomError();
        // Must be stored before the push, because the set-up reads it to choose the stage.
        g.Profile()->SetInt(TMinigameWheels2D::StoredCountKey("D"), 6);
        Pushed pushed;
        TMinigameWheels2D* screen = PushWheels(g, "D", pushed);
        ASSERT_NE(screen, nullptr);
        // Two quick stages at set-up: six wheels, target 3, its colour.
        EXPECT_EQ(screen->GetWheelCount(), 6);
        EXPECT_EQ(screen->GetTargetIndex(), 3);
        // The stage colour of target 3 with full alpha, the one the last solved quick stage must
        // not leave behind.
        EXPECT_EQ(screen->GetTargetColour(), 0xFF8AE106u);
        ASSERT_EQ(screen->GetLinks().size(), 6u);
        EXPECT_TRUE(Wheels::LinksValid(screen->GetLinks()));
        EXPECT_FALSE(screen->IsSolved());
        const auto& objects = screen->GetWheelObjects();
        // Objects exist for all seven wheels from the start; the wheels not yet in play are merely
        // inactive.
        ASSERT_EQ(objects.size(), 7u);
        g.Seconds(kTurn + 0.1f);
        EXPECT_TRUE(objects[5]->mActive);
        EXPECT_FALSE(objects[6]->mActive) << "the seventh waits for its stage";

        // Left and right clicks, each on the wheel and its partner.
        for (bool right : {false, true, true}) {
            // One left click and two right ones on wheel 4, each checked against the rules from
            // the board just before it.
            std::vector<int> expected = screen->GetPositions();
            Wheels::TurnWheel(expected, screen->GetLinks(), 4, !right);
            ClickWheel(g, 4, right);
            EXPECT_EQ(screen->GetPositions(), expected) << (right ? "right" : "left");
        }
        // No clicks while a wheel turns.
        const Tesmi::TesmiVector2 at = WheelCentre(*screen, 2);
        std::vector<int> once = screen->GetPositions();
        Wheels::TurnWheel(once, screen->GetLinks(), 2, true);
        // Skipped when this click would solve the stage, since the board would then be replaced
        // and the comparison would mean nothing.
        if (!Wheels::IsSolved(once, screen->GetTargetIndex())) {
            g.ClickAt(at.x, at.y);
            // No time passes between the two clicks. Had this one counted, wheel 2 and its partner
            // would stand two steps on, not one.
            g.ClickAt(at.x, at.y);
            g.Seconds(kTurn + 0.1f);
            EXPECT_EQ(screen->GetPositions(), once) << "the second click came while turning";
        }

        // The reset keeps links and wheels and reports a failed stage and a new one.
        const auto stages = CountStages();
        const std::vector<int> links = screen->GetLinks();
        const boost::shared_ptr<Tesmi::ActiveObject> reset = screen->GetResetButton();
        ASSERT_TRUE(reset);
        const Tesmi::TesmiVector2 resetAt = reset->GetTranslationAbsolute();
        g.ClickAt(resetAt.x, resetAt.y);
        // One frame is enough for the sound and for the wheels to go inactive, yet too short for
        // the reset to end.
        g.Frames(1);
        EXPECT_EQ(WheelsSoundCount(g, "SOUND_WHEELS_RESET"), 1);
        EXPECT_FALSE(screen->GetWheelObjects()[0]->mActive) << "inactive while the reset turns";
        g.Seconds(1.1f);
        EXPECT_TRUE(screen->GetWheelObjects()[0]->mActive);
        // The positions are scrambled anew, but the links stay, so what the player has learnt
        // about the partners still holds.
        EXPECT_EQ(screen->GetLinks(), links);
        EXPECT_EQ(screen->GetWheelCount(), 6);
        EXPECT_FALSE(screen->IsSolved());
        // A reset closes the current stage as failed and opens another, one report of each.
        EXPECT_EQ(stages->failed, 1);
        EXPECT_EQ(stages->started, 1);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(WheelsScreen, ADamagedStoredCountIsClampedToOnePastTheLastStage)
{
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(EnterRoom(g)) << g.App().GetRoomError();
        // With a maximum of seven wheels, 40 is cut to 8, which means that no stage is left to
        // play.
        g.Profile()->SetInt(TMinigameWheels2D::StoredCountKey("K"), 40);
        Pushed pushed;
        g.App().GetResourceManager()->LoadGroup(TMinigameWheels2D::kResourceGroup);
        auto screen = std::make_shared<TMinigameWheels2D>(&g.App(), "K");
        screen->SetWinCallback([&pushed] { ++pushed.wins; });
        screen->SetExitCallback([&pushed](int stages) { pushed.exits.push_back(stages); });
        // Pushed without WaitForSetUp, since this game is won at once and its screen leaves by
        // itself.
        g.PushScreen(screen);
        g.Seconds(3);
        EXPECT_EQ(g.SoundCount("SND_COMMON_MG_FINISH"), 1) << "one finish, not one per extra stage";
        EXPECT_EQ(pushed.wins, 1);
        // A win uses the win callback alone; the exit callback is not called as well.
        EXPECT_TRUE(pushed.exits.empty());
        EXPECT_NE(g.Room(), nullptr);
        // The clamped value is written back, so the 40 is gone from the profile.
        EXPECT_EQ(g.Profile()->GetInt(TMinigameWheels2D::StoredCountKey("K"), 0), 8);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// Watches the four lava emitters under both letters: D must keep them still, K must fire each of
// them in its own time.
TEST(WheelsScreen, LavaBlowsOfKOnlyEachEveryOneToFourSeconds)
{
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(EnterRoom(g)) << g.App().GetRoomError();
        for (const char* letter : {"D", "K"}) {
            SCOPED_TRACE(letter);
            Pushed pushed;
            TMinigameWheels2D* screen = PushWheels(g, letter, pushed);
            ASSERT_NE(screen, nullptr);
            std::vector<boost::shared_ptr<FLARN::flarnParticleSystem>> blows;
            for (int n = 1; n <= 4; ++n) {
                // The emitters are numbered 1 to 4 in the scene, while the vectors below count
                // from 0.
                const auto controller = Tesmi::FindSceneObject<Tesmi::TParticleControler>(
                    screen->GetScene(), "_root.lava.LavaBlow_" + std::to_string(n));
                ASSERT_TRUE(controller && controller->GetSystem());
                blows.push_back(controller->GetSystem());
            }
            // Fires counted by the age starting over, over 15 s.
            std::vector<int> fires(4, 0);
            // An age of -1 stands for a paused system, so no fire is counted until it runs.
            std::vector<float> ages(4, -1);
            // Each pass takes one frame plus 0.1 s, so 130 passes come to about 15 s.
            for (int frame = 0; frame < 130; ++frame) {
                g.Frames(1);
                g.Wait(0.1f);
                for (std::size_t n = 0; n < 4; ++n) {
                    const float age = blows[n]->IsPaused() ? -1 : blows[n]->GetAge();
                    // A fire is either a paused system starting or an age lower than the last one.
                    // Ages 0.8, 0.9, 0.1 count one fire, at the 0.1.
                    if (age >= 0 && (ages[n] < 0 || age < ages[n]))
                        ++fires[n];
                    ages[n] = age;
                }
            }
            for (int count : fires) {
                if (std::string(letter) == "D") {
                    EXPECT_EQ(count, 0);
                } else {
                    // Gaps of 4 s fit three times into 15 s; gaps of 1 s fit fifteen times, plus
                    // one fire at the start.
                    EXPECT_GE(count, 3) << "at most 4 s apart";
                    EXPECT_LE(count, 16) << "at least 1 s apart";
                }
            }
            // Leaves the screen so that the next letter is pushed over the room and not over this
            // game.
            g.ClickHudButton(kExitClip);
            g.Seconds(1);
            ASSERT_NE(g.Room(), nullptr);
        }
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// Checks the hint against the same search it uses: one arrow for one missing click, none on a
// solved board, four for a long solution.
TEST(WheelsScreen, TheHintShowsTheFirstClicksAsWideningArrowsOnePerSecond)
{
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(EnterRoom(g)) << g.App().GetRoomError();
        Pushed pushed;
        TMinigameWheels2D* screen = PushWheels(g, "D", pushed);
        ASSERT_NE(screen, nullptr);
        g.Seconds(kTurn + 0.1f);

        // The search's clicks from the scrambled board, as the hint will find them.
        Tesmi::sWheelsState::sWheelCount = 4;
        Tesmi::sWheelsState::sGoalPosition = static_cast<std::uint8_t>(screen->GetTargetIndex());
        Tesmi::sWheelsState::SetPartners(screen->GetLinks());
        std::vector<int> moves = Tesmi::SolveWheels(screen->GetPositions());
        ASSERT_FALSE(moves.empty());
        // All but the last played: one click left.
        for (std::size_t i = 0; i + 1 < moves.size(); ++i)
            ClickWheel(g, moves[i]);
        // A baseline, so the checks below see only sounds made by the hint calls that follow.
        const long sounds = g.SoundCount("SND_COMMON_HINT");
        ASSERT_TRUE(screen->UseHint());
        g.Frames(1);
        std::vector<boost::shared_ptr<Tesmi::Clip>> arrows = Arrows(*screen);
        ASSERT_EQ(arrows.size(), 1u) << "one arrow, at once";
        // The first arrow circles 26 pixels from the wheel's centre, with one pixel of tolerance.
        EXPECT_NEAR(Distance(arrows[0]->GetTranslationAbsolute(), WheelCentre(*screen, moves.back())), 26.0f, 1.0f);
        EXPECT_EQ(g.SoundCount("SND_COMMON_HINT"), sounds + 1);
        g.Seconds(5);
        EXPECT_TRUE(Arrows(*screen).empty()) << "the arrow goes once it has played";

        // The last click solves it; before the stage moves on the hint has nothing.
        const Tesmi::TesmiVector2 last = WheelCentre(*screen, moves.back());
        // No time passes after this click, so the solved board is still the current one when the
        // hint is asked.
        g.ClickAt(last.x, last.y);
        ASSERT_TRUE(screen->IsSolved());
        EXPECT_FALSE(screen->UseHint());
        g.Frames(1);
        EXPECT_TRUE(Arrows(*screen).empty());
        EXPECT_EQ(g.SoundCount("SND_COMMON_HINT"), sounds + 1) << "silent without a solution";
        g.Seconds(kTurn + 0.1f);
        // Lets the effects play and the five-wheel stage arrive before its board is read.
        g.Wait(TMinigameWheels2D::kStageEffectsTime + kNextStage + 0.2f);

        // A board the search needs six or more clicks for: four arrows, one per second.
        ASSERT_EQ(screen->GetWheelCount(), 5);
        // A scramble may be solvable in fewer clicks, so the board is reset up to 20 times until
        // the search needs six.
        for (int tries = 0; tries < 20; ++tries) {
            // Set again on each try, since the static state may hold another board by now.
            Tesmi::sWheelsState::sWheelCount = 5;
            Tesmi::sWheelsState::sGoalPosition = static_cast<std::uint8_t>(screen->GetTargetIndex());
            Tesmi::sWheelsState::SetPartners(screen->GetLinks());
            moves = Tesmi::SolveWheels(screen->GetPositions());
            // Six is the shortest solution that gets four arrows; five clicks would give three.
            if (moves.size() >= 6)
                break;
            const Tesmi::TesmiVector2 resetAt = screen->GetResetButton()->GetTranslationAbsolute();
            g.ClickAt(resetAt.x, resetAt.y);
            g.Seconds(1.1f);
        }
        // Fails here if none of the tries gave a long enough board, before moves is indexed below.
        ASSERT_GE(moves.size(), 6u);
        ASSERT_TRUE(screen->UseHint());
        // Arrow by arrow, the count grows by one per second: 1, 2, 3, then 4.
        for (int second = 0; second < 4; ++second) {
            g.Frames(1);
            arrows = Arrows(*screen);
            ASSERT_EQ(arrows.size(), static_cast<std::size_t>(second + 1)) << second << " s";
            const int wheel = moves[static_cast<std::size_t>(second)];
            // The newest arrow is the last child. Each one circles 13 pixels wider than the one
            // before: 26, 39, 52 and 65.
            EXPECT_NEAR(Distance(arrows.back()->GetTranslationAbsolute(), WheelCentre(*screen, wheel)),
                        13.0f * static_cast<float>(second + 1) + 13.0f, 1.0f);
            // Together with the single frame at the top of the loop, this makes one second per
            // pass.
            g.Seconds(1.0f - 0.016f);
        }
        g.Seconds(1.5f);
        // By now a fifth arrow would have appeared, and the earliest has played out, so at most
        // three are left.
        EXPECT_LE(Arrows(*screen).size(), 3u) << "no fifth arrow";
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace

namespace {

// The data folder with the wheels scene's values replaced.
using SceneValues = std::vector<std::pair<std::string, std::string>>;

struct EditedContent {
    // Owns the folder the game reads from, so the object has to live until the run has ended.
    TestSupport::TempDir dir;
    explicit EditedContent(const SceneValues& values)
    {
        // The whole data folder is copied, so the edits never touch the shared demo data.
        std::filesystem::copy(TestSupport::DemoDataFolder(), dir.Path(), std::filesystem::copy_options::recursive);
        const std::string path = dir.File("properties/SceneWheels2D.xml");
        std::string text = TestSupport::ReadFile(path);
        // Each name goes into the pattern as it is, so it must hold no regex characters, and a
        // dollar sign in a value would be special too. A name that is not found leaves the text
        // unchanged.
        for (const auto& [name, value] : values)
            text = std::regex_replace(text, std::regex("<var name=\"" + name + "\" value=\"[^\"]*\"/>"),
                                      "<var name=\"" + name + "\" value=\"" + value + "\"/>");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the game opens it.
        std::ofstream(path, std::ios::trunc) << text;
    }
};

TEST(WheelsScreen, ANonNumericSceneValueLeavesThroughTheExitCallback)
{
    // Complexity must be a number, so this text makes the set-up fail.
    EditedContent content(SceneValues{{"Complexity", "lots"}});
    GameHarness game;
    const int code = game.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(EnterRoom(g)) << g.App().GetRoomError();
            Pushed pushed;
            // The steps of PushWheels are repeated here because its wait expects a finished
            // set-up, which this screen never reaches.
            g.App().GetResourceManager()->LoadGroup(TMinigameWheels2D::kResourceGroup);
            auto screen = std::make_shared<TMinigameWheels2D>(&g.App(), "D");
            screen->SetExitCallback([&pushed](int stages) { pushed.exits.push_back(stages); });
            g.PushScreen(screen);
            g.Seconds(1);
            // One exit reporting no finished stages, instead of a screen left half built.
            EXPECT_EQ(pushed.exits, std::vector<int>{0});
            // The test still holds its own pointer, so the screen can be asked after it has left
            // the stack.
            EXPECT_FALSE(screen->IsSetUp());
            EXPECT_NE(g.Room(), nullptr) << "back in the room";
            g.CloseWindow();
        },
        content.dir.Path());
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// Raises both values to their lowest useful size: four wheels, which leaves a single stage, and
// one turn of scramble.
TEST(WheelsScreen, TooFewWheelsAndNoTurnsCountAsFourAndOne)
{
    // Both values are numbers, so the set-up accepts them and corrects them, unlike the text in
    // the test above.
    EditedContent content(SceneValues{{"MaxWheels", "2"}, {"Complexity", "0"}});
    GameHarness game;
    const int code = game.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(EnterRoom(g)) << g.App().GetRoomError();
            Pushed pushed;
            TMinigameWheels2D* screen = PushWheels(g, "D", pushed);
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(screen->GetMaxWheels(), 4);
            EXPECT_EQ(screen->GetWheelCount(), 4);
            // The wheel objects follow the corrected maximum, so none are kept for later stages.
            EXPECT_EQ(screen->GetWheelObjects().size(), 4u);
            // With zero turns the board would start on its target, and SolveStage needs at least
            // one click to make.
            EXPECT_FALSE(screen->IsSolved()) << "a scramble of at least one turn";
            g.Seconds(kTurn + 0.1f);
            // Four is both the first and the last wheel count here, so solving this stage ends the
            // game.
            SolveStage(g);
            // The win callback comes after the finish, so the test allows two more seconds before
            // counting.
            g.Seconds(2);
            EXPECT_EQ(pushed.wins, 1) << "the only stage won the game";
            g.CloseWindow();
        },
        content.dir.Path());
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
