// Chapter I's delayed steps: two clicks within the transition push a
// minigame once, the stalactites flying in 2 s after their search survive a
// close and Continue in between, and a game closed inside the search
// continues in it.
#include "IFixture.h"

#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/Trap/TrapMiniGame.h"

#include <functional>

using namespace LocationITest;

namespace {

struct DoubleClick {
    const char* name;
    const char* clicked;
    std::function<void(TLocationI&)> before;
    std::function<std::shared_ptr<Tesmi::Widget>(TLocationI&)> object;
    std::function<int(GameHarness&)> pushed;
};

}  // namespace

TEST(TLocationIPendingSteps, TwoClicksWithinTheTransitionPushTheMinigameOnce) {
    const DoubleClick cases[] = {
        {"the trap's pointer", "M1", [](TLocationI&) {},
         [](TLocationI& c) -> std::shared_ptr<Tesmi::Widget> { return c.GetTrapGame(); },
         [](GameHarness& g) { return OnStack<Tesmi::TrapMiniGame>(g); }},
        {"gate 1's doorway", "I2Door", [](TLocationI& c) { c.mWinTrap(); },
         [](TLocationI& c) -> std::shared_ptr<Tesmi::Widget> { return c.GetGateGame(0); },
         [](GameHarness& g) { return OnStack<Tesmi::SlidersMinigame>(g); }},
    };
    for (const DoubleClick& one : cases) {
        SCOPED_TRACE(one.name);
        GameHarness game;
        game.Run([&](GameHarness& g) {
            TLocationI* c = OpenChapter(g);
            ASSERT_NE(c, nullptr);
            CloseBubbles(g, *c);
            one.before(*c);
            const auto object = Object(c->GetI1(), one.clicked);
            ASSERT_TRUE(object);
            Click(*object);
            g.Frames(2);
            Click(*object);
            EXPECT_TRUE(c->IsPushPending());
            g.Seconds(3);
            EXPECT_EQ(one.pushed(g), 1);
            EXPECT_TRUE(one.object(*c));
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

// The search won, then a close within the 2 s: the timed step is saved by
// its registered name and brings the stalactites after the Continue.
TEST(TLocationIPendingSteps, TheStalactitesFlyInAfterACloseWithinTheirTwoSeconds) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        c->mWinTrap();
        c->mStalsWin();
        g.Seconds(0.5f);
        EXPECT_FALSE(Carries(*c, "StalsAll"));
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationI* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsStalsHOWon());
        g.Seconds(3);
        EXPECT_TRUE(Carries(*c, "StalsAll"));
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationIPendingSteps, AGameClosedInTheStalactiteSearchContinuesInIt) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        c->mWinTrap();
        Click(*c->GetBrokenStals());
        g.Seconds(3);
        ASSERT_TRUE(c->GetStalsHO().IsInside());
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationI* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        g.Seconds(2);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetStalsHO().GetSubGame());
        EXPECT_TRUE(c->GetStalsHO().IsInside());
        EXPECT_FALSE(c->IsStalsHOWon());
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
