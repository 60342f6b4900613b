/*
 * Checks how a game screen sets up and tears down the widgets that show hints, pointers and hover
 * texts. The screen, its widget manager, the zoom and the app come from the shared fixture, which
 * also feeds in clicks and lets time pass. A test first completes the set-up where it needs the
 * catchers or the major-hint screen, then asks for a hint and reads back flags, HUD entries or
 * drawing commands. Requests that show something later need an update before their result can be
 * seen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/TextScreenFixture.h"
#include "support/SceneSupport.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/widgets/DrawLog.h"
#include "graphics/widgets/Hint.h"

namespace {

using GameTest::Log;
using Tesmi::GamesBase;

class HintsTest : public GameTest::TextScreenTest {};

TEST_F(HintsTest, CompleteSetUpMakesFiveQuietCatchersAndOneMajorHintScreen)
{
    // The fractions show that the catcher's rectangle is cut to whole numbers and not rounded:
    // 112.7 gives 112 and 800.9 gives 800.
    screen->Rect() = {112.7f, 50.2f, 800.9f, 40.5f};
    screen->CompleteSetUp(false);
    // This is a copy, so the old catchers can still be compared after the second set-up has
    // replaced them.
    const auto first = screen->Catchers();
    for (const auto& catcher : first) {
        ASSERT_TRUE(catcher);
        EXPECT_FALSE(catcher->mVisible);
        EXPECT_FALSE(catcher->GetHitWhenHidden());
        EXPECT_TRUE(catcher->mMouseAllowed);
        EXPECT_TRUE(manager().HasWidget(catcher.get()));
    }
    const auto& rect = *screen->DescriptionCatcher();
    EXPECT_EQ(std::vector<int>({int(rect.mX), int(rect.mY), rect.mWidth, rect.mHeight}),
              std::vector<int>({112, 50, 800, 40}));
    EXPECT_EQ(first[0]->mWidth, 1024);
    EXPECT_EQ(first[0]->mHeight, 768);
    EXPECT_TRUE(screen->IsReady());

    screen->CreateClickCatchersOnce();
    EXPECT_EQ(screen->Catchers(), first) << "kept";
    const auto major = screen->MajorHint();
    screen->CompleteSetUp(false);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_NE(screen->Catchers()[i], first[i]) << "replaced " << i;
        EXPECT_FALSE(manager().HasWidget(first[i].get())) << "the old one left the tree " << i;
    }
    for (const auto& old : first) {
        // The screen's own list must drop the replaced catchers too, or it would grow with each
        // set-up.
        const auto& owned = screen->mAddedWidgets;
        EXPECT_EQ(std::find(owned.begin(), owned.end(), old.get()), owned.end()) << "replaced catchers are not kept";
    }
    EXPECT_EQ(screen->MajorHint(), major);
    EXPECT_EQ(screen->GetScreens()->GetScreens().size(), 1u);
    EXPECT_TRUE(screen->GetScreens()->FindScreen("MajorHint"));
}

TEST_F(HintsTest, TheHintCatcherRunsTheScreensOwnEndHint)
{
    screen->CompleteSetUp(false);
    screen->ShowHighlightFor(5, 170, 0.2f);
    screen->SetHintCatcherActive(true);
    Click(10, 10);
    EXPECT_EQ(screen->endHintCalls, 1);
    EXPECT_FALSE(screen->HintActive());
    EXPECT_FALSE(screen->HintCatcher()->GetHitWhenHidden());
    EXPECT_EQ(screen->Hud()->holes, (Log{"0,0 off"}));
}

TEST_F(HintsTest, EndHintWithoutAHintLeavesTheHudButtonsAlone)
{
    // Set beforehand, so that an EndHint that changed the buttons without a hint to end would show
    // here.
    screen->Hud()->buttonsHidden = true;
    screen->EndHint();
    EXPECT_TRUE(screen->Hud()->buttonsHidden);
    EXPECT_EQ(screen->Hud()->holes, (Log{"0,0 off"}));
    EXPECT_FALSE(screen->HintActive());
}

TEST_F(HintsTest, TheMajorHintScreenShowsOneUpdateLaterForItsTime)
{
    screen->CompleteSetUp(false);
    const auto& major = *screen->MajorHint();
    screen->ShowMajorHintScreen(nullptr);
    screen->SetPaused(true);
    screen->ShowMajorHintScreen(TestSupport::MakeEmptyScene());
    // A whole second passes while paused and the request stays pending; the first update after the
    // pause carries it out.
    Run(1);
    EXPECT_FALSE(major.IsVisible()) << "not while paused";
    screen->SetPaused(false);
    EXPECT_FALSE(major.IsVisible());
    Run(0.01f);
    EXPECT_TRUE(major.IsVisible());
    // The update that shows the screen may already count against its time, hence the tolerance.
    EXPECT_NEAR(major.GetRemainingTime(), 300, 0.1f);
}

// While the major-hint panel shows, the hover text of what the pointer
// rested on is not drawn over it (a slot's name stood on the panel); once
// the panel has gone it is drawn again.
TEST_F(HintsTest, TheHoverTextWaitsWhileTheMajorHintPanelShows)
{
    screen->CompleteSetUp(false);
    app.SetText("TIP", L"Turtle slot");
    const auto hover = screen->GetHoverHint();
    hover->SetText("TIP");
    // 60 outlasts the updates below, at most 0.01 + 0.01 + 20 * 0.1 = 2.02, so the hover text
    // cannot simply run out.
    hover->Show(60);
    Run(0.01f);
    const auto overlays = [&] {
        Tesmi::Graphics g;
        Tesmi::GuiGraphics* gui = Tesmi::GetGuiGraphics(&g);
        // Cleared before and after drawing, so that the lines hold the overlays' commands alone.
        gui->ClearCommands();
        screen->DrawOverlays(&g);
        const std::vector<std::string> lines = Tesmi::DescribeDrawing(*gui);
        gui->ClearCommands();
        return lines;
    };
    const std::vector<std::string> withHover = overlays();
    ASSERT_FALSE(withHover.empty()) << "the hover text is drawn";
    screen->ShowMajorHintScreen(TestSupport::MakeEmptyScene());
    Run(0.01f);
    ASSERT_TRUE(screen->MajorHint()->IsVisible());
    EXPECT_TRUE(overlays().empty()) << "drawn over the major-hint panel";
    screen->MajorHint()->Hide();
    // Hiding may take several updates; the bound of 20 keeps a panel that stays up from hanging
    // the test.
    for (int i = 0; i < 20 && screen->MajorHint()->IsVisible(); ++i) Run(0.1f);
    ASSERT_FALSE(screen->MajorHint()->IsVisible());
    EXPECT_FALSE(overlays().empty()) << "not drawn again once the panel has gone";
}

TEST_F(HintsTest, ShowPointerAtPutsTheBubbleTowardTheCentreAndLocksTheZoom)
{
    // The target lies left of and below the centre of the 1024 by 768 screen, so the bubble goes
    // 120 right and 120 up: (220, 580).
    screen->ShowPointerAt(Tesmi::TesmiVector2(100, 700));
    EXPECT_EQ(screen->TutorialPointer().mPosX, 220);
    EXPECT_EQ(screen->TutorialPointer().mPosY, 580);
    EXPECT_EQ(screen->TutorialPointer().mTargetX, 100);
    EXPECT_EQ(screen->TutorialPointer().mMouseImage, -1);
    EXPECT_TRUE(zoom->IsLocked());
    manager().RemoveWidget(screen.get());
    EXPECT_FALSE(zoom->IsLocked()) << "leaving the tree unlocks it";
}

}  // namespace
