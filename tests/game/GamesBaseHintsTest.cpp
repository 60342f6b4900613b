#include <gtest/gtest.h>

#include <algorithm>

#include "game/TextScreenFixture.h"
#include "support/SceneSupport.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"

namespace {

using GameTest::Log;
using Tesmi::GamesBase;

class HintsTest : public GameTest::TextScreenTest {};

TEST_F(HintsTest, CompleteSetUpMakesFiveQuietCatchersAndOneMajorHintScreen)
{
    screen->Rect() = {112.7f, 50.2f, 800.9f, 40.5f};
    screen->CompleteSetUp(false);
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
    Run(1);
    EXPECT_FALSE(major.IsVisible()) << "not while paused";
    screen->SetPaused(false);
    EXPECT_FALSE(major.IsVisible());
    Run(0.01f);
    EXPECT_TRUE(major.IsVisible());
    EXPECT_NEAR(major.GetRemainingTime(), 300, 0.1f);
}

TEST_F(HintsTest, ShowPointerAtPutsTheBubbleTowardTheCentreAndLocksTheZoom)
{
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
