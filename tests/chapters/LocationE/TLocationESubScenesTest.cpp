// Moving between chapter E's sub-scenes: to the current one changes
// nothing; E5 entered and left with its list idle, running and finished
// switches the HUD and the bar as the list needs; the stream's water is
// heard in E2 only and not while the set-up passes it; the animal heads move
// in E1 and E2 only, and never in a scene without heads; the held items
// that E2 and E4 watch for.
#include "ChapterEFixture.h"

#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TTransform.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"

using namespace LocationETest;

namespace {

// How often a head of the current scene slid out during `seconds`.
int HeadMoves(GameHarness& g, TLocationE& e, int heads, float seconds) {
    int moves = 0;
    bool out = false;
    for (float t = 0; t < seconds; t += 0.1f) {
        bool now = false;
        for (int n = 1; n <= heads; ++n) {
            const auto clip = e.GetCurrentSubGame()->mScene->FindClip("_root.AnimalHead" + std::to_string(n));
            if (clip && clip->GetTranslation().y < 139.5f) now = true;
        }
        if (now && !out) ++moves;
        out = now;
        g.Seconds(0.1f);
    }
    return moves;
}

}  // namespace

TEST(TLocationE, ToTheCurrentSubSceneChangesNothingAndTheWaterIsHeardInE2Only) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(WaterStarts(g), 0) << "silent while the set-up passes E2";
        CloseMessages(g, *e);
        e->ShowDescriptionText("E1_START_HINT", 0.2f);
        g.Seconds(0.5f);
        Goto(g, *e, 1);
        EXPECT_TRUE(e->IsDescriptionShown()) << "nothing happened";
        EXPECT_EQ(HudMode(g), 0);
        Goto(g, *e, 2);
        EXPECT_EQ(WaterStarts(g), 1);
        EXPECT_FALSE(e->IsNotVisited(2));
        Goto(g, *e, 2);
        EXPECT_EQ(WaterStarts(g), 1) << "the current one again: no new start";
        Goto(g, *e, 3);
        Goto(g, *e, 2);
        EXPECT_EQ(WaterStarts(g), 2) << "entering E2 again starts it again";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// E5 with its list idle (its start message up), running and finished; E4 with its list idle.
TEST(TLocationE, E5SwitchesTheHudToItsListUntilTheListIsFinished) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        CloseMessages(g, *e);
        const auto& list = e->GetE5List();
        ASSERT_TRUE(list);

        // First entry: the start message is up, the list waits for it.
        Goto(g, *e, 5);
        EXPECT_EQ(HudMode(g), 1);
        EXPECT_FALSE(e->GetInventory()->mActive);
        EXPECT_TRUE(list->IsActive());
        EXPECT_TRUE(e->IsMessageShown());
        EXPECT_FALSE(list->IsRunning());
        CloseMessages(g, *e);
        EXPECT_TRUE(list->IsRunning()) << "the closed message starts it";
        Goto(g, *e, 1);
        EXPECT_EQ(HudMode(g), 0);
        EXPECT_TRUE(e->GetInventory()->mActive);

        // Running: back into list mode, the held machete back in the bar.
        e->PickItem(e->GetInventory()->GetGroup(0).mItems.front().get());
        g.Frames(2);
        Goto(g, *e, 5);
        EXPECT_FALSE(e->GetHeldItem());
        EXPECT_EQ(HudMode(g), 1);
        EXPECT_TRUE(list->IsRunning());

        // Finished: every thing found; the win gives the bar back, and the
        // walks out and in again leave it.
        for (const auto& entry : std::vector<Tesmi::HiddenObjectsList::sHiddenType>(list->GetEntries()))
            for (int n = 0; n < entry.mTotal; ++n) list->MarkFound(entry.mKey);
        g.Seconds(1);
        EXPECT_TRUE(e->IsE5Finished());
        EXPECT_EQ(HudMode(g), 0) << "the win's bar";
        Goto(g, *e, 1);
        EXPECT_EQ(HudMode(g), 0);
        Goto(g, *e, 5);
        EXPECT_EQ(HudMode(g), 0) << "a finished list is not shown again";

        // E4 with its list not in play keeps the bar.
        e->GetHud()->SetMode(0);
        Goto(g, *e, 4);
        EXPECT_EQ(HudMode(g), 0);
        EXPECT_TRUE(e->GetInventory()->mActive);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// With no start message, or once it was shown, entering E5 starts the list at once.
