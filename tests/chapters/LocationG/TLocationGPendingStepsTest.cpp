// Chapter G's delayed steps, each with a save taken while it is pending, a
// close and a Continue: the steps bound to registered members run after the
// load, what the others would have done is done after the load or can still
// be done, and the chapter then plays to its hand-over. Two clicks on the
// riddle doors within the transition push the riddle once.
#include "CenoteSteps.h"
#include "GFixture.h"

#include "minigames/LetterRiddle/RiddleHarness.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TCommand.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuScreen.h"

#include <algorithm>
#include <functional>
#include <iterator>

using namespace LocationGTest;

namespace {

using Tesmi::eUseDone;

// Counts over the whole stack and not just its top, so a riddle pushed twice shows as 2 even when
// one covers the other.
int RiddlesOnStack(GameHarness& g) {
    const auto& stack = g.App().GetScreenStack();
    return int(std::count_if(stack.begin(), stack.end(), [](const auto& screen) {
        return dynamic_cast<Tesmi::TRiddleGame*>(screen.get()) != nullptr;
    }));
}

// Steps the game by 0.1 s at most 50 times, so a riddle has 5 s of game time to come through the
// transition. One that is already there is reported without a step, and the last look after the
// loop still counts one that came in the final step.
bool RiddleOnTop(GameHarness& g) {
    for (int i = 0; i < 50 && !RiddleTest::Riddle(g); ++i) g.Seconds(0.1f);
    return RiddleTest::Riddle(g) != nullptr;
}

// Looks at the cursor first and then through every stack of the bar; without a bar the loop ends
// at once and the answer is false. An item still flying into the bar is not looked at, so callers
// give the crank time to land first.
bool CrankCarried(TLocationG& c) {
    if (c.GetHeldItem() && c.GetHeldItem()->GetName() == TLocationG::kCrank.name) return true;
    const auto& bar = c.GetInventory();
    for (int stack = 0; bar && stack < Tesmi::Inventory::kStackCount; ++stack)
        for (const auto& item : bar->GetGroup(stack).mItems)
            if (item && item->GetName() == TLocationG::kCrank.name) return true;
    return false;
}

// Calls the handler directly, so neither the button's place on screen nor its active state is
// tested. A failed assertion leaves only this helper; the calling step goes on.
void PressButton(TLocationG& c) {
    const auto button = c.GetWheelButton();
    ASSERT_TRUE(button && button->mClickHandler);
    button->mClickHandler(*button);
}

// Puts each figure into its own slot. The slots refuse figures until the wheel has turned, so a
// caller presses the button and lets the turn end first.
void AllFigures(TLocationG& c) {
    EXPECT_EQ(UseOn(c, *c.GetBirdSlot(), TLocationG::kFigureBird), eUseDone);
    EXPECT_EQ(UseOn(c, *c.GetSpiderSlot(), TLocationG::kFigureSpider), eUseDone);
    EXPECT_EQ(UseOn(c, *c.GetTurtleSlot(), TLocationG::kFigureTurtle), eUseDone);
}

// The start function runs before the save and the after function in a second run, on the chapter
// found there. Both get the chapter as an argument, since a pointer kept from the first run would
// not belong to the loaded game.
struct PendingStep {
    const char* name;
    std::function<void(GameHarness&, TLocationG&)> start;
    std::function<void(GameHarness&, TLocationG&)> after;
    // Played on to the hand-over after the check.
    bool finish = false;
};

// The cenote's raft built and pushed onto the water.
void RaftOnWater(GameHarness& g, TLocationG& c) {
    if (c.GetCurrentSubGame() != &c.GetG2()) c.SwitchSubLocation(&c.GetG2());
    CloseMessage(g);
    BuildRaft(g, c);
    // Only one frame passes here, so the caller decides how far the raft gets: 0.5 s more leaves
    // it on its way for a save, 3 s more lets it arrive.
    c.mUseRaft(*c.GetRaftBorder());
    g.Frames(1);
}

// From wherever the chapter stands: the list found, the raft on the water,
// the tunnel clicked and cutscene 5 waited out until chapter H is on top.
void FinishChapter(ChapterDriver& driver, GameHarness& g) {
    TLocationG* c = Chapter(g);
    ASSERT_NE(c, nullptr);
    // A cutscene already on its way is waited out; a click could skip it.
    if (!c->GetCutscene()) {
        // The tunnel needs the raft only; the list is played when the raft is still to come.
        if (!c->IsHoCompleted() && !c->IsRaftOnWater()) {
            EnterCenote(g, *c);
            // Rows whose object can no longer be looked up are passed over, and once the list is
            // inactive no further row is clicked, so this also works on a list that was partly
            // played before the save.
            for (const Tesmi::sItemDef& row : TLocationG::kListItems)
                if (Tesmi::FindBaseObject(row.name.c_str()).Get() && c->GetList()->IsActive()) {
                    g.ClickObject(row.name);
                    g.Seconds(2.5f);
                }
            g.Seconds(3);
            ASSERT_TRUE(c->IsHoCompleted());
        }
        if (!c->IsRaftOnWater()) RaftOnWater(g, *c);
        if (c->GetCurrentSubGame() != &c->GetG2()) c->SwitchSubLocation(&c->GetG2());
        CloseMessage(g);
        g.Seconds(2.5f);
        // A hand-over already begun before the save must not be begun again by a second click on
        // the tunnel; the count of pushes below relies on this.
        if (!c->IsHandOverStarted()) c->mTunnelClick(*c->GetTunnel());
        ASSERT_TRUE(driver.WaitForCutscene());
    }
    ASSERT_TRUE(driver.Walkthrough({TestSupport::WaitOutCutscene(), TestSupport::WaitForScreen("TLocationH")}));
    // Exactly one push is wanted: a restored command and a fresh click that both led on would give
    // 2.
    EXPECT_EQ(std::count(g.ScreenLog().begin(), g.ScreenLog().end(), "push TLocationH"), 1);
    EXPECT_EQ(g.Profile()->msCurLocation, "TLocationH");
}

// The index of a row is the test's parameter, so a new row becomes a new case by itself, and one
// put in the middle renumbers those after it. Each start must end while its step is still pending,
// or the save proves nothing.
const PendingStep kSteps[] = {
    {"the crank after the riddle's win (registered timed command)",
     [](GameHarness& g, TLocationG& c) {
         // Reports the win without playing the riddle. The crank follows 0.1 s later, so a single
         // frame leaves its command pending at the close.
         c.mRiddleResult(true);
         g.Frames(1);
     },
     [](GameHarness& g, TLocationG& c) {
         g.Seconds(2);
         EXPECT_TRUE(CrankCarried(c));
         EXPECT_FALSE(c.GetRiddleDoor()->mActive);
     }},
    {"the riddle's push during the transition",
     [](GameHarness& g, TLocationG&) {
         g.ClickObject("Riddle");
         g.Frames(1);
     },
     [](GameHarness& g, TLocationG&) {
         // No riddle stands on the stack after the load, so the doors must still take a click, or
         // the player could not go on.
         EXPECT_EQ(RiddlesOnStack(g), 0);
         g.ClickObject("Riddle");
         EXPECT_TRUE(RiddleOnTop(g)) << "the doors push the riddle again";
     }},
    {"the wheel's turn and the closers (movements)",
     [](GameHarness& g, TLocationG& c) {
         EXPECT_EQ(UseOn(c, *Object(c.GetG1(), "Slot"), TLocationG::kCrank), eUseDone);
         PressButton(c);
         // The turn is given 4 to 4.5 s elsewhere, so a close after 1 s falls in the middle of the
         // movements.
         g.Seconds(1);
     },
     [](GameHarness& g, TLocationG& c) {
         g.Seconds(4);
         EXPECT_FALSE(c.GetWheelButton()->mActive);
         const auto closer = c.GetG1().mScene->FindClip("_root.Closer1");
         ASSERT_TRUE(closer);
         // The closer must stand at y 448, give or take 0.5: 448 - 400 = 48. A movement dropped by
         // the save would leave it short of that.
         EXPECT_NEAR(closer->GetTranslationAbsolute().y - 400, 48, 0.5f);
         AllFigures(c);
         EXPECT_EQ(c.GetFiguresPlaced(), 3);
     }},
    {"the teeth after the third figure (movement)",
     [](GameHarness& g, TLocationG& c) {
         EXPECT_EQ(UseOn(c, *Object(c.GetG1(), "Slot"), TLocationG::kCrank), eUseDone);
         PressButton(c);
         // The wheel's turn has to be over before the figures are used; the 1 s after them then
         // falls within the movement of the teeth.
         g.Seconds(4.5f);
         AllFigures(c);
         g.Seconds(1);
     },
     [](GameHarness& g, TLocationG& c) {
         g.Seconds(4);
         EXPECT_EQ(c.GetFiguresPlaced(), 3);
         // The sum is 240, of which the last 20 is the way the teeth move after the third figure.
         // Teeth that never moved would stand at 220 and fail.
         EXPECT_NEAR(c.GetFaceTeeth()->GetTranslationAbsolute().y, 170 + 50 + 20, 0.5f);
     }},
    {"the riddle open (not saved: the doors open a new one)",
     [](GameHarness& g, TLocationG&) {
         g.ClickObject("Riddle");
         ASSERT_TRUE(RiddleOnTop(g));
     },
     [](GameHarness& g, TLocationG& c) {
         EXPECT_EQ(RiddlesOnStack(g), 0);
         EXPECT_EQ(c.GetRiddleGame(), nullptr);
         EXPECT_TRUE(c.GetRiddleDoor()->mActive);
         g.ClickObject("Riddle");
         EXPECT_TRUE(RiddleOnTop(g)) << "the doors open a new riddle";
     }},
    {"the first visit's message in the cenote (the list starts after the load)",
     [](GameHarness& g, TLocationG& c) {
         g.ClickObject("Cenote");
         g.Seconds(0.5f);
         ASSERT_TRUE(c.IsMessageShown());
         // The list must not be running at the save, so finding it running after the load shows
         // that it was started there.
         EXPECT_FALSE(c.GetList()->IsRunning());
     },
     [](GameHarness& g, TLocationG& c) {
         EXPECT_EQ(c.GetCurrentSubGame(), &c.GetG2());
         g.Seconds(2);
         EXPECT_TRUE(c.GetList()->IsRunning());
         EXPECT_TRUE(c.GetList()->IsActive());
         EXPECT_EQ(c.GetHud()->GetMode(), 1);
     }},
    {"the HUD's change after the list (the figures come after the load)",
     [](GameHarness& g, TLocationG& c) {
         ASSERT_TRUE(EnterCenote(g, c));
         FindAllButOne(g, c);
         g.ClickObject(TLocationG::kListItems.back().name);
         // Goes frame by frame, at most 600, to stop at the very frame in which the list counts as
         // completed. A coarser step could run past the HUD's change and save the figures as
         // already given.
         for (int i = 0; i < 600 && !c.IsHoCompleted(); ++i) g.Frames(1);
         ASSERT_TRUE(c.IsHoCompleted());
         EXPECT_FALSE(CarriesFigure(c, TLocationG::kFigureBird));
     },
     [](GameHarness& g, TLocationG& c) {
         EXPECT_TRUE(c.IsHoCompleted());
         EXPECT_FALSE(c.GetLever()) << "saved empty";
         g.Seconds(3);
         for (const Tesmi::sItemDef* figure :
              {&TLocationG::kFigureBird, &TLocationG::kFigureSpider, &TLocationG::kFigureTurtle})
             EXPECT_TRUE(CarriesFigure(c, *figure)) << figure->name;
         EXPECT_EQ(c.GetHud()->GetMode(), 0);
         EXPECT_TRUE(c.GetInventory()->mActive);
     }},
    {"the raft's time on its way (its water, waver and statue hint after the load)",
     [](GameHarness& g, TLocationG& c) {
         RaftOnWater(g, c);
         g.Seconds(0.5f);
     },
     [](GameHarness& g, TLocationG& c) {
         EXPECT_TRUE(c.IsRaftOnWater());
         ExpectRaftSettled(c);
         g.Seconds(3);
         // The goal is read from the scene's own variable, so the check follows the scene when the
         // raft's place is changed there.
         Tesmi::TesmiVector2 water;
         c.GetG2().mScene->GetVarPoint("RaftWater", water, {});
         const auto raft = c.GetG2().mScene->FindClip("_root.Raft")->GetTranslationAbsolute();
         EXPECT_NEAR(raft.x, water.x, 1.0f);
         EXPECT_NEAR(raft.y, water.y, 1.0f);
     },
     true},
    {"the final transition (the restored command shows the cutscene)",
     [](GameHarness& g, TLocationG& c) {
         RaftOnWater(g, c);
         g.Seconds(3);
         c.mTunnelClick(*c.GetTunnel());
         // One frame is enough to mark the hand-over as started but leaves the cutscene still to
         // come, so what is saved is the transition's command.
         g.Frames(1);
         ASSERT_TRUE(c.IsHandOverStarted());
     },
     [](GameHarness& g, TLocationG& c) {
         for (int i = 0; i < 50 && !c.GetCutscene(); ++i) g.Seconds(0.1f);
         EXPECT_TRUE(c.GetCutscene()) << "the transition's command leads on";
     },
     true},
    {"cutscene 5 (the raft stays on the water)",
     [](GameHarness& g, TLocationG& c) {
         RaftOnWater(g, c);
         g.Seconds(3);
         c.mTunnelClick(*c.GetTunnel());
         // Unlike the step before, this one waits until the cutscene is there, up to 5 s, so the
         // save is taken with it showing.
         for (int i = 0; i < 50 && !c.GetCutscene(); ++i) g.Seconds(0.1f);
         ASSERT_TRUE(c.GetCutscene());
         g.Seconds(0.5f);
     },
     [](GameHarness&, TLocationG& c) { EXPECT_TRUE(c.IsRaftOnWater()); }},
    {"the bats' check away from the dungeon (registered timed command)",
     [](GameHarness& g, TLocationG& c) {
         c.SwitchSubLocation(&c.GetG2());
         g.Seconds(1);
         c.mMakeAnimBat();
     },
     [](GameHarness&, TLocationG& c) {
         // Other timed commands may be waiting too, so one with a delay from 40 to 64 s is enough.
         // The chapter stands in the cenote, where a check starts no flight and only sets the next
         // one.
         const auto& commands = c.GetTimedCommands();
         EXPECT_TRUE(std::any_of(commands.begin(), commands.end(), [](const auto& command) {
             return command && command->GetDelay() >= 40 && command->GetDelay() <= 64;
         }));
     }},
};

}  // namespace

