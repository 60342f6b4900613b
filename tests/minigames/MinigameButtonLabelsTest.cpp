// The words on a minigame's HUD buttons, read back from the frame: the exit
// says "Leave", the end button "Skip" or, when its minigame asks for it,
// "Finish". The trap game sets no button font of its own. The exit keeps its
// word, its place and its click beside a tutorial's text.
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "minigames/MinigameFrames.h"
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

// A tutorial's text lies in the top band between the question and the trophy
// buttons. When the trap's first text comes, nothing changes round the exit
// (neither lies over the other), its word still reads, and a click on it
// leaves the minigame in mid-tutorial.
TEST(MinigameButtonLabels, TheExitStandsClearOfATutorialText) {
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        Tesmi::DemoRoomScreen* room = g.Room();
        ASSERT_TRUE(g.OpenMinigame("MgTrap_H"));
        g.Seconds(Tesmi::TMenuWidget::kModeChangeTime + 1);
        auto* trap = dynamic_cast<Tesmi::TrapMiniGame*>(g.TopScreen());
        ASSERT_NE(trap, nullptr);
        ASSERT_TRUE(trap->IsTutorialRun());
        Tesmi::TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr);
        const std::shared_ptr<Tesmi::ButtonEx>& exit = hud->GetButton(Tesmi::TMenuWidget::kMinigameExitButton);
        ASSERT_TRUE(exit);
        const MinigameFrames::Rect button = MinigameFrames::WidgetRect(*exit);
        const MinigameFrames::Rect around{button.x - 12, button.y - 12, button.width + 24, button.height + 24};

        g.MoveMouse(512, 300);
        g.Frames(1);
        const MinigameFrames::Frame before(g);
        g.ClickAt(512, 300);  // the level's opening box goes, the first text comes
        g.Seconds(0.5f);
        const auto& text = trap->GetDescriptionHint();
        ASSERT_TRUE(text && text->IsShowing() && text->GetText() == "TRAP_TUTORIAL_2");
        const MinigameFrames::Frame with(g);
        EXPECT_EQ(with.CountChanged(before, around), 0) << "the tutorial's text and the exit lie over each other";
        const int ink = TestSupport::LabelInkPixels(
            g, *hud->GetScene(), {"Leave", "_root.ExMin", 56, 20, kWhite, {"_root.ExMin.LeaveText"}});
        EXPECT_GT(ink, 40) << "the exit shows no word beside the tutorial's text";

        g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameExitButton]);
        g.Seconds(1);
        g.Wait(8);
        EXPECT_EQ(g.Room(), room) << "the exit did not leave the minigame";
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
