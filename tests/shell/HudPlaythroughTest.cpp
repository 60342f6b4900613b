// The HUD played through the real program: the room's compass gives a hint
// and its lights go out one by one; the minigame takes the minigame panel,
// its bar runs down and the end button brings the room back in mode 0; the
// room, left during a recharge and continued, goes on recharging.
#include "animation/TFaderInf.h"
#include "game/GamesBase.h"
#include "scene/Scene.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"
#include "shell/ShellPlaySteps.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace {

using TestSupport::GameHarness;
using Tesmi::TMenuWidget;

using ShellPlaySteps::Logged;

TMenuWidget* TopHud(GameHarness& g) {
    auto* top = dynamic_cast<Tesmi::GamesBase*>(g.App().GetTopScreen());
    return top ? dynamic_cast<TMenuWidget*>(top->GetHud().get()) : nullptr;
}

float LightFade(TMenuWidget& hud, int k) {
    const auto light =
        Tesmi::FindSceneObject<Tesmi::TFaderInf>(hud.GetScene(), "_root.CompassIm.Load." + std::to_string(k));
    return light ? light->GetFade() : -1.0f;
}

TEST(HudPlaythrough, CompassHintThenTheMinigamePanelAndBackToTheRoom) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->GetMode(), 0);
        ASSERT_TRUE(hud->IsHintReady());

        g.ClickHudButton("_root.Hint");
        EXPECT_TRUE(g.SoundStarted(TMenuWidget::kHintSound));
        EXPECT_GT(TMenuWidget::GetHintRecharge(), 59.0f);
        g.Seconds(7);
        EXPECT_LT(LightFade(*hud, 1), 1.0f) << "the first light goes out first";
        EXPECT_EQ(LightFade(*hud, 10), 1.0f) << "the last still burns";

        g.ClickObject(Tesmi::DemoRoomScreen::kMinigameSpot);
        g.Frames(2);
        ASSERT_TRUE(Logged(g, "push DemoMinigameScreen"));
        TMenuWidget* panel = TopHud(g);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->IsModeChanging()) << "the panel changes to the minigame's";
        g.Wait(2.2f);
        EXPECT_EQ(panel->GetMode(), 2);
        g.Wait(2);
        ASSERT_TRUE(panel->IsCountdownRunning());
        const float full = panel->GetProgress();
        g.Wait(30);
        EXPECT_LT(panel->GetProgress(), full - 0.4f) << "the bar runs down";
        g.Wait(31);
        EXPECT_FALSE(panel->IsCountdownRunning());
        EXPECT_TRUE(g.SoundStarted(TMenuWidget::kTimeEndSound));
        EXPECT_TRUE(panel->IsEndButtonShown());
        g.Seconds(1);

        g.ClickHudButton("_root.MinigameEndButt.ButtonClip.Button");
        g.Seconds(1);
        EXPECT_TRUE(Logged(g, "remove DemoMinigameScreen")) << "the end button skips the minigame";
        ASSERT_NE(g.Room(), nullptr);
        EXPECT_EQ(g.Hud()->GetMode(), 0);
        EXPECT_TRUE(g.Hud()->IsHintReady()) << "a minute has passed in the minigame";

        // Left during a recharge and continued: the saved game brings the recharge back.
        g.ClickHudButton("_root.Hint");
        EXPECT_FALSE(g.Hud()->IsHintReady());
        g.ClickObject("Door");
        g.Seconds(1.5f);
        EXPECT_TRUE(Logged(g, "remove DemoRoomScreen"));
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Frames(2);
        ASSERT_NE(g.Hud(), nullptr);
        EXPECT_FALSE(g.Hud()->IsHintReady());
        EXPECT_GT(TMenuWidget::GetHintRecharge(), 50.0f);
        EXPECT_EQ(g.Hud()->GetMode(), 0);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// A player who follows the trophy tutorial's words and clicks the trophy
// button straight away has seen it: the next trophy comes without it, and
// the room, left, shows no tutorial text left behind.
TEST(HudPlaythrough, TheTrophyTutorialFollowedByItsButtonIsDone) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr);
        const auto popupUp = [&g] {
            for (int i = 0; i < 200 && !(g.Hud() && g.Hud()->IsTrophyPopupShown()); ++i) g.Frames(1);
            return g.Hud() && g.Hud()->IsTrophyPopupShown();
        };
        const auto roomOnTop = [&g] {
            const Tesmi::GamesBase* top = g.App().GetTopGameScreen();
            return top && top->GetClassName() == std::string("TTrophyRoom");
        };

        Tesmi::GamesBase::AddNewTrophyInfo(L"First Trophy", 0);
        ASSERT_TRUE(popupUp());
        ASSERT_TRUE(hud->IsTrophyTutorialPending());
        g.ClickHudButton(TMenuWidget::kButtonClips[TMenuWidget::kTrophyButton]);
        for (int i = 0; i < 200 && !roomOnTop(); ++i) g.Frames(1);
        ASSERT_TRUE(roomOnTop());
        EXPECT_TRUE(Tesmi::GamesBase::IsGameCompleted(TMenuWidget::kTrophyTutorialEntry));
        g.Seconds(1);
        g.PressKey(27);
        g.Seconds(2);
        ASSERT_NE(g.Room(), nullptr);
        EXPECT_FALSE(hud->IsLocked());
        EXPECT_EQ(g.DescriptionText(), "") << "the tutorial's text outlives it";

        Tesmi::GamesBase::AddNewTrophyInfo(L"Second Trophy", 1);
        ASSERT_TRUE(popupUp());
        EXPECT_FALSE(hud->IsTrophyTutorialPending());
        EXPECT_EQ(g.DescriptionText(), "");
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
