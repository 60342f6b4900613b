// The gate's stages: nothing below four crystals, the hidden-object scene,
// the pause while the gate rises, the sliding-block lock made once and
// pushed once, its win opening the passage; the trace with and without its
// points, the notebook tutorial, and one hand-over to the memory board.
#include "EntranceFixture.h"

#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/Sliders/SlidersPlayer.h"
#include "profile/PlayerProfile.h"
#include "shell/TMenuWidget.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"

#include <algorithm>

using namespace EntranceTest;

namespace {

long Count(GameHarness& g, const std::string& entry) {
    const auto& log = g.ScreenLog();
    return std::count(log.begin(), log.end(), entry);
}


// Through the hidden-object scene and the sliding-block lock by its win.
void OpenPassage(GameHarness& g, TLocationB& entrance) {
    ClickGate(entrance);
    g.Seconds(2);
    entrance.mOnHoCompleted();
    g.Seconds(4.2f);
    ClickGate(entrance);
    g.Seconds(2);
    ASSERT_TRUE(entrance.GetSliders());
    entrance.GetSliders()->Skip();
    g.Wait(4);
}

}  // namespace

TEST(TLocationB, GateLeadsThroughItsStagesWithOneSlidingBlockGame) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        CompleteSnakes(*entrance);
        PutCrystal(*entrance, TLocationB::kBlueEye, "BlCrys");
        PutCrystal(*entrance, TLocationB::kOrangeEye, "OrCrys");
        ClickGate(*entrance);
        g.Seconds(2);
        EXPECT_EQ(entrance->GetCurrentSubGame(), &entrance->GetEntrance()) << "three crystals: nothing";
        PutCrystal(*entrance, TLocationB::kWhiteEye, "WhCrys");
        g.Seconds(4);

        ClickGate(*entrance);
        g.Seconds(2);
        EXPECT_EQ(entrance->GetCurrentSubGame(), &entrance->GetHoSubgame().GetSubGame());
        entrance->mOnHoCompleted();
        EXPECT_TRUE(entrance->IsHoDone());
        EXPECT_EQ(entrance->GetCurrentSubGame(), &entrance->GetEntrance());
        EXPECT_FALSE(entrance->GetGateButton()->mActive);
        g.Seconds(4.0f);
        EXPECT_FALSE(entrance->GetGateButton()->mActive) << "inactive while the gate rises";
        g.Seconds(0.2f);
        EXPECT_TRUE(entrance->GetGateButton()->mActive);
        EXPECT_TRUE(entrance->GetGatePointer()->IsActive());

        // Two clicks within the transition push the game once.
        ClickGate(*entrance);
        ClickGate(*entrance);
        g.Seconds(2);
        EXPECT_EQ(Count(g, "push SlidersMinigame"), 1);
        const std::shared_ptr<Tesmi::SlidersMinigame> sliders = entrance->GetSliders();
        ASSERT_TRUE(sliders);
        sliders->Leave();
        g.Wait(3);
        EXPECT_FALSE(entrance->AreSlidersSolved());
        ClickGate(*entrance);
        g.Seconds(2);
        EXPECT_EQ(entrance->GetSliders(), sliders) << "the same game, with its state";
        EXPECT_EQ(Count(g, "push SlidersMinigame"), 2);
        sliders->Skip();
        g.Wait(4);
        EXPECT_TRUE(entrance->AreSlidersSolved());
        EXPECT_FALSE(entrance->GetGatePointer()->IsActive());
        EXPECT_TRUE(MacroEnabled(*entrance));
        EXPECT_EQ(entrance->GetGateButton()->mContext, "B_ENTER");
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The gate's lock as a player meets it: the tutorial's pointed arrow and
// the first stage's moves pressed where the blocks' ends are drawn, with an
// arrow shown at every end that can slide.
TEST(TLocationB, TheGatesLockIsPlayedByTheArrowsWhereTheyAreDrawn) {
    GameHarness game;
    ChapterDriver driver(game);
    game.SetDrawingOnRead();  // the arrows are read back from the frame
    driver.Run([&](GameHarness& g) {
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        CompleteSnakes(*entrance);
        PutCrystal(*entrance, TLocationB::kBlueEye, "BlCrys");
        PutCrystal(*entrance, TLocationB::kOrangeEye, "OrCrys");
        PutCrystal(*entrance, TLocationB::kWhiteEye, "WhCrys");
        g.Seconds(4);
        ClickGate(*entrance);
        g.Seconds(2);
        entrance->mOnHoCompleted();
        g.Seconds(4.2f);
        ClickGate(*entrance);
        g.Seconds(3);
        ASSERT_NE(SlidersTest::Sliders(g), nullptr);
        SlidersTest::PlayTutorial(g);
        SlidersTest::WaitForStage(g);
        Tesmi::SlidersMinigame* lock = SlidersTest::Sliders(g);
        ASSERT_NE(lock, nullptr);
        g.MoveMouse(1000, 20);
        g.Seconds(0.2f);
        const MinigameFrames::Frame frame(g);
        int shown = 0;
        for (std::size_t i = 0; i < lock->GetBoard()->GetBlocks().size(); ++i)
            for (const int direction : {-1, 1})
                if (SlidersTest::CanSlide(*lock->GetBoard(), i, direction)) {
                    EXPECT_GT(SlidersTest::ArrowPixels(frame, *lock->GetBoard(), i, direction), 40) << i;
                    ++shown;
                }
        EXPECT_GT(shown, 0);
        SlidersTest::SolveStage(g);
        g.Seconds(lock->GetCounterFadingTime() + 1.5f);
        EXPECT_EQ(lock->GetStage(), 2) << "the first stage won by clicks";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The gate's lock won by play: every stage solved by pressing the arrows of
// the oracle's moves where the blocks' ends are drawn. The game leaves by
// itself and the chapter's win callback opens the passage.
TEST(TLocationB, TheGatesLockWonByItsArrowsOpensThePassage) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        CompleteSnakes(*entrance);
        PutCrystal(*entrance, TLocationB::kBlueEye, "BlCrys");
        PutCrystal(*entrance, TLocationB::kOrangeEye, "OrCrys");
        PutCrystal(*entrance, TLocationB::kWhiteEye, "WhCrys");
        g.Seconds(4);
        ClickGate(*entrance);
        g.Seconds(2);
        entrance->mOnHoCompleted();
        g.Seconds(4.2f);
        Tesmi::GamesBase::AddCompletedGame(Tesmi::SlidersMinigame::kTutorialName);
        ClickGate(*entrance);
        g.Seconds(3);
        Tesmi::SlidersMinigame* lock = SlidersTest::Sliders(g);
        ASSERT_NE(lock, nullptr);
        for (int stage = 1; stage <= Tesmi::SlidersMinigame::kStageCount; ++stage) {
            SCOPED_TRACE(stage);
            ASSERT_EQ(SlidersTest::Sliders(g), lock);
            ASSERT_EQ(lock->GetStage(), stage);
            EXPECT_FALSE(entrance->AreSlidersSolved());
            SlidersTest::SolveStage(g);
            if (HasFatalFailure()) return;
            if (stage < Tesmi::SlidersMinigame::kStageCount) g.Seconds(lock->GetCounterFadingTime() + 1.5f);
        }
        EXPECT_TRUE(lock->IsCompleted());
        for (int i = 0; i < 100 && g.TopScreen() != entrance; ++i) g.Seconds(0.1f);
        ASSERT_EQ(g.TopScreen(), entrance) << "the won game leaves";
        g.Wait(2);
        EXPECT_TRUE(entrance->AreSlidersSolved());
        EXPECT_FALSE(entrance->GetGatePointer()->IsActive());
        EXPECT_TRUE(MacroEnabled(*entrance));
        EXPECT_EQ(entrance->GetGateButton()->mContext, "B_ENTER");
        EXPECT_EQ(Count(g, "push SlidersMinigame"), 1);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationB, TraceByThePlayerEarnsPointsByTheGateNone) {
    for (const bool byGate : {false, true}) {
        SCOPED_TRACE(byGate ? "revealed by the gate" : "found by the player");
        GameHarness game;
        ChapterDriver driver(game);
        driver.Run([&](GameHarness& g) {
            TLocationB* entrance = OpenEntrance(g, driver);
            ASSERT_NE(entrance, nullptr);
            const int before = g.Profile()->miPoints;
            entrance->showtrace(*entrance->GetChildrenTrace(), byGate);
            EXPECT_TRUE(entrance->IsTraceRevealed());
            EXPECT_FALSE(entrance->GetChildrenTrace()->mActive);
            EXPECT_EQ(g.Profile()->miPoints > before, !byGate);
            EXPECT_FALSE(HudTraceButtonsEnabled(*entrance));
            // The notebook tutorial follows the trace's description.
            entrance->HideDescription();
            g.Seconds(0.5f);
            EXPECT_FALSE(HudTraceButtonsEnabled(*entrance));
            entrance->OnNotebookPointed();
            g.Seconds(2.4f);
            EXPECT_FALSE(HudTraceButtonsEnabled(*entrance)) << "off until 2.5 s after the notebook click";
            g.Seconds(0.2f);
            EXPECT_TRUE(HudTraceButtonsEnabled(*entrance));
            EXPECT_FALSE(entrance->IsHandOverStarted()) << "a trace found by the player leads nowhere";
            g.CloseWindow();
        });
    }
}

TEST(TLocationB, PassageShowsTheTraceTutorialThenHandsOverOnce) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        LockAllEyes(*entrance);
        g.Seconds(4);
        OpenPassage(g, *entrance);
        ASSERT_TRUE(entrance->AreSlidersSolved());

        ClickGate(*entrance);
        EXPECT_TRUE(entrance->IsTraceRevealed());
        EXPECT_FALSE(entrance->GetAfterTraceCallback().empty());
        entrance->HideDescription();
        g.Seconds(0.5f);
        entrance->OnNotebookPointed();
        // A click during the tutorial leads on; the tutorial's end then adds nothing.
        g.Seconds(0.5f);
        ClickGate(*entrance);
        for (int i = 0; i < 3000 && Count(g, "remove TLocationB") == 0; ++i) g.Frames(1);
        EXPECT_EQ(Count(g, "push Cutscene"), 1);
        EXPECT_EQ(Count(g, "push TMemoBoard"), 1);
        EXPECT_EQ(Count(g, "remove TLocationB"), 1);
        g.Wait(2);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    const auto& log = game.ScreenLog();
    const auto push = std::find(log.begin(), log.end(), "push TMemoBoard");
    const auto remove = std::find(log.begin(), log.end(), "remove TLocationB");
    EXPECT_LT(push - log.begin(), remove - log.begin()) << "the board comes before the entrance goes";
}

// A close confirmed while the sliding-block lock is on top right after its
// win: every location on the stack saves, so the entrance continues with the
// lock won and the gate leading on.
TEST(TLocationB, CloseRightAfterTheSlidingBlockWinContinuesWithTheGateOpen) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        g.Profile()->SetBool("bHelpHintShowed", true);
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        LockAllEyes(*entrance);
        g.Seconds(4);
        ClickGate(*entrance);
        g.Seconds(2);
        entrance->mOnHoCompleted();
        g.Seconds(4.2f);
        ClickGate(*entrance);
        g.Seconds(2);
        auto* lock = dynamic_cast<Tesmi::SlidersMinigame*>(g.TopScreen());
        ASSERT_NE(lock, nullptr);
        // The win reaches the entrance at once; the close comes in the next
        // frame, before the lock's leave has run.
        lock->Skip();
        ASSERT_TRUE(entrance->AreSlidersSolved());
        driver.Close();
    });
    if (HasFailure()) return;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue("TLocationB"));
        TLocationB* entrance = WaitForEntrance(g);
        ASSERT_NE(entrance, nullptr);
        EXPECT_TRUE(entrance->AreSlidersSolved());
        // The gate leads on to the passage, not to the lock again.
        g.Seconds(1);
        EXPECT_EQ(entrance->GetGateButton()->mContext, "B_ENTER");
        driver.Close();
    });
}

