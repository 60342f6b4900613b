// The demo room's minigame hall played through the real program: the hall's
// spot opens the stand-in minigame over the HUD's minigame panel; its exit
// button leaves it (the exit callback, back in the hall), and after the
// countdown its end button skips it (the win callback, the spot disabled).
#include "game/MinigamePointer.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/BaseObject.h"
#include "shell/DemoMinigameScreen.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using TestSupport::GameHarness;
using Tesmi::TMenuWidget;
using Results = std::vector<std::string>;

int Count(const GameHarness& g, const std::string& line) {
    const auto& log = g.ScreenLog();
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

const char* const kExitClip = TMenuWidget::kButtonClips[TMenuWidget::kMinigameExitButton];
const char* const kEndClip = TMenuWidget::kButtonClips[TMenuWidget::kMinigameEndButton];

// The countdown's end, then the time-end sequence until the end button has risen.
void WaitForEndButton(GameHarness& g) {
    for (int i = 0; i < 40 && g.Hud() && !g.Hud()->IsEndButtonShown(); ++i) g.Seconds(0.25f);
    ASSERT_TRUE(g.Hud() && g.Hud()->IsEndButtonShown()) << "the end button after the countdown";
    g.Seconds(0.5f);
}

TEST(DemoHall, TheStandInIsLeftByTheExitButtonAndSkippedByTheEndButtonAfterTheCountdown) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        Tesmi::DemoRoomScreen* room = g.Room();
        const boost::shared_ptr<Tesmi::MinigamePointer> spot = room->FindHallSpot("MgDemo");
        ASSERT_TRUE(spot);
        EXPECT_TRUE(spot->IsActive());

        ASSERT_TRUE(g.OpenMinigame("MgDemo"));
        EXPECT_EQ(Count(g, "push DemoMinigameScreen"), 1);
        ASSERT_NE(dynamic_cast<Tesmi::DemoMinigameScreen*>(g.TopScreen()), nullptr);
        TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr) << "the minigame's own HUD";
        EXPECT_EQ(hud->GetMode(), 2);
        // The exit button waits for the panel's change to end.
        g.Seconds(TMenuWidget::kModeChangeTime + 0.5f);
        EXPECT_TRUE(hud->FindButton(kExitClip)->GetHitWhenHidden());
        EXPECT_FALSE(hud->IsEndButtonShown());

        g.ClickHudButton(kExitClip);
        g.Seconds(1);
        EXPECT_EQ(Count(g, "remove DemoMinigameScreen"), 1);
        ASSERT_EQ(g.Room(), room);
        EXPECT_EQ(room->GetCurrentSubGame(), &room->GetHall()) << "back in the hall";
        EXPECT_EQ(room->GetHallResults(), (Results{"MgDemo left"}));
        EXPECT_EQ(g.MessageText(), Tesmi::DemoRoomScreen::kMinigameLeftText);
        EXPECT_TRUE(spot->IsActive());
        g.Wait(8);

        ASSERT_TRUE(g.OpenMinigame("MgDemo"));
        hud = g.Hud();
        ASSERT_NE(hud, nullptr);
        g.Wait(58);
        EXPECT_FALSE(hud->IsEndButtonShown()) << "not before the bar is empty";
        WaitForEndButton(g);
        g.ClickHudButton(kEndClip);
        g.Seconds(1);
        EXPECT_EQ(Count(g, "remove DemoMinigameScreen"), 2);
        ASSERT_EQ(g.Room(), room);
        EXPECT_EQ(room->GetHallResults(), (Results{"MgDemo left", "MgDemo won"}));
        EXPECT_EQ(g.MessageText(), Tesmi::DemoRoomScreen::kMinigameWonText);
        EXPECT_FALSE(spot->IsActive()) << "a won spot is disabled";

        // The way back to the room, by the id of the exit's button.
        g.Wait(8);
        Tesmi::BaseObject* back = Tesmi::FindBaseObject("HallBack").Get();
        ASSERT_TRUE(back && back->GetButton());
        g.ClickButton(back->GetButton()->mId);
        g.Seconds(0.5f);
        EXPECT_EQ(room->GetCurrentSubGame(), &room->GetRoom());
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// Won, the game closed, started again on the same per-user folder and
// continued: the won spot stays disabled.
TEST(DemoHall, AWonSpotStaysDisabledAfterARestart) {
    GameHarness game;
    int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        ASSERT_TRUE(g.OpenMinigame("MgDemo"));
        g.Wait(58);
        WaitForEndButton(g);
        g.ClickHudButton(kEndClip);
        g.Seconds(1);
        ASSERT_NE(g.Room(), nullptr);
        EXPECT_FALSE(g.Room()->FindHallSpot("MgDemo")->IsActive());
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Frames(2);
        const boost::shared_ptr<Tesmi::MinigamePointer> spot = g.Room()->FindHallSpot("MgDemo");
        ASSERT_TRUE(spot);
        EXPECT_FALSE(spot->IsActive());
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
