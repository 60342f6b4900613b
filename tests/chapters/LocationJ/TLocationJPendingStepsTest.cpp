// Chapter J's delayed steps and its hand-over: one labyrinth however often
// the gate is clicked (before or after the trace's text closes), a leave to
// the menu and the hand-over excluding each other, the saved game written at
// the hand-over leading back to the open gate when the labyrinth is left, a
// game closed inside the search continuing there, and the trace's fader 2 s
// after it across a close and Continue (a row of the later chapters' table
// of delayed steps).
#include "JFixture.h"

#include "animation/TFaderInf.h"
#include "core/FileUtils.h"
#include "minigames/Labyrinth/TLabirynth.h"
#include "shell/TMenuWidget.h"
#include "support/TestSupport.h"
#include "support/chapters/DelayedSteps.h"

#include <vector>

using namespace LocationJTest;
using TestSupport::ChapterDelayedStep;

namespace {

long Pushes(GameHarness& g, const std::string& screen) {
    long pushes = 0;
    for (const std::string& line : g.ScreenLog()) pushes += line == "push " + screen;
    return pushes;
}

// The ten pieces set, the search entered and won: the gate stands open.
void OpenTheGate(GameHarness& g, TLocationJ& c) {
    SetAllPieces(c);
    g.Seconds(5);
    CloseBubbles(g, c);
    Click(*c.GetGate());
    g.Seconds(3);
    ASSERT_TRUE(c.GetHO().IsInside());
    c.mJ1OnHoCompletedDel();
    g.Seconds(3);
    CloseBubbles(g, c);
}

Tesmi::TLabirynth* WaitForLabyrinth(GameHarness& g) {
    for (int i = 0; i < 600 && !dynamic_cast<Tesmi::TLabirynth*>(g.TopScreen()); ++i) g.Frames(1);
    return dynamic_cast<Tesmi::TLabirynth*>(g.TopScreen());
}

}  // namespace

// The gate clicked again while the trace's text shows, and after it closes:
// one labyrinth, one chapter K; the save written at the hand-over names
// chapter J at its open gate. The labyrinth left unwon leads to the menu
// without chapter K, and Continue comes back to the open gate, whose click
// goes straight to the labyrinth.
TEST(TLocationJPendingSteps, OneHandOverPerScreenAndTheLabyrinthLeftLeadsBackToTheOpenGate) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationJ* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        OpenTheGate(g, *c);
        Click(*c->GetGate());
        ASSERT_TRUE(c->IsDescriptionShown());
        Click(*c->GetGate());
        EXPECT_TRUE(c->IsHandOverStarted()) << "the trace is revealed: the second click hands over";
        Click(*c->GetGate());
        c->HideDescription();
        g.Frames(2);
        Tesmi::TLabirynth* labyrinth = WaitForLabyrinth(g);
        ASSERT_NE(labyrinth, nullptr);
        g.Seconds(3);
        EXPECT_EQ(Pushes(g, "TLabirynth"), 1);
        EXPECT_EQ(OnStack<Tesmi::TLabirynth>(g), 1);
        EXPECT_EQ(Chapter(g), nullptr);
        EXPECT_EQ(g.Profile()->msCurLocation, TLocationJ::kClassName);

        g.ExitToMainMenu();
        g.Seconds(1);
        g.Wait(4);
        EXPECT_EQ(OnStack<Tesmi::TLabirynth>(g), 0);
        EXPECT_EQ(Pushes(g, "TLocationK"), 0) << "chapter K only after a win or a skip";
        for (int i = 0; i < 100 && !g.Menu(); ++i) g.Seconds(0.1f);
        ASSERT_NE(g.Menu(), nullptr);
        g.Wait(2);

        TLocationJ* again = ContinueChapter(g);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetPiecesPlaced(), 10);
        EXPECT_TRUE(again->IsHOWon());
        EXPECT_TRUE(again->IsTraceRevealed());
        ASSERT_TRUE(again->GetGatePointer());
        CloseBubbles(g, *again);
        Click(*again->GetGate());
        EXPECT_TRUE(again->IsHandOverStarted()) << "straight to the labyrinth";
        EXPECT_NE(WaitForLabyrinth(g), nullptr);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A leave to the menu and the hand-over exclude each other: whichever comes
