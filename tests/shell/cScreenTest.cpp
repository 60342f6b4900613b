/*
 * Checks screens laid over a game screen: how they fade in and out, hide by timer or click, pass a
 * press on to what lies under them, and survive a second set-up under the same name. The fixture
 * joins an application, a game screen and a scene loader. Each test adds screens to the game or
 * makes them directly, then moves time on by hand through Update, so no real clock is involved.
 * Presses go either straight to a screen's catcher button or through the widget manager. For the
 * question screen, a marker clip in the page records where drawing placed it.
 */
#include <cmath>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "core/TesmiAppBase.h"
#include "graphics/GuiGraphics.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/cQuestionScreen.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"
#include "scene/SceneTestSupport.h"
#include "support/TestGameScreen.h"

namespace {

using Tesmi::cFadingSceneScreen;
using Tesmi::cFadingScreen;

// Members are destroyed in reverse order, so app, which game points to, must stay declared before
// game.
class OverlayScreens : public ::testing::Test {
protected:
    OverlayScreens() { app.GetWidgetManager()->AddWidget(&game); }
    ~OverlayScreens() override
    {
        // The screens go while the game is still attached to the widget manager and both are
        // alive; the statics are released last.
        game.GetScreens()->Clear();
        app.GetWidgetManager()->RemoveWidget(&game);
        Tesmi::GamesBase::ReleaseStatics();
    }
    // Advances in quarter-second steps, rounding up to whole ones: Run(0.5f) makes two updates and
    // Run(300) makes 1200. A quarter is exact in binary, so the sum does not drift over long runs.
    void Run(float seconds, std::shared_ptr<Tesmi::cScreen> screen)
    {
        for (float t = 0; t < seconds - 1e-3f; t += 0.25f)
            screen->Update(0.25f);
    }

