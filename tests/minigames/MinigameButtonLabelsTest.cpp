// The words on a minigame's HUD buttons, read back from the frame: the exit
// says "Leave", the end button "Skip" or, when its minigame asks for it,
// "Finish". The trap game sets no button font of its own.
#include "minigames/Trap/TrapMiniGame.h"
#include "scene/Scene.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"
#include "support/LabelPixels.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::ButtonLabel;
using TestSupport::GameHarness;

constexpr std::uint32_t kWhite = 0xFFFFFF;

TEST(MinigameButtonLabels, TheExitAndTheEndButtonShowTheirWords) {
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        ASSERT_TRUE(g.OpenMinigame("MgTrap_I"));
        ASSERT_NE(dynamic_cast<Tesmi::TrapMiniGame*>(g.TopScreen()), nullptr);
        // The end button comes up once the countdown has run out.
        g.Wait(Tesmi::TMenuWidget::kCountdownTime);
        Tesmi::TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr);
        for (int i = 0; i < 40 && !hud->IsEndButtonShown(); ++i) g.Seconds(0.25f);
        ASSERT_TRUE(hud->IsEndButtonShown());
        g.Seconds(1);

        const std::string end = "_root.MinigameEndButt.ButtonClip";
        struct Row {
            ButtonLabel label;
            bool skipWord;  // the end button's word the minigame asks for
        };
        const Row rows[] = {
            {{"Leave", "_root.ExMin", 56, 20, kWhite, {"_root.ExMin.LeaveText"}}, true},
            {{"Skip", end, 56, 20, kWhite, {end + ".SkipText"}}, true},
            {{"Finish", end, 56, 20, kWhite, {end + ".FinishText"}}, false},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.label.word);
            hud->ShowSkipText(row.skipWord);
            const int ink = TestSupport::LabelInkPixels(g, *hud->GetScene(), row.label);
            EXPECT_GT(ink, 40) << "the button shows no word";
        }
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