// One case per step, so that the cases spread over the suite's shards.
class TLocationGPendingStep : public ::testing::TestWithParam<size_t> {};

// Both runs share one harness and one driver, so the Continue in the second finds what the first
// saved when its window closed.
TEST_P(TLocationGPendingStep, SavedWhilePendingContinuesSoundly) {
    const PendingStep& step = kSteps[GetParam()];
    SCOPED_TRACE(step.name);
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationG* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        CloseMessage(g);
        step.start(g, *c);
        g.CloseWindow();
    });
    // A run ended by the frame limit did not end by its close, so there would be no point in
    // continuing from it.
    ASSERT_FALSE(game.HitFrameLimit());
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationG::kClassName));
        TLocationG* c = WaitForChapter(g);
        ASSERT_NE(c, nullptr);
        step.after(g, *c);
        // After a fatal failure in the check the chapter is not played on, which would only bury
        // the first message under later ones.
        if (step.finish && !HasFatalFailure()) FinishChapter(driver, g);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The range leaves out its end: with 11 rows the parameters run from 0 to 10.
INSTANTIATE_TEST_SUITE_P(EachDelayedStep, TLocationGPendingStep,
                         ::testing::Range(size_t{0}, std::size(kSteps)));

TEST(TLocationGPendingSteps, TwoClicksOnTheRiddleDoorsWithinTheTransitionPushTheRiddleOnce) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationG* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        CloseMessage(g);
        // The second click lands where the doors are, on the transition's fader by then.
        float x = 0, y = 0;
        // The point is taken before the first click, as the second click has to go to a place on
        // the screen and not to the object.
        ASSERT_TRUE(g.ObjectCentre("Riddle", x, y));
        g.ClickObject("Riddle");
        g.ClickAt(x, y);
        ASSERT_TRUE(RiddleOnTop(g));
        // The wait above returns as soon as one riddle is there; 2 s more give a second push the
        // time to show itself.
        g.Seconds(2);
        EXPECT_EQ(RiddlesOnStack(g), 1);
        g.CloseWindow();
    });
}

