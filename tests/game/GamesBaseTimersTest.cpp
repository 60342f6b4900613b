/*
 * Feeds a screen fixed time steps and checks two kinds of timing: commands that run after a delay
 * or over a duration, and named timers that add up elapsed time. The screen keeps a list of the
 * timed commands it made, separate from the command manager that runs them, so tests look at both.
 * Steps such as 0.25 and 0.5 are exact in binary, which allows comparing floats for equality.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameScreenFixture.h"
#include "scenegraph/Binder.h"

namespace {

using Tesmi::GamesBase;
using Tesmi::TCommand;

// Counts its calls and keeps every step it was handed.
struct Counter {
    int calls = 0;
    std::vector<float> steps;
    void Call() { ++calls; }
    void Step(float step) { steps.push_back(step); }
};

class GamesBaseTimers : public GameTest::GameScreenTest {
protected:
    // Each value is one separate update; a command's behaviour depends on how the time is cut up,
    // as well as on the sum.
    void Run(std::initializer_list<float> steps)
    {
        for (float step : steps)
            screen->UpdateElapsed(step);
    }

    std::unique_ptr<GameTest::LogScreen> screen = MakeScreen();
    Counter counter;
};

TEST_F(GamesBaseTimers, DelayedCommandRunsOnceWhenItsDelayHasPassedAndIsUntrackedAfter)
{
    const auto command = screen->AddTimedCommand(nsFunctionInfo::Bind(&Counter::Call, &counter), 0, 2.0f);
    EXPECT_TRUE(command->IsSaveable());
    // Three updates reach 1.5 s of the 2 s delay, so the command is still tracked; the fourth
    // reaches exactly 2 s and runs it.
    Run({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(counter.calls, 0);
    ASSERT_EQ(screen->GetTimedCommands().size(), 1u);
    Run({0.5f});
    EXPECT_EQ(counter.calls, 1);
    EXPECT_TRUE(screen->GetTimedCommands().empty());
    Run({0.5f, 0.5f});
    EXPECT_EQ(counter.calls, 1);
    EXPECT_TRUE(screen->GetCommandManager().GetCommands().empty());
}

TEST_F(GamesBaseTimers, StepCommandGetsTheRestOfTheStepItsDelayEndsInAndStepsAddUpToTheDuration)
{
    screen->AddTimedStepCommand(nsFunctionInfo::Bind(&Counter::Step, &counter, nsFunctionInfo::_1), 1.0f, 0.25f);
    Run({0.5f, 0.5f, 0.5f});
    // The first 0.5 s step loses 0.25 to the delay, the second passes whole, and the third is cut
    // to the 0.25 left of the duration. The sum is exactly 1.
    EXPECT_EQ(counter.steps, (std::vector<float>{0.25f, 0.5f, 0.25f}));
    EXPECT_TRUE(screen->GetTimedCommands().empty());
}

TEST_F(GamesBaseTimers, CancellingWorksUntilTheUpdateBeforeTheDelayEnds)
{
    struct Case {
        const char* label;
        // Passed as a single update against a delay of 1.5 s. After 0.5 two more updates are
        // needed and cancelling prevents the call; after 1.0 the next update completes the delay
        // and the call still happens.
        float elapsedBeforeCancel;
        int calls;
    } cases[] = {
        {"cancelled one update early", 0.5f, 0},
        {"cancelled in the last update", 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Counter local;
        const auto command = screen->AddTimedCommand(nsFunctionInfo::Bind(&Counter::Call, &local), 0, 1.5f);
        screen->UpdateElapsed(c.elapsedBeforeCancel);
        // Succeeds in both cases, even where the call still comes, so a true answer means that the
        // command is no longer tracked. A second attempt finds nothing and fails.
        EXPECT_TRUE(screen->CancelTimedCommand(command));
        EXPECT_TRUE(screen->GetTimedCommands().empty());
        EXPECT_FALSE(screen->CancelTimedCommand(command));
        Run({0.5f, 0.5f, 0.5f});
        EXPECT_EQ(local.calls, c.calls);
        EXPECT_TRUE(screen->GetCommandManager().GetCommands().empty());
    }
}

TEST_F(GamesBaseTimers, CommandsNotMadeHereOrAlreadyFinishedAreNotCancelled)
{
    const auto untracked = screen->CallLater(nsFunctionInfo::Bind(&Counter::Call, &counter), 0.5f);
    EXPECT_FALSE(screen->CancelTimedCommand(untracked));
    EXPECT_FALSE(screen->CancelTimedCommand(nullptr));
    const auto finished = screen->AddTimedCommand(nsFunctionInfo::Bind(&Counter::Call, &counter), 0, 0);
    Run({0.5f});
    // One call comes from the untracked command whose cancelling was refused, the other from the
    // command without a delay.
    EXPECT_EQ(counter.calls, 2);
    EXPECT_FALSE(screen->CancelTimedCommand(finished));
    EXPECT_FALSE(screen->RemoveTimedCommand(boost::weak_ptr<TCommand>()));
}

TEST_F(GamesBaseTimers, RemovingKeepsTheCommandRunning)
{
    const auto command = screen->AddTimedCommand(nsFunctionInfo::Bind(&Counter::Call, &counter), 1.0f, 0);
    // Removing only ends the tracking, in contrast to cancelling; the command stays with the
    // manager and makes its call.
    EXPECT_TRUE(screen->RemoveTimedCommand(command));
    EXPECT_FALSE(screen->RemoveTimedCommand(command));
    Run({0.5f});
    EXPECT_EQ(counter.calls, 1);
}

TEST_F(GamesBaseTimers, NamedTimersRestartStopAndIgnoreMissingNames)
{
    // Timers need a selected profile to advance.
    SelectProfile();
    // Setting an unknown name does not create a timer, and reading or stopping one answers 0.
    screen->SetTimer("missing", 3.0f);
    EXPECT_TRUE(screen->GetTimers().empty());
    EXPECT_EQ(screen->GetTimer("missing"), 0.0f);
    EXPECT_EQ(screen->StopTimer("missing"), 0.0f);

    screen->StartTimer("list");
    Run({1.5f});
    EXPECT_EQ(screen->GetTimer("list"), 1.5f);
    // Names are case-sensitive.
    EXPECT_EQ(screen->GetTimer("List"), 0.0f);
    // Starting a running timer resets it to 0 and adds no second entry.
    screen->StartTimer("list");
    ASSERT_EQ(screen->GetTimers().size(), 1u);
    EXPECT_EQ(screen->GetTimer("list"), 0.0f);
    Run({0.25f});
    // 0.25 elapsed plus 1.0 gives 1.25, which StopTimer returns as it removes the timer.
    screen->SetTimer("list", screen->GetTimer("list") + 1.0f);
    EXPECT_EQ(screen->StopTimer("list"), 1.25f);
    EXPECT_TRUE(screen->GetTimers().empty());
}

TEST_F(GamesBaseTimers, TimersStandStillWithoutAProfileOrWhileTheHudMenuIsOpen)
{
    InstallHud();
    // The fixture's screen was made before the HUD was installed, so it is replaced by one that
    // has a HUD.
    screen = MakeScreen();
    screen->StartTimer("cutscene");
    Run({1.0f});
    EXPECT_EQ(screen->GetTimer("cutscene"), 0.0f);
    SelectProfile();
    screen->Hud()->menuOpen = true;
    Run({1.0f});
    EXPECT_EQ(screen->GetTimer("cutscene"), 0.0f);
    screen->Hud()->menuOpen = false;
    Run({1.0f});
    EXPECT_EQ(screen->GetTimer("cutscene"), 1.0f);
}

}  // namespace
