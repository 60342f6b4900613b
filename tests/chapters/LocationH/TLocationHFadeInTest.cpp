// Chapter H continued from the chain's link: while the hall fades in from
// black, a click where H1's key shows takes it at once.
#include "HFixture.h"

#include "game/Item.h"
#include "scene/ObjectsContainer.h"
#include "shell/TMenuScreen.h"
#include "support/chapters/ChapterChain.h"

using namespace LocationHTest;

TEST(TLocationH, AClickOnH1sKeyWhileTheHallFadesInTakesIt) {
    GameHarness game;
    ChapterDriver driver(game);
    ASSERT_TRUE(TestSupport::SeedFromChain(game, TLocationH::kClassName));
    driver.Run([&](GameHarness& g) {
        g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
        TLocationH* c = nullptr;
        // Advances one frame at a time and only while the chapter is not ready, so no extra frame
        // of the fade passes before the checks below. After 900 frames without it, c stays null
        // and the assert ends the run.
        for (int i = 0; i < 900 && !c; ++i) {
            TLocationH* found = Chapter(g);
            if (found && found->IsSetUp() && found->IsReady() && !found->IsLoadPending())
                c = found;
            else
                g.Frames(1);
        }
        ASSERT_NE(c, nullptr);
        // Guards the test's premise: with the fader already gone, the click would say nothing
        // about input during the fade.
        ASSERT_TRUE(c->GetScreenFader() && c->GetScreenFader()->mVisible) << "the hall still fades in";
        std::vector<Tesmi::ObjectsContainer::ObjectPtr> objects;
        c->GetH1().mContainer->CopyObjectsTo(objects);
        const auto key = std::find_if(objects.begin(), objects.end(),
                                      [](const auto& object) { return object && object->GetName() == "Key"; });
        ASSERT_NE(key, objects.end());
        ClickOn(g, **key);
        g.Seconds(1.5f);
        // Carried also counts a key still flying to the bar, so the flight need not have ended.
        EXPECT_TRUE(Carried(*c, "Key")) << "the first click takes the key";
        g.CloseWindow();
    });
}
