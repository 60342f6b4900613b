// Chapter I's delayed steps: two clicks within the transition push a
// minigame once, a game closed inside the search continues in it, and a save
// while the stalactites' flight, the cenote's completion, the exit's
// transition, cutscene 7 or the particle chains wait still lets the chapter
// finish in chapter J (rows of the later chapters' table of delayed steps).
#include "IFixture.h"

#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "scenegraph/Clip.h"
#include "support/chapters/DelayedSteps.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

using namespace LocationITest;
using TestSupport::ChapterDelayedStep;

namespace {

struct DoubleClick {
    const char* name;
    const char* clicked;
    std::function<void(TLocationI&)> before;
    std::function<std::shared_ptr<Tesmi::Widget>(TLocationI&)> object;
    std::function<int(GameHarness&)> pushed;
    // The screen log's entry of its push.
    const char* push;
};

}  // namespace

TEST(TLocationIPendingSteps, TwoClicksWithinTheTransitionPushTheMinigameOnce) {
    const DoubleClick cases[] = {
        {"the trap's pointer", "M1", [](TLocationI&) {},
         [](TLocationI& c) -> std::shared_ptr<Tesmi::Widget> { return c.GetTrapGame(); },
         [](GameHarness& g) { return OnStack<Tesmi::TrapMiniGame>(g); },
         "push TrapMiniGame"},
        {"gate 1's doorway", "I2Door", [](TLocationI& c) { c.mWinTrap(); },
         [](TLocationI& c) -> std::shared_ptr<Tesmi::Widget> { return c.GetGateGame(0); },
         [](GameHarness& g) { return OnStack<Tesmi::SlidersMinigame>(g); },
         "push SlidersMinigame"},
        {"gate 2's doorway", "I3Door", [](TLocationI& c) { c.mWinTrap(); },
         [](TLocationI& c) -> std::shared_ptr<Tesmi::Widget> { return c.GetGateGame(1); },
         [](GameHarness& g) { return OnStack<Tesmi::TRotateGame>(g); },
         "push TRotateGame"},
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
            // Both before the push: the transition takes no time while the
            // HUD has no fader, and the pushed game then takes every click.
            Click(*object);
            Click(*object);
            EXPECT_TRUE(c->IsPushPending());
            EXPECT_EQ(one.pushed(g), 0);
            g.Seconds(3);
            EXPECT_EQ(one.pushed(g), 1);
            const auto& log = g.ScreenLog();
            EXPECT_EQ(std::count(log.begin(), log.end(), one.push), 1) << "two clicks, one push";
            EXPECT_TRUE(one.object(*c));
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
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

namespace {

// The cutscene waited out: chapter J pushed, this chapter removed, each once.
void HandsOverOnce(GameHarness& g) {
    for (int i = 0; i < 120 && Logged(g, "push TLocationJ") == 0; ++i) g.Seconds(0.5f);
    g.Seconds(1);
    EXPECT_EQ(Logged(g, "push TLocationJ"), 1);
    EXPECT_EQ(Logged(g, "remove TLocationI"), 1);
    EXPECT_EQ(Chapter(g), nullptr);
}

// I3 with the matching game won: "I3Gate" is the exit.
void ExitOpen(GameHarness& g, TLocationI& c) {
    c.EnterSubGame(&c.GetI3());
    CloseBubbles(g, c);
    c.mI3OnGateMinigameFinished();
}

// The rest of the chapter from wherever it stands: the cenote's search won,
// the raft built and the crossing made, the gate's game won and the gate
// clicked; cutscene 7 then hands over to chapter J, once.
void EndsInChapterJ(GameHarness& g, TLocationI& c) {
    if (!c.IsReliefActive()) {
        if (!c.IsIslandsHOWon()) {
            c.EnterSubGame(&c.GetI3());
            CloseBubbles(g, c);
            c.mI3WinHO();
        }
        CloseBubbles(g, c);
        for (const auto* part : {&TLocationI::kStalsAll, &TLocationI::kThinRoots, &TLocationI::kLongPlank}) {
            boost::shared_ptr<Tesmi::Item> item = MakeItem(c, *part);
            EXPECT_EQ(c.GetIsland2()->OnUseItem(item), Tesmi::eUseDone) << part->name;
        }
        // The critical moment's screen goes by.
        g.Wait(8);
        CloseBubbles(g, c);
        Click(*c.GetIsland2());
        ASSERT_TRUE(c.IsReliefActive()) << "across the water";
    }
    c.mI3OnGateMinigameFinished();
    CloseBubbles(g, c);
    Click(*c.GetI3Gate());
    HandsOverOnce(g);
}

struct PendingStep {
    const char* name;
    std::function<void(GameHarness&, TLocationI&)> start;
    std::function<void(GameHarness&, TLocationI&)> after;
};

const void* ShownEffect(TLocationI& c, const char* clip) {
    const auto found = c.GetI1().mScene->FindClip(clip);
    return found ? found->GetContent().get() : nullptr;
}

const PendingStep kSteps[] = {
    {"the stalactites fly in 2 s after their search (a registered timed command)",
     [](GameHarness& g, TLocationI& c) {
         c.mWinTrap();
         c.mStalsWin();
         g.Seconds(0.5f);
         EXPECT_FALSE(Carries(c, "StalsAll"));
     },
     [](GameHarness& g, TLocationI& c) {
         EXPECT_TRUE(c.IsStalsHOWon());
         g.Seconds(2);
         EXPECT_TRUE(Carries(c, "StalsAll"));
     }},
    {"the cenote's completion (its cursor step)",
     [](GameHarness& g, TLocationI& c) {
         c.EnterSubGame(&c.GetI3());
         CloseBubbles(g, c);
         c.mI3WinHO();
         g.Frames(1);
     },
     [](GameHarness& g, TLocationI& c) {
         EXPECT_TRUE(c.IsIslandsHOWon());
         EXPECT_EQ(c.GetCurrentSubGame(), &c.GetI3());
         EXPECT_TRUE(c.GetIsland2()->mActive);
         EXPECT_FALSE(c.GetI3Island()->mActive);
         g.Seconds(1);
         EXPECT_FALSE(c.GetIslandsHO().IsInside());
     }},
    {"cutscene 7 up",
     [](GameHarness& g, TLocationI& c) {
         ExitOpen(g, c);
         Click(*c.GetI3Gate());
         for (int i = 0; i < 20 && !c.GetCutscene(); ++i) g.Seconds(0.5f);
         EXPECT_TRUE(c.GetCutscene());
     },
     [](GameHarness& g, TLocationI& c) {
         // Continued in I3 with the exit open: the gate leads on again.
         EXPECT_EQ(c.GetCurrentSubGame(), &c.GetI3());
         CloseBubbles(g, c);
         Click(*c.GetI3Gate());
         HandsOverOnce(g);
     }},
    // Closed on the frame of the exit's click, while its transition is still
    // pending (it takes no time while the HUD has no fader; the close pauses
    // the screen before it saves): the Continue goes on to cutscene 7 and
    // chapter J with no further click.
    {"the exit's transition",
     [](GameHarness& g, TLocationI& c) {
         ExitOpen(g, c);
         Click(*c.GetI3Gate());
         EXPECT_TRUE(c.IsHandOverStarted());
         EXPECT_FALSE(c.GetCutscene()) << "the transition has not ended yet";
     },
     [](GameHarness& g, TLocationI&) {
         HandsOverOnce(g);
         EXPECT_EQ(Logged(g, "push Cutscene"), 1);
     }},
    {"the particle chains (registered timed commands)",
     [](GameHarness& g, TLocationI&) { g.Seconds(2); },
     [](GameHarness& g, TLocationI& c) {
         const void* smoke = ShownEffect(c, "_root.Particle10");
         g.Seconds(18);
         EXPECT_NE(ShownEffect(c, "_root.Particle10"), smoke) << "the smoke's chain goes on";
     }},
};

// The table's rows: each step from the chapter's start with the hall's text
// closed; after the Continue, the step checked and the chapter played on to
// chapter J.
std::vector<TestSupport::DelayedStepRow> Rows() {
    std::vector<TestSupport::DelayedStepRow> rows;
    for (const PendingStep& step : kSteps)
        rows.push_back({step.name,
                        [&step](GameHarness& g) {
                            TLocationI* c = OpenChapter(g);
                            ASSERT_NE(c, nullptr);
                            CloseBubbles(g, *c);
                            step.start(g, *c);
                            g.CloseWindow();
                        },
                        [&step](GameHarness& g) {
                            TLocationI* c = ContinueChapter(g);
                            ASSERT_NE(c, nullptr);
                            g.Seconds(1);
                            step.after(g, *c);
                            if (Chapter(g)) EndsInChapterJ(g, *c);
                            g.CloseWindow();
                        }});
    return rows;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(ChapterI, ChapterDelayedStep, ::testing::ValuesIn(Rows()));
