// The HUD's in-game menu played through the real program: Escape in the room
// opens it, the settings open from it and Back or Escape returns to it, Exit asks
// and No plays on, Yes saves and goes to the main menu, Play continues with
// the compass still recharging, and a window close asks before quitting. The
// demo minigame shows its question pages. The settings and the menu opened
// over the camp's tutorial lie over its text and pointer.
#include "chapters/LocationA/TLocationA.h"
#include "graphics/widgets/ButtonEx.h"
#include "game/PointerHint.h"
#include "graphics/widgets/Hint.h"
#include "shell/TMenuScreen.h"
#include "shell/DemoMinigameScreen.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/SettingsDialog.h"
#include "shell/TMenuWidget.h"
#include "shell/cQuestionScreen.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "profile/PlayerProfile.h"
#include "support/GameHarness.h"
#include "shell/ShellPlaySteps.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TestSupport::GameHarness;
using Tesmi::TMenuWidget;

using ShellPlaySteps::kEscape;
using ShellPlaySteps::Logged;
using ShellPlaySteps::SavePath;

TEST(InGameMenuPlaythrough, MenuSettingsExitContinueAndAWindowClose) {
    GameHarness game;
    std::string savePath, beforeQuit;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr);

        g.PressKey(kEscape);
        EXPECT_TRUE(hud->IsMenuOpen());
        EXPECT_TRUE(g.Room()->IsPaused());
        EXPECT_NE(g.Room(), nullptr) << "Escape no longer leaves the room";

        // Settings and back: Back returns to the menu, whose Continue goes on.
        g.ClickHudButton("_root.settings");
        const auto* settings = dynamic_cast<Tesmi::SettingsDialog*>(hud->GetSettingsDialog().get());
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(settings->IsShown());
        g.ClickWidget(settings->GetExitButton().get());
        EXPECT_FALSE(settings->IsShown());
        EXPECT_TRUE(hud->IsMenuOpen() && g.Room()->IsPaused()) << "Back closed the menu";
        ASSERT_TRUE(hud->GetButton(TMenuWidget::kContinueButton));
        EXPECT_TRUE(hud->GetButton(TMenuWidget::kContinueButton)->GetHitWhenHidden()) << "the menu's items are gone";
        // Escape over the settings goes back to the menu as Back does.
        g.ClickHudButton("_root.settings");
        ASSERT_TRUE(settings->IsShown());
        g.PressKey(kEscape);
        EXPECT_FALSE(settings->IsShown());
        EXPECT_TRUE(hud->IsMenuOpen() && g.Room()->IsPaused()) << "Escape closed the menu";
        EXPECT_TRUE(hud->GetButton(TMenuWidget::kContinueButton)->GetHitWhenHidden()) << "the menu's items are gone";
        g.ClickHudButton("_root.continue");
        EXPECT_FALSE(hud->IsMenuOpen() || hud->IsLocked() || g.Room()->IsPaused());

        // Exit, then No: the game goes on.
        g.ClickHudButton("_root.Menu");
        g.ClickHudButton("_root.exit");
        EXPECT_TRUE(hud->IsYesNoVisible());
        g.AnswerHudQuestion(false);
        EXPECT_FALSE(hud->IsYesNoVisible() || hud->IsMenuOpen() || g.Room()->IsPaused());

        // A hint starts the recharge; Exit and Yes save and leave to the menu.
        g.ClickHudButton("_root.Hint");
        ASSERT_FALSE(hud->IsHintReady());
        g.Seconds(5);
        const float recharge = TMenuWidget::GetHintRecharge();
        g.ExitToMainMenu();
        g.Seconds(1.5f);
        EXPECT_TRUE(Logged(g, "remove DemoRoomScreen"));
        EXPECT_EQ(g.Room(), nullptr);
        ASSERT_NE(g.Menu(), nullptr);

        // Play continues the room with the compass still recharging.
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Frames(2);
        ASSERT_NE(g.Hud(), nullptr);
        EXPECT_EQ(g.Hud()->GetMode(), 0);
        EXPECT_FALSE(g.Hud()->IsHintReady());
        EXPECT_NEAR(TMenuWidget::GetHintRecharge(), recharge, 1.0f);

        // A window close asks; Yes quits after saving.
        g.ClickObject("Lamp");
        g.Frames(2);
        savePath = SavePath(g);
        beforeQuit = TestSupport::ReadFile(savePath);
        g.RequestClose();
        EXPECT_TRUE(g.Hud()->IsYesNoVisible());
        EXPECT_TRUE(g.Room()->IsPaused());
        g.AnswerHudQuestion(true);
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
    EXPECT_NE(TestSupport::ReadFile(savePath), beforeQuit) << "the lamp's light was saved on the way out";
}