// first, the other does nothing.
TEST(TLocationJPendingSteps, ALeaveToTheMenuAndTheHandOverExcludeEachOther) {
    for (const bool leaveFirst : {true, false}) {
        SCOPED_TRACE(leaveFirst ? "leave first" : "hand-over first");
        GameHarness game;
        game.Run([&](GameHarness& g) {
            TLocationJ* c = OpenChapter(g);
            ASSERT_NE(c, nullptr);
            CloseBubbles(g, *c);
            OpenTheGate(g, *c);
            Click(*c->GetTrace());
            CloseBubbles(g, *c);
            if (leaveFirst) {
                c->Leave();
                Click(*c->GetGate());
            } else {
                Click(*c->GetGate());
                c->Leave();
            }
            g.Seconds(4);
            EXPECT_EQ(Pushes(g, "TLabirynth"), leaveFirst ? 0 : 1);
            EXPECT_EQ(Chapter(g), nullptr);
            if (leaveFirst) {
                for (int i = 0; i < 100 && !g.Menu(); ++i) g.Seconds(0.1f);
                EXPECT_NE(g.Menu(), nullptr);
                g.Wait(2);
                g.QuitFromMenu();
                return;
            }
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

// With no chapter K to make, the open gate leads nowhere: the square stays
// on top and playable, no labyrinth, and the log names the missing location;
// once it can be made, the same gate leads on.
TEST(TLocationJPendingSteps, HandOverWithNoNextLocationKeepsTheSquareAndLogsIt) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationJ* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        OpenTheGate(g, *c);
        Click(*c->GetTrace());
        CloseBubbles(g, *c);
        c->SetNextLocation("TLocationMissing");
        Click(*c->GetGate());
        g.Seconds(4);
        EXPECT_FALSE(c->IsHandOverStarted());
        EXPECT_EQ(g.TopScreen(), c);
        EXPECT_EQ(Pushes(g, "TLabirynth"), 0);
        EXPECT_NE(TestSupport::ReadFile(Tesmi::GetDataFolder() + "log.txt")
                      .find("the hand-over from TLocationJ stays: no location TLocationMissing can be made"),
                  std::string::npos);
        c->SetNextLocation(TLocationJ::kNextLocation);
        Click(*c->GetGate());
        EXPECT_TRUE(c->IsHandOverStarted());
        EXPECT_NE(WaitForLabyrinth(g), nullptr);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A game closed inside the search continues in it; its completion still opens the gate.
TEST(TLocationJPendingSteps, AGameClosedInTheSearchContinuesInIt) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationJ* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        SetAllPieces(*c);
        g.Seconds(5);
        CloseBubbles(g, *c);
        Click(*c->GetGate());
        Click(*c->GetGate());
        g.Seconds(3);
        ASSERT_TRUE(c->GetHO().IsInside());
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationJ* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        g.Seconds(2);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetHO().GetSubGame());
        EXPECT_TRUE(c->GetHO().IsInside());
        EXPECT_FALSE(c->IsHOWon());
        EXPECT_EQ(c->GetPiecesPlaced(), 10);
        c->mJ1OnHoCompletedDel();
        EXPECT_TRUE(c->IsHOWon());
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetJ1());
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

namespace {

// The table's row of chapter J: the trace revealed, then a close within the
// 2 s; the timed step starts the fader after the Continue, and the chapter
// still goes on to the labyrinth.
std::vector<TestSupport::DelayedStepRow> Rows() {
    return {{"the trace's fader 2 s after it (a registered timed command)",
             [](GameHarness& g) {
                 TLocationJ* c = OpenChapter(g);
                 ASSERT_NE(c, nullptr);
                 CloseBubbles(g, *c);
                 Click(*c->GetTrace());
                 g.Seconds(0.5f);
                 g.CloseWindow();
             },
             [](GameHarness& g) {
                 TLocationJ* c = ContinueChapter(g);
                 ASSERT_NE(c, nullptr);
                 EXPECT_TRUE(c->IsTraceRevealed());
                 EXPECT_FALSE(c->GetTrace()->mActive);
                 const auto fader =
                     Tesmi::FindSceneObject<Tesmi::TFaderInf>(c->GetJ1().mScene.get(), "_root.ChildrenTraceImg");
                 ASSERT_TRUE(fader);
                 // A long fade at 50 s: the start puts it back near 0.
                 fader->SetFadeInTime(100);
                 fader->SetFadeOutTime(100);
                 fader->SetTime(50);
                 g.Seconds(2.5f);
                 EXPECT_LT(fader->GetTime(), 10.0f) << "the saved step ran";
                 // The gate opened, its click goes on to the labyrinth.
                 OpenTheGate(g, *c);
                 Click(*c->GetGate());
                 EXPECT_TRUE(c->IsHandOverStarted());
                 EXPECT_NE(WaitForLabyrinth(g), nullptr);
                 g.CloseWindow();
             }}};
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(ChapterJ, ChapterDelayedStep, ::testing::ValuesIn(Rows()));
