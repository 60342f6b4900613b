#include <gtest/gtest.h>

#include "core/TesmiAppBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"
#include "support/TestGameScreen.h"

namespace {

using Tesmi::cFadingSceneScreen;
using Tesmi::cFadingScreen;

class OverlayScreens : public ::testing::Test {
protected:
    OverlayScreens() { app.GetWidgetManager()->AddWidget(&game); }
    ~OverlayScreens() override
    {
        game.GetScreens()->Clear();
        app.GetWidgetManager()->RemoveWidget(&game);
        Tesmi::GamesBase::ReleaseStatics();
    }
    void Run(float seconds, std::shared_ptr<Tesmi::cScreen> screen)
    {
        for (float t = 0; t < seconds - 1e-3f; t += 0.25f)
            screen->Update(0.25f);
    }

    Tesmi::TesmiAppBase app;
    TestSupport::TestGameScreen game{&app};
};

TEST_F(OverlayScreens, SceneScreenHidesAfterItsTimeOrAtAClick)
{
    auto screen = std::make_shared<cFadingSceneScreen>();
    screen->SetAutoHideTime(300);
    ASSERT_EQ(game.AddSubScreen("MajorHint", screen), screen);
    EXPECT_FALSE(screen->IsVisible()) << "hidden after its set-up";
    ASSERT_EQ(screen->GetWidgets().size(), 1u);
    auto* catcher = static_cast<Tesmi::ButtonEx*>(screen->GetWidgets()[0].get());
    EXPECT_TRUE(catcher->mDisabled);
    EXPECT_EQ(catcher->mWidth, 1024);
    EXPECT_TRUE(catcher->mHitWhenHidden && catcher->mMouseAllowed);

    int hidden = 0;
    screen->SetOnHidden([&] { ++hidden; });
    screen->Show();
    EXPECT_FALSE(catcher->mDisabled);
    Run(300, screen);
    EXPECT_EQ(screen->GetStep(), cFadingScreen::kStepFalling);
    EXPECT_TRUE(screen->IsVisible());
    Run(0.5f, screen);
    EXPECT_FALSE(screen->IsVisible());
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(catcher->mDisabled);

    screen->Show();
    Run(1, screen);
    EXPECT_EQ(screen->GetColor(), 0xFFFFFFFFu);
    catcher->MouseDown(5, 5, 0, 1);
    EXPECT_EQ(screen->GetStep(), cFadingScreen::kStepFalling);
    screen->Update(0.25f);
    EXPECT_EQ(screen->GetColor(), 0x7FFFFFFFu);
    EXPECT_EQ(hidden, 1) << "the callback ran once";
}

TEST_F(OverlayScreens, FadesIgnoreRepeatsAndANameKeepsItsScreen)
{
    auto screen = std::make_shared<cFadingScreen>();
    screen->Hide();
    EXPECT_EQ(screen->GetStep(), cFadingScreen::kStepFalling);
    Run(1, screen);
    EXPECT_FALSE(screen->IsVisible());
    screen->Hide();
    EXPECT_EQ(screen->GetStep(), cFadingScreen::kStepNone) << "hiding a hidden screen does nothing";
    screen->Show();
    Run(0.5f, screen);
    screen->Hide();
    screen->Update(0.25f);
    screen->Show();
    EXPECT_EQ(screen->GetStep(), cFadingScreen::kStepFalling) << "showing while fading out does nothing";
    Run(1, screen);
    EXPECT_FALSE(screen->IsVisible());

    auto first = std::make_shared<cFadingSceneScreen>();
    game.AddSubScreen("Hint", first);
    EXPECT_EQ(game.AddSubScreen("Hint", std::make_shared<cFadingSceneScreen>()), first);
    EXPECT_EQ(first->GetWidgets().size(), 2u) << "set up a second time";
    EXPECT_FALSE(game.AddSubScreen("Other", nullptr));
    game.GetScreens()->Clear();
    EXPECT_EQ(first->GetManager(), nullptr);
    EXPECT_FALSE(first->AddImageButton(nullptr, nullptr, nullptr)) << "no manager";
}

}  // namespace