TEST(TLocationE, E5EnteredWithNoMessageUpStartsItsList) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        CloseMessages(g, *e);
        e->GetSub(5).mStartHintShown = true;
        Goto(g, *e, 5);
        EXPECT_FALSE(e->IsMessageShown());
        EXPECT_TRUE(e->GetE5List()->IsRunning());
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Heads move every 7 to 12 s in E1 and E2; none move elsewhere or in a scene
// whose "AnimalHeadsCount" is gone.
TEST(TLocationE, AnimalHeadsMoveInE1AndE2Only) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        CloseMessages(g, *e);
        const int inE1 = HeadMoves(g, *e, 3, 60);
        EXPECT_GE(inE1, 4);
        EXPECT_LE(inE1, 9);
        Goto(g, *e, 3);
        g.Seconds(30);
        Goto(g, *e, 2);
        EXPECT_GE(HeadMoves(g, *e, 2, 25), 1) << "E2 has two heads";
        // Without the count the chain goes on but moves nothing.
        e->GetSub(2).mScene->SetVariable("AnimalHeadsCount", Tesmi::sVar());
        g.Seconds(2.5f);  // a head on its way out comes back first
        EXPECT_EQ(HeadMoves(g, *e, 2, 30), 0);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Outside E1 and E2 the heads' chain re-arms every 5 s: back in E1 from a
// long stay in E3, E4 or E5, a head slides out within 5 s, every time (a
// chain waiting 7 to 12 s would miss most of these).
TEST(TLocationE, TheHeadsChainReArmsEveryFiveSecondsOutsideE1AndE2) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        CloseMessages(g, *e);
        Goto(g, *e, 4);
        CloseMessages(g, *e);
        e->GetHud()->SetMode(0);
        const std::pair<int, float> stays[] = {{3, 17.3f}, {4, 18.1f}, {5, 16.6f}, {3, 19.4f}, {4, 17.0f}, {3, 18.7f}};
        for (const auto& [sub, seconds] : stays) {
            SCOPED_TRACE("a stay in E" + std::to_string(sub));
            e->GotoSubScene(&e->GetSub(sub));
            g.Seconds(seconds);
            CloseMessages(g, *e);
            e->GotoSubScene(&e->GetSub(1));
            EXPECT_EQ(HeadMoves(g, *e, 3, 5.1f), 1);
            g.Seconds(2.5f);  // the head back in
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// "BetterRock" held in E2 switches the balance each time; the axe held in E4
// shows its critical moment the first time only.
TEST(TLocationE, HeldItemsSwitchTheBalanceEachTimeAndShowTheAxeScreenOnce) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        CloseMessages(g, *e);
        Goto(g, *e, 2);
        CloseMessages(g, *e);
        const auto shown = [&](const char* path) {
            const auto image = Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(e->GetSub(2).mScene, path);
            EXPECT_TRUE(image) << path;
            return image && image->IsVisible();
        };
        boost::shared_ptr<Tesmi::Item> rock;
        ASSERT_TRUE(e->GiveItemByNameOut(TLocationE::kBetterRock, rock));
        for (int round = 0; round < 2; ++round) {
            e->mEnableImageA("_root.Balance4", true);
            e->mEnableImageA("_root.Rope4", true);
            e->mEnableImageA("_root.Balance2", false);
            ASSERT_TRUE(e->PickItem(rock.get()));
            g.Frames(2);
            EXPECT_FALSE(shown("_root.Balance4"));
            EXPECT_FALSE(shown("_root.Rope4"));
            EXPECT_TRUE(shown("_root.Balance2"));
            e->ReturnHeldItemToInventory();
            g.Seconds(1);
        }

        Goto(g, *e, 4);
        CloseMessages(g, *e);
        const auto screen = std::dynamic_pointer_cast<Tesmi::cFadingSceneScreen>(
            e->GetScreens() ? e->GetScreens()->FindScreen("MajorHint") : nullptr);
        ASSERT_TRUE(screen);
        boost::shared_ptr<Tesmi::Item> axe;
        ASSERT_TRUE(e->GiveItemByNameOut(TLocationE::kAxe, axe));
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(e->PickItem(axe.get()));
            g.Frames(2);
            EXPECT_EQ(screen->IsVisible() && screen->GetScene() == e->GetCriticalMoment(1), round == 0);
            EXPECT_TRUE(e->IsAxeHintShown());
            screen->SetVisible(false);
            screen->SetScene(boost::shared_ptr<Tesmi::Scene>());
            e->ReturnHeldItemToInventory();
            g.Seconds(1);
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