    Tesmi::TesmiAppBase app;
    TestSupport::TestGameScreen game{&app};
    SceneTest::SceneFiles files;
};

TEST_F(OverlayScreens, SceneScreenHidesAfterItsTimeOrAtAClick)
{
    auto screen = std::make_shared<cFadingSceneScreen>();
    screen->SetAutoHideTime(300);
    ASSERT_EQ(game.AddSubScreen("MajorHint", screen), screen);
    EXPECT_FALSE(screen->IsVisible()) << "hidden after its set-up";
    // An ASSERT, since the next line reads element 0.
    ASSERT_EQ(screen->GetWidgets().size(), 1u);
    auto* catcher = static_cast<Tesmi::ButtonEx*>(screen->GetWidgets()[0].get());
    EXPECT_TRUE(catcher->mDisabled);
    EXPECT_EQ(catcher->mWidth, 1024);
    // The catcher draws nothing, so it must be hit while hidden to notice clicks. It is disabled
    // whenever the screen is hidden, or it would go on catching presses.
    EXPECT_TRUE(catcher->mHitWhenHidden && catcher->mMouseAllowed);

    int hidden = 0;
    screen->SetOnHidden([&] { ++hidden; });
    screen->Show();
    EXPECT_FALSE(catcher->mDisabled);
    // The time runs out within these updates, but that only starts the fade: the screen stays
    // visible until the next half second has passed.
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
    // Half of the half-second fade is over: 255 * 0.5 = 127.5, cut to 0x7F in the alpha byte. The
    // colour bytes stay at FF.
    EXPECT_EQ(screen->GetColor(), 0x7FFFFFFFu);
    EXPECT_EQ(hidden, 1) << "the callback ran once";
}

// The player clicks the thing the hint is about: the press hides the hint
// and the button under it takes the press and its click.
TEST_F(OverlayScreens, APressOnASceneScreenHidesItAndReachesTheButtonUnderIt)
{
    auto screen = std::make_shared<cFadingSceneScreen>();
    ASSERT_EQ(game.AddSubScreen("MajorHint", screen), screen);
    const std::shared_ptr<Tesmi::ButtonEx> under = game.CreateImageButton(nullptr, nullptr, nullptr, 0);
    ASSERT_TRUE(under);
    // The button has no images to take a size from. It covers 100 to 150 on both axes, so 120,120
    // hits it and 600,600 misses.
    under->ResizeWithHitRect(100, 100, 50, 50);
    under->SetVisible(false);
    under->SetHitWhenHidden(true);
    under->mMouseAllowed = true;
    int clicks = 0;
    under->SetClickCallback([&] { ++clicks; });
    screen->Show();
    Run(1, screen);
    // The button was made after the screen was set up, so the screen is raised to make the press
    // meet its catcher first.
    screen->BringToFront();
    Tesmi::WidgetManager& widgets = *app.GetWidgetManager();
    widgets.MouseMove(120, 120);
    widgets.MouseDown(120, 120, 1);
    widgets.MouseUp(120, 120, 1);
    EXPECT_EQ(screen->GetStep(), cFadingScreen::kStepFalling) << "the press hides the screen";
    EXPECT_EQ(clicks, 1) << "the button under it took the click";
    // A press where nothing lies under it only hides the screen again.
    Run(1, screen);
    screen->Show();
    Run(1, screen);
    widgets.MouseDown(600, 600, 1);
    widgets.MouseUp(600, 600, 1);
    EXPECT_EQ(screen->GetStep(), cFadingScreen::kStepFalling);
    EXPECT_EQ(clicks, 1);
}

TEST_F(OverlayScreens, FadesIgnoreRepeatsAndANameKeepsItsScreen)
{
    // This screen is never added to a manager; fading needs only Update.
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
    // The name is taken, so the new screen is dropped and the first one is returned, after being
    // set up again.
    EXPECT_EQ(game.AddSubScreen("Hint", std::make_shared<cFadingSceneScreen>()), first);
    EXPECT_EQ(first->GetWidgets().size(), 1u) << "set up a second time, its first catcher gone";
    EXPECT_EQ(first->GetWidgets()[0]->GetParent(), app.GetWidgetManager().get());
    EXPECT_FALSE(game.AddSubScreen("Other", nullptr));
    game.GetScreens()->Clear();
    EXPECT_EQ(first->GetManager(), nullptr);
    EXPECT_FALSE(first->AddImageButton(nullptr, nullptr, nullptr)) << "no manager";
}

// Where a page's centre is drawn: the world matrix its content last got.
class Spot : public Tesmi::TRenderable {
public:
    Tesmi::TClipContent* Clone() const override { return new Spot(*this); }
    void Draw(Tesmi::Graphics*, const Tesmi::TesmiTransform2D* matrix) override
    {
        if (matrix)
            at = Tesmi::TesmiVector2(matrix->m20, matrix->m21);
    }
    // No expected position is negative, so a marker that was never drawn fails the comparisons.
    Tesmi::TesmiVector2 at{-1, -1};
};

// A page whose child "Centre" marks the middle of the window.
boost::shared_ptr<Tesmi::Scene> Page(const SceneTest::SceneFiles& files, boost::shared_ptr<Spot>* spot = nullptr)
{
    bool loaded = false;
    const boost::shared_ptr<Tesmi::Scene> scene =
        files.Load("<scene><root><clip name='Corner' transx='12' transy='34'/></root></scene>", &loaded);
    EXPECT_TRUE(loaded);
    const auto marker = boost::make_shared<Spot>();
    scene->GetRoot()->AddNewChildFrom(marker, "Centre")->SetTranslation(512, 384);
    if (spot)
        *spot = marker;
    return scene;
}

TEST_F(OverlayScreens, AQuestionPageGrowsFromTheCornerAndShrinksBackAtAClick)
{
    auto question = std::make_shared<cQuestionScreen>();
    ASSERT_EQ(game.AddSubScreen("Question", question), question);
    EXPECT_FALSE(question->IsVisible());
    EXPECT_EQ(question->GetAlpha(), 0.0f);
    const auto next = question->GetNextPageButton();
    ASSERT_TRUE(next && question->GetCatcher());
    EXPECT_EQ(next->mX, 448);
    EXPECT_EQ(next->mY, 640);
    EXPECT_EQ(next->mWidth, 140);
    EXPECT_EQ(next->mHeight, 40);
    EXPECT_FALSE(next->mHitWhenHidden) << "no second page";

    boost::shared_ptr<Spot> spot;
    const auto page = Page(files, &spot);
    // Page numbers are clamped to 0 and 1: -3 lands on page 0 here, and 5 on page 1 in the next
    // test.
    question->SetPageScene(-3, page);
    EXPECT_EQ(question->GetPageScene(0), page);
    // A page given again is not moved again.
    question->SetPageScene(0, page);
    // Setting a page shifts its content by (-512, -384), putting the window's centre at the origin
    // so that scaling works around it. A second shift would leave Centre at (-512, -384).
    EXPECT_EQ(page->FindClip("_root.Centre")->GetTranslation(), Tesmi::TesmiVector2(0, 0));
    EXPECT_EQ(page->FindClip("_root.Corner")->GetTranslation(), Tesmi::TesmiVector2(12 - 512, 34 - 384));

    question->Show();
    EXPECT_FLOAT_EQ(question->GetScale(), 0.01f);
    Tesmi::GuiGraphics g;
    question->Draw(&g);
    // The centre travels from (160, 730) to (512, 384) in step with the scale. At 0.01 it is at
    // (163.52, 726.54).
    EXPECT_NEAR(spot->at.x, 160 + 352 * 0.01f, 0.01f);
    EXPECT_NEAR(spot->at.y, 730 - 346 * 0.01f, 0.01f);
    Run(0.25f, question);
    // The scale grows by 2 a second: 0.01 + 2 * 0.25 = 0.51. The alpha runs separately and is at
    // one half, 127; taken from the scale it would be 130.
    EXPECT_NEAR(question->GetScale(), 0.51f, 1e-4f);
    EXPECT_EQ(question->GetPageColor() >> 24, 127u);
    Run(0.25f, question);
    // The second step would reach 1.01, so the scale is held at 1 and the speed drops to zero.
    EXPECT_EQ(question->GetScale(), 1.0f);
    EXPECT_EQ(question->GetScaleSpeed(), 0.0f);
    question->Draw(&g);
    EXPECT_EQ(spot->at, Tesmi::TesmiVector2(512, 384));
    EXPECT_EQ(page->GetRoot()->GetScale(), Tesmi::TesmiVector2(1, 1));

    // Shown again: the timer restarts, the growth does not.
    Run(1, question);
    // The display timer counts down, so a restart shows as a larger value.
    const float left = question->GetDisplayTimer();
    question->Show();
    EXPECT_GT(question->GetDisplayTimer(), left);
    EXPECT_EQ(question->GetScale(), 1.0f);

    question->GetCatcher()->MouseDown(5, 5, 0, 1);
    EXPECT_EQ(question->GetScaleSpeed(), -2.0f);
    Run(0.5f, question);
    EXPECT_FALSE(question->IsVisible());
    // Shrinking from 1 at 2 a second would reach 0 after half a second; the scale stops at its
    // lower limit of 0.01.
    EXPECT_NEAR(question->GetScale(), 0.01f, 1e-6f);
    EXPECT_TRUE(question->GetCatcher()->mDisabled);
}

TEST_F(OverlayScreens, TheNextPageButtonTurnsOnlyWithTwoPagesAndASecondSetUpKeepsOneOfEach)
{
    auto question = std::make_shared<cQuestionScreen>();
    game.AddSubScreen("Question", question);
    question->SetPageScene(0, Page(files));
    // With a single page set, this call must not turn to an empty one.
    question->OnNextPage();
    question->SetPageScene(5, Page(files));
    EXPECT_TRUE(question->GetPageScene(1));
    EXPECT_TRUE(question->GetNextPageButton()->mHitWhenHidden);
    // Page 1 is current once both pages are set. The two clicks then wrap round to 0 and back to
    // 1.
    std::vector<int> pages{question->GetCurrentPage()};
    for (int i = 0; i < 2; ++i) {
        question->GetNextPageButton()->mOnClick();
        pages.push_back(question->GetCurrentPage());
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 0, 1}));

    // Counted before the second set-up: equal counts afterwards show that the new catcher and
    // button replaced the old ones, both in the widget manager and in the game's own list.
    const std::size_t children = app.GetWidgetManager()->GetChildren().size();
    const std::size_t owned = game.mAddedWidgets.size();
    EXPECT_EQ(game.AddSubScreen("Question", std::make_shared<cQuestionScreen>()), question);
    EXPECT_EQ(question->GetWidgets().size(), 2u);
    EXPECT_EQ(app.GetWidgetManager()->GetChildren().size(), children);
    EXPECT_EQ(game.mAddedWidgets.size(), owned);
    EXPECT_TRUE(question->GetNextPageButton()->mHitWhenHidden) << "the second page is still there";
}

}  // namespace