TEST(InGameMenuPlaythrough, TheDemoMinigameShowsItsTwoQuestionPages) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        g.ClickObject(Tesmi::DemoRoomScreen::kMinigameSpot);
        g.Frames(2);
        ASSERT_TRUE(Logged(g, "push DemoMinigameScreen"));
        TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr);
        // The minigame's message holds the HUD's buttons until it closes.
        for (int i = 0; i < 100 && hud->AreButtonsHidden(); ++i) g.Seconds(0.1f);
        const auto question = hud->GetQuestionScreen();
        ASSERT_TRUE(question && question->GetPageScene(0) && question->GetPageScene(1));
        g.ClickHudButton("_root.Question");
        EXPECT_TRUE(hud->IsQuestionScreenVisible());
        g.Seconds(0.6f);
        EXPECT_EQ(question->GetScale(), 1.0f);
        // The next-page button turns the page; a click elsewhere closes it.
        g.ClickWidget(question->GetNextPageButton().get());
        EXPECT_EQ(question->GetCurrentPage(), 1);
        EXPECT_TRUE(hud->IsQuestionScreenVisible());
        g.ClickAt(300, 300);
        g.Seconds(0.6f);
        EXPECT_FALSE(hud->IsQuestionScreenVisible());
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// Brightness of the frame just drawn at a game point (the window is the game's size).
int LumaAt(const std::vector<std::uint32_t>& frame, int width, int x, int y) {
    const std::uint32_t c = frame[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    return (static_cast<int>((c >> 16) & 0xFF) * 3 + static_cast<int>((c >> 8) & 0xFF) * 6 + static_cast<int>(c & 0xFF)) / 10;
}

// As a player sees it: each item one frame (no backing frame around the
// exit button), Continue's word on its button, and the leave question says what it asks above Yes and No.
TEST(InGameMenuPlaythrough, TheItemsAreSingleFramesAndTheLeaveQuestionIsWritten) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Frames(2);
        g.PressKey(kEscape);
        g.Frames(2);
        ASSERT_TRUE(g.Hud()->IsMenuOpen());
        g.Redraw();
        int width = 0, height = 0;
        std::vector<std::uint32_t> frame = g.ReadFrame(width, height);
        ASSERT_GE(width, 1024);
        // Left of the exit button, where a frame of the item's width had its edge.
        EXPECT_LT(LumaAt(frame, width, 403, 470), 110) << "a second frame around the exit button";
        // Inside Continue's frame (the main menu's unlabelled button): its word.
        int word = 0;
        for (int y = 308; y < 352; ++y)
            for (int x = 400; x < 624; ++x) word += LumaAt(frame, width, x, y) > 180;
        EXPECT_GT(word, 40) << "Continue shows no word";

        g.ClickHudButton("_root.exit");
        ASSERT_TRUE(g.Hud()->IsYesNoVisible());
        g.Redraw();
        frame = g.ReadFrame(width, height);
        int light = 0;
        for (int y = 284; y < 318; ++y)
            for (int x = 350; x < 674; ++x) light += LumaAt(frame, width, x, y) > 180;
        EXPECT_GT(light, 40) << "the question's words above Yes and No";
        g.AnswerHudQuestion(false);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The camp of a new game at its first tutorial step ("Click the chest.", its
// text and its pointer), reached by clicks; null (and a failed test) when it
// does not come.
Tesmi::TLocationA* OpenCampAtItsFirstTutorialStep(GameHarness& g) {
    g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    Tesmi::TLocationA* camp = nullptr;
    for (int i = 0; i < 3000 && !camp; ++i) {
        camp = dynamic_cast<Tesmi::TLocationA*>(g.App().GetTopScreen());
        if (!camp || !camp->IsReady() || (camp->GetScreenFader() && camp->GetScreenFader()->mVisible)) {
            camp = nullptr;
            g.Frames(1);
        }
    }
    if (!camp) {
        ADD_FAILURE() << "the camp did not come up";
        return nullptr;
    }
    const auto message = [&] {
        const auto& hint = camp->GetMessageHint();
        return hint && hint->IsShowing() ? hint->GetText() : std::string();
    };
    for (int i = 0; i < 4 && message() != "A_TUTORIAL_HINT_1"; ++i) {
        g.ClickAt(512, 384);  // the opening message goes
        g.Seconds(1);
    }
    if (message() != "A_TUTORIAL_HINT_1" || !Tesmi::PointerHint::Shown()) {
        ADD_FAILURE() << "no tutorial text and pointer at the chest";
        return nullptr;
    }
    return camp;
}

// The camp's first tutorial step; Escape and Settings open the options over
// it. Inside the options' panel every pixel is the dialog's: the frame drawn
// with the dialog differs from the one without it wherever the panel lies,
// as nothing of the camp is drawn over it.
TEST(InGameMenuPlaythrough, TheSettingsLieOverTheCampsTutorialTextAndPointer) {
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_NE(OpenCampAtItsFirstTutorialStep(g), nullptr);
        g.PressKey(kEscape);
        g.ClickHudButton("_root.settings");
        auto* settings = dynamic_cast<Tesmi::SettingsDialog*>(g.Hud()->GetSettingsDialog().get());
        ASSERT_NE(settings, nullptr);
        ASSERT_TRUE(settings->IsShown());
        g.MoveMouse(1000, 740);
        g.Seconds(0.5f);

        const auto panel = settings->GetScene()->FindClip("_root.Panel");
        ASSERT_TRUE(panel);
        // Well inside the panel (456 x 456 round its centre).
        const Tesmi::TesmiVector2 at = panel->GetTranslationAbsolute();
        const int halfW = 200, halfH = 200;
        int width = 0, height = 0;
        g.Redraw();
        const std::vector<std::uint32_t> with = g.ReadFrame(width, height);
        settings->SetVisible(false);
        g.Redraw();
        const std::vector<std::uint32_t> without = g.ReadFrame(width, height);
        settings->SetVisible(true);
        int kept = 0;
        for (int y = static_cast<int>(at.y) - halfH; y < static_cast<int>(at.y) + halfH; ++y)
            for (int x = static_cast<int>(at.x) - halfW; x < static_cast<int>(at.x) + halfW; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(x);
                kept += (with[i] & 0xFFFFFFu) == (without[i] & 0xFFFFFFu);
            }
        EXPECT_LT(kept, 200) << "pixels of the camp drawn over the options' panel";
        g.ClickWidget(settings->GetExitButton().get());
        EXPECT_FALSE(settings->IsShown());
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// The in-game menu opened over the camp's first tutorial step lies over its
// pointer, whose arrow bobs on beside the panel: no pixel of the panel where
// the pointer lies under it moves over a whole bob (a see-through panel let
// the arrow and its mouse show through).
TEST(InGameMenuPlaythrough, TheMenuLiesOverTheCampsTutorialPointer) {
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_NE(OpenCampAtItsFirstTutorialStep(g), nullptr);
        const Tesmi::PointerHint* pointer = Tesmi::PointerHint::Shown();
        g.PressKey(kEscape);
        ASSERT_TRUE(g.Hud()->IsMenuOpen());
        g.MoveMouse(1000, 740);
        g.Seconds(0.5f);

        // The panel's inside, and the pointer's place: its mouse picture, its
        // arrow and the target (game points, unzoomed: the pointer is drawn
        // with the interface).
        const auto square = g.Hud()->GetScene()->FindClip("_root.MenuSquare");
        ASSERT_TRUE(square);
        const auto picture = boost::dynamic_pointer_cast<const Tesmi::TImageExRenderable>(square->GetContentConst());
        ASSERT_TRUE(picture);
        const Tesmi::TesmiVector2 centre = square->GetTranslationAbsolute();
        const int border = 10;
        const int panelLeft = static_cast<int>(centre.x) - picture->GetCellWidth() / 2 + border;
        const int panelTop = static_cast<int>(centre.y) - picture->GetCellHeight() / 2 + border;
        const int panelRight = panelLeft + picture->GetCellWidth() - 2 * border;
        const int panelBottom = panelTop + picture->GetCellHeight() - 2 * border;
        const int left = static_cast<int>(std::min(pointer->mPosX, pointer->mTargetX)) - 32;
        const int top = static_cast<int>(std::min(pointer->mPosY, pointer->mTargetY)) - 32;
        const int right = static_cast<int>(std::max(pointer->mPosX, pointer->mTargetX)) + 32;
        const int bottom = static_cast<int>(std::max(pointer->mPosY, pointer->mTargetY)) + 32;
        ASSERT_TRUE(left < panelRight && panelLeft < right && top < panelBottom && panelTop < bottom)
            << "the pointer lies clear of the panel";

        int width = 0, height = 0;
        const std::vector<std::uint32_t> first = g.ReadFrame(width, height);
        ASSERT_GE(width, 1024);
        int underPanel = 0, besidePanel = 0;
        for (int read = 0; read < 8; ++read) {  // 2 s: a whole bob
            g.Seconds(0.25f);
            const std::vector<std::uint32_t> later = g.ReadFrame(width, height);
            for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
                for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                          static_cast<std::size_t>(x);
                    if ((first[i] & 0xFFFFFFu) == (later[i] & 0xFFFFFFu)) continue;
                    const bool inside = x >= panelLeft && x < panelRight && y >= panelTop && y < panelBottom;
                    ++(inside ? underPanel : besidePanel);
                }
        }
        EXPECT_GT(besidePanel, 0) << "the arrow does not bob beside the panel";
        EXPECT_EQ(underPanel, 0) << "the pointer shows through the menu's panel";
        g.PressKey(kEscape);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}


}  // namespace