// The riddle reports its win while its chest still opens; a close in
// between keeps the win, as a close saves every location on the stack.
TEST(TLocationGPendingSteps, ARiddleWonJustBeforeACloseKeepsTheOpenedDoors) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationG* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        CloseMessage(g);
        g.ClickObject("Riddle");
        ASSERT_TRUE(RiddleOnTop(g));
        ASSERT_TRUE(RiddleTest::WaitForSetUp(g));
        Tesmi::TRiddleGame* riddle = RiddleTest::Riddle(g);
        // Answers at most four questions and stops at the win. The pause outlasts the delay before
        // the next question by 0.5 s, so the next round does not answer too early.
        for (int q = 0; q < 4 && !riddle->IsWon(); ++q) {
            RiddleTest::SolveQuestion(g, *riddle);
            g.Seconds(Tesmi::TRiddleGame::kNextRiddleDelay + 0.5f);
        }
        ASSERT_TRUE(riddle->IsWon());
        // The same riddle must still be on top, or the close would come after the chapter had
        // taken over again and test the ordinary case.
        ASSERT_EQ(RiddleTest::Riddle(g), riddle) << "the riddle is still on top";
        g.CloseWindow();
    });
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationG::kClassName));
        TLocationG* c = WaitForChapter(g);
        ASSERT_NE(c, nullptr);
        g.Seconds(1);
        EXPECT_FALSE(c->GetRiddleDoor()->mActive);
        EXPECT_TRUE(CrankCarried(*c));
        g.CloseWindow();
    });
}