namespace {

// The start hint and the help hint clicked away where nothing lies, then
// the four eyes locked.
void ClickAwayHintsAndLockTheEyes(GameHarness& g, TLocationB& entrance) {
    for (int i = 0; i < 5 && (entrance.IsMessageShown() || entrance.IsDescriptionShown()); ++i) {
        g.ClickAt(900, 150);
        g.Seconds(1);
    }
    LockAllEyes(entrance);
}

}  // namespace

// A player who leaves the help hint open clicks the gate once its four eyes
// glow: that one click leads into the search behind it.
TEST(TLocationB, OneClickOnTheGateLeadsIntoTheSearchWhileTheHelpHintIsOpen) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        ClickAwayHintsAndLockTheEyes(g, *entrance);
        g.Wait(6);
        g.ClickObject("GateButt");
        g.Seconds(2);
        EXPECT_EQ(entrance->GetCurrentSubGame(), &entrance->GetHoSubgame().GetSubGame()) << "one click leads in";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The four eyes' hint screen still shows when the player clicks the gate:
// that one click hides it and leads into the search.
TEST(TLocationB, OneClickOnTheGateWhileTheEyesHintShowsLeadsIntoTheSearch) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        ClickAwayHintsAndLockTheEyes(g, *entrance);
        g.Seconds(1);
        const auto hint = entrance->GetScreens() ? entrance->GetScreens()->FindScreen("MajorHint") : nullptr;
        ASSERT_TRUE(hint && hint->IsVisible()) << "the eyes' hint shows";
        float x = 0, y = 0;
        ASSERT_TRUE(g.ObjectCentre("GateButt", x, y));
        g.ClickAt(x, y);
        g.Seconds(2);
        EXPECT_EQ(entrance->GetCurrentSubGame(), &entrance->GetHoSubgame().GetSubGame()) << "one click leads in";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
