// Chapter D's set-up and switching: the fire sound from the set-up's last
// switch only, a switch to the current hall that changes nothing, the
// objects container that every hall's scene shows, the unvisited flags, and
// the critical moment on the third wheel taken from a scene.
#include "D23Fixture.h"

#include "scene/ObjectsContainer.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"
#include "support/chapters/ChapterDSteps.h"

using namespace LocationD23Test;
namespace D = TestSupport::ChapterD;

TEST(TLocationD, SetUpStartsTheFireOnceAndASwitchToTheCurrentHallChangesNothing) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        // The set-up's first switch (to D1, current already) does nothing; its
        // last one, back from D3, starts the fire.
        EXPECT_EQ(D::SoundCount(g, TLocationD::kFireSound), 1);
        EXPECT_EQ(d->GetCurrentSubGame(), &d->GetD1());

        // "_root.Items" of every hall shows D1's objects container.
        for (auto* sub : {&d->GetD1(), &d->GetD2(), &d->GetD3()}) {
            const auto clip = sub->mScene->FindClip("_root.Items");
            ASSERT_TRUE(clip);
            EXPECT_EQ(clip->GetContent(), d->GetD1().mContainer);
        }

        // Only D1 has been entered.
        EXPECT_FALSE(d->IsUnvisited(1));
        EXPECT_TRUE(d->IsUnvisited(2));
        EXPECT_TRUE(d->IsUnvisited(3));

        // To D1 again: no sound, the bubble stays, no shadow chain restarted.
        ASSERT_TRUE(D::CloseMessage(g));
        d->ShowDescriptionText("D1_FIRE_HINT2", 0.2f);
        g.Seconds(0.5f);
        const auto shadow = d->GetShadowCommand();
        d->SwitchSubLocation(&d->GetD1());
        g.Seconds(0.5f);
        EXPECT_EQ(Description(*d), "D1_FIRE_HINT2");
        EXPECT_EQ(d->GetShadowCommand(), shadow);
        EXPECT_TRUE(d->IsSwitchDone());
        EXPECT_EQ(D::SoundCount(g, TLocationD::kFireSound), 1);

        // D2 and back: the fire starts again, D2 is visited, D3 not.
        d->SwitchSubLocation(&d->GetD2());
        g.Seconds(0.5f);
        EXPECT_FALSE(d->IsUnvisited(2));
        EXPECT_TRUE(d->IsUnvisited(3));
        d->SwitchSubLocation(&d->GetD1());
        g.Seconds(0.5f);
        EXPECT_EQ(D::SoundCount(g, TLocationD::kFireSound), 2);
    });
}

// The critical-moment screen comes with the third wheel taken from where it
// lay, and not with the fourth.
TEST(TLocationD, ThirdLyingWheelTakenShowsTheCriticalMomentOnce) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(D::CloseMessage(g));
        const auto screen = std::dynamic_pointer_cast<Tesmi::cFadingSceneScreen>(
            d->GetScreens() ? d->GetScreens()->FindScreen("MajorHint") : nullptr);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(d->GetCriticalScene());
        const auto shown = [&] { return screen->IsVisible() && screen->GetScene() == d->GetCriticalScene(); };
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE("wheel " + std::to_string(n));
            auto wheel = MakeItem(*d, TLocationD::kWheel);
            ASSERT_TRUE(d->AddObjectToSubGameAt(wheel, 300, 300, false));
            g.Frames(1);
            ASSERT_TRUE(D::PickLying(g, TLocationD::kWheel.name));
            EXPECT_EQ(d->GetWheelPickups(), n);
            EXPECT_EQ(shown(), n == 3);
            if (shown()) {
                screen->SetVisible(false);
                screen->SetScene(boost::shared_ptr<Tesmi::Scene>());
            }
            d->ReturnHeldItemToInventory();
            g.Seconds(0.5f);
        }
        EXPECT_EQ(Carried(*d, "Wheel"), 4);
    });
}
