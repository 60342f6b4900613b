// A save taken while one of chapter B's delayed steps is pending, a close
// and a Continue: the chapter still plays on to the memory board, and the
// steps bound to a registered member run after the load.
#include "EntranceFixture.h"

#include "minigames/Sliders/SlidersMinigame.h"
#include "profile/PlayerProfile.h"

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

using namespace EntranceTest;

namespace {

// From wherever the entrance stands to the memory board on top, by the
// handlers the stages' clicks reach.
void FinishChapter(GameHarness& g, ChapterDriver& driver, TLocationB& entrance) {
    if (entrance.GetCrystalsLocked() < TLocationB::kLockedForGate) LockAllEyes(entrance);
    g.Seconds(4.5f);
    if (!entrance.IsHoDone()) {
        ClickGate(entrance);
        g.Seconds(2);
        entrance.mOnHoCompleted();
        g.Seconds(4.2f);
    }
    if (!entrance.AreSlidersSolved()) {
        ClickGate(entrance);
        g.Seconds(2);
        ASSERT_TRUE(entrance.GetSliders());
        entrance.GetSliders()->Skip();
        g.Wait(6);
    }
    ClickGate(entrance);
    g.Seconds(1);
    // The trace's tutorial ends as the notebook click's pause does; a
    // continued tutorial may have handed over, and the entrance gone, already.
    if (TLocationB* still = Entrance(g); still && !still->IsHandOverStarted()) still->FinishTraceTutorial();
    EXPECT_TRUE(driver.WaitForTopScreen("TMemoBoard"));
}

struct PendingStep {
    const char* name;
    // Plays the entrance up to the step and leaves it pending.
    std::function<void(GameHarness&, TLocationB&)> reach;
    // What the loaded entrance shows of the step, before it plays on.
    std::function<void(GameHarness&, TLocationB&)> after = {};
};

void PrintTo(const PendingStep& step, std::ostream* out) { *out << step.name; }

void ThroughSearch(GameHarness& g, TLocationB& entrance) {
    LockAllEyes(entrance);
    g.Seconds(4);
    ClickGate(entrance);
    g.Seconds(2);
    entrance.mOnHoCompleted();
    g.Seconds(4.2f);
}

const PendingStep kSteps[] = {
    {"ambient sounds and bats", [](GameHarness&, TLocationB&) {},
     [](GameHarness& g, TLocationB&) {
         // Nothing else sounds while the player waits.
         const std::size_t before = g.Sounds().size();
         g.Seconds(14);
         EXPECT_GE(g.Sounds().size(), before + 2) << "the animals and the bats go on";
     }},
    {"entering the search", [](GameHarness& g, TLocationB& entrance) {
         LockAllEyes(entrance);
         g.Seconds(4);
         ClickGate(entrance);
     }},
    {"the gate rising", [](GameHarness& g, TLocationB& entrance) {
         LockAllEyes(entrance);
         g.Seconds(4);
         ClickGate(entrance);
         g.Seconds(2);
         entrance.mOnHoCompleted();
         g.Seconds(1);
     },
     [](GameHarness& g, TLocationB& entrance) {
         g.Seconds(4.2f);
         EXPECT_TRUE(entrance.GetGateButton()->mActive) << "the registered activation ran";
         EXPECT_TRUE(entrance.GetGatePointer()->IsActive());
     }},
    {"the sliding-block push", [](GameHarness& g, TLocationB& entrance) {
         ThroughSearch(g, entrance);
         ClickGate(entrance);
     }},
    {"the lock opening", [](GameHarness& g, TLocationB& entrance) { WinTheSlidingBlocks(g, entrance); },
     [](GameHarness&, TLocationB& entrance) { EXPECT_TRUE(MacroEnabled(entrance)); }},
    {"the trace tutorial", [](GameHarness& g, TLocationB& entrance) {
         WinTheSlidingBlocks(g, entrance);
         g.Wait(6);
         ClickGate(entrance);
         g.Seconds(1);
     },
     [](GameHarness&, TLocationB& entrance) { EXPECT_TRUE(HudTraceButtonsEnabled(entrance)); }},
    {"the hand-over", [](GameHarness& g, TLocationB& entrance) {
         WinTheSlidingBlocks(g, entrance);
         g.Wait(6);
         entrance.childrentrace(*entrance.GetChildrenTrace());
         g.Wait(12);
         entrance.FinishTraceTutorial();
         ClickGate(entrance);
     }},
};

}  // namespace

class TLocationBPendingStep : public testing::TestWithParam<PendingStep> {};

TEST_P(TLocationBPendingStep, SaveWhileItIsPendingContinuesToTheMemoryBoard) {
    const PendingStep& step = GetParam();
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        g.Profile()->SetBool("bHelpHintShowed", true);
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        step.reach(g, *entrance);
        entrance->SaveProgress();
        driver.Close();
    });
    if (HasFailure()) return;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue("TLocationB"));
        TLocationB* entrance = WaitForEntrance(g);
        ASSERT_NE(entrance, nullptr);
        if (step.after) step.after(g, *entrance);
        FinishChapter(g, driver, *entrance);
        driver.Close();
    });
}

INSTANTIATE_TEST_SUITE_P(Steps, TLocationBPendingStep, testing::ValuesIn(kSteps),
                         [](const testing::TestParamInfo<PendingStep>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });
