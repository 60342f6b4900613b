/*
 * Runs commands through a manager frame by frame and compares the log their callbacks write with
 * an expected string. A table holds the timing and ordering cases: each row sets up a Timeline,
 * feeds it frame lengths and states the log and the number of commands left. The separate tests
 * cover finishing, clearing and removing between updates, step scale and empty callbacks, where
 * the calls have to be mixed with the updates.
 */
#include <sstream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>
#include <gtest/gtest.h>

#include "scenegraph/CallbackSaving.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/TCommandManager.h"

namespace {

using Tesmi::TCommand;
using Tesmi::TCommandManager;

// What a timeline sees: the manager and a log of every callback, with "|"
// after each frame.
struct Timeline {
    // Callbacks made by Note and Step capture the address of the Timeline, so it must stay in
    // place while its commands can run.
    TCommandManager manager;
    std::string log;
    // Lets a setup function keep a command that its own callbacks must reach later, after the
    // function has returned.
    boost::shared_ptr<TCommand> held;

    TCommand::Callback Note(const std::string& what)
    {
        return [this, what] { log += what; };
    }
    TCommand::StepCallback Step(const std::string& what)
    {
        return [this, what](float step) {
            // The stream's default of six significant digits hides float rounding, so a remainder
            // a few bits away from 0.2 still prints as 0.2.
            std::ostringstream text;
            text << what << step + 0.0f << ' ';  // prints -0 as 0
            log += text.str();
        };
    }
    // Returns the command it was given, so that a setup can add a finish note and still hold or
    // change the command in one expression.
    boost::shared_ptr<TCommand> WithFinish(boost::shared_ptr<TCommand> command, const std::string& what = "F")
    {
        command->AddFinishCallback(Note(what));
        return command;
    }
};

struct TimelineCase {
    const char* label;
    // A plain function pointer, so the table's outer lambdas can capture nothing and reach all
    // state through the Timeline argument.
    void (*setup)(Timeline&);
    std::vector<float> frames;
    const char* expected;
    std::size_t commandsLeft;
};

// Durations and delays are in the same unit as the frames. With duration 0.5 and delay 0.25,
// frames 0.1 and 0.3 reach 0.4, which is 0.15 past the delay; after 0.05 more, 0.3 is left, so a
// frame of 0.4 is cut to 0.3 and finishes. With run 1 and pause 0.5, frames 0.75 and 0.5 give
// steps 0.75 and 0.25, the other 0.25 going to the pause; the next 0.25 ends the pause with a step
// of 0.
const TimelineCase kTimelines[] = {
    {"delayed call: nothing until the delay passes, then one update and the finish",
     [](Timeline& t) { t.WithFinish(t.manager.AddCommand(t.Note("u"), 0, 0.5f)); },
     {0.3f, 0.3f, 0.3f}, "|uF||", 0},
    {"the last step is clipped to the time left",
     [](Timeline& t) { t.WithFinish(t.manager.AddStepCommand(t.Step("s"), 1.0f, 0)); },
     {0.4f, 0.4f, 0.4f}, "s0.4 |s0.4 |s0.2 F|", 0},
    {"a step past the delay runs only its overshoot, across uneven frames",
     [](Timeline& t) { t.WithFinish(t.manager.AddStepCommand(t.Step("s"), 0.5f, 0.25f)); },
     {0.1f, 0.3f, 0.05f, 0.4f, 0.1f}, "|s0.15 |s0.05 |s0.3 F||", 0},
    {"zero duration gets one step of zero",
     [](Timeline& t) { t.WithFinish(t.manager.AddStepCommand(t.Step("s"), 0, 0)); },
     {0.1f, 0.1f}, "s0 F||", 0},
    {"a command added during a pass waits for the next one",
     [](Timeline& t) {
         t.manager.AddCommand([&t] { t.log += "a"; t.manager.AddCommand(t.Note("b"), 0, 0); }, 0, 0);
     },
     {0.1f, 0.1f, 0.1f}, "a|b||", 0},
    {"a removal queued between updates still lets one update run",
     [](Timeline& t) {
         // No F is expected: a removed command goes without its finish callbacks, though it has
         // them.
         t.held = t.WithFinish(t.manager.AddCommand(t.Note("u"), 10, 0));
         t.manager.RemoveCommand(t.held);
     },
     {0.1f, 0.1f}, "u||", 0},
    {"clear inside a pass removes what was there and keeps what came after",
     [](Timeline& t) {
         t.manager.AddCommand(t.Note("x"), 10, 0);
         // The pass has already run x when this command clears the list, so both are logged once
         // and gone by the second frame. The command added after the clear is what remains.
         t.manager.AddCommand([&t] { t.log += "c"; t.manager.Clear(); t.manager.AddCommand(t.Note("n"), 10, 0); }, 10, 0);
     },
     {0.1f, 0.1f}, "xc|n|", 1},
    {"finish inside its own update runs the finish callbacks in that update",
     [](Timeline& t) {
         t.held = t.WithFinish(t.manager.AddCommand([&t] { t.log += "u"; t.held->Finish(); }, 10, 0));
     },
     {0.1f, 0.1f}, "uF||", 0},
    {"a finish callback that adds another runs it in the same walk",
     [](Timeline& t) {
         t.held = t.manager.AddCommand(t.Note("u"), 0, 0);
         // The walk over the finish callbacks has to cope with the list growing under it, since
         // the first callback appends to the list being walked.
         t.held->AddFinishCallback([&t] { t.log += "1"; t.held->AddFinishCallback(t.Note("2")); });
     },
     {0.1f}, "u12|", 0},
    {"an inactive command is erased without a call",
     [](Timeline& t) { t.WithFinish(t.manager.AddCommand(t.Note("u"), 1, 0))->SetActive(false); },
     {0.1f, 0.1f}, "||", 0},
    {"an update counter of 2 runs on the third update",
     [](Timeline& t) { t.manager.AddUpdateCounterCommand(t.Note("u"), 2); },
     {0.1f, 0.1f, 0.1f, 0.1f}, "||u||", 0},
    {"an update counter of 0 runs on the first",
     [](Timeline& t) { t.manager.AddUpdateCounterCommand(t.Note("u"), 0); },
     {0.1f, 0.1f}, "u||", 0},
    {"run and pause periods",
     [](Timeline& t) { t.WithFinish(t.manager.AddCommandWithStops(t.Step(""), 1, 0.5f, 3, 0)); },
     std::vector<float>(17, 0.25f),
     "0.25 |0.25 |0.25 |0.25 ||0 |0.25 |0.25 |0.25 |0.25 ||0 |0.25 |0.25 |0.25 |0.25 F||", 0},
    {"a step across the end of a run period is cut there and the rest taken from the pause",
     [](Timeline& t) { t.manager.AddCommandWithStops(t.Step(""), 1, 0.5f, 3, 0); },
     {0.75f, 0.5f, 0.25f, 0.25f}, "0.75 |0.25 |0 |0.25 |", 1},
    {"commands run in insertion order and a finished one leaves its neighbours in order",
     [](Timeline& t) {
         // At the second frame a and c reach their full duration of 1, while b has already left
         // from between them.
         t.manager.AddCommand(t.Note("a"), 1, 0);
         t.manager.AddCommand(t.Note("b"), 0, 0);
         t.manager.AddCommand(t.Note("c"), 1, 0);
     },
     {0.5f, 0.5f}, "abc|ac|", 0},
};

TEST(TCommand, Timelines)
{
    for (const TimelineCase& c : kTimelines) {
        SCOPED_TRACE(c.label);
        Timeline t;
        c.setup(t);
        for (float dt : c.frames) {
            t.manager.Update(dt);
            t.log += "|";
        }
        EXPECT_EQ(t.log, c.expected);
        EXPECT_EQ(t.manager.GetCommands().size(), c.commandsLeft);
        // Removals asked for during the frames must have been carried out by the updates, not left
        // in the queue.
        EXPECT_TRUE(t.manager.GetQueuedRemovals().empty());
        t.held.reset();
    }
}

// The step callback gets no further call although nearly all of the duration is left; both finish
// callbacks run, in the order they were added.
TEST(TCommand, FinishBetweenUpdatesRunsOnlyTheFinishCallbacksNext)
{
    Timeline t;
    auto command = t.WithFinish(t.manager.AddStepCommand(t.Step("s"), 10, 0));
    command->AddFinishCallback(t.Note("G"));
    t.manager.Update(0.1f);
    command->Finish();
    t.manager.Update(0.1f);
    EXPECT_EQ(t.log, "s0.1 FG");
    EXPECT_TRUE(t.manager.GetCommands().empty());
}

// Unlike a clear inside a pass, this one does not wait for an update, and neither the update nor
// the finish callback is called afterwards.
TEST(TCommand, ClearOutsideAnUpdateEmptiesAtOnceWithoutFinishing)
{
    Timeline t;
    t.WithFinish(t.manager.AddCommand(t.Note("u"), 1, 0));
    t.manager.Clear();
    EXPECT_TRUE(t.manager.GetCommands().empty());
    t.manager.Update(2);
    EXPECT_EQ(t.log, "");
}

// Names match as a whole, so "walker" stays when "walk" is removed. All three commands run once in
// the first update, since queued removals take effect after it, and b runs once more before the
// second removal: abc, then b.
TEST(TCommand, RemovalsByNameAndOfAllAreQueued)
{
    Timeline t;
    t.manager.AddNamedCommand(t.Note("a"), "walk", 10, 0);
    t.manager.AddNamedCommand(t.Note("b"), "walker", 10, 0);
    t.manager.AddNamedCommand(t.Note("c"), "walk", 10, 0);
    t.manager.RemoveCommandsByName("walk");
    EXPECT_EQ(t.manager.GetQueuedRemovals().size(), 2u);
    t.manager.Update(0.1f);
    ASSERT_EQ(t.manager.GetCommands().size(), 1u);
    EXPECT_EQ(t.manager.GetCommands()[0]->GetName(), "walker");
    t.manager.RemoveAll();
    t.manager.RemoveAll();  // queued twice removes once
    t.manager.Update(0.1f);
    EXPECT_TRUE(t.manager.GetCommands().empty());
    EXPECT_EQ(t.log, "abcb");
}

// A frame of 0.25 times the scale of 2 gives the step 0.5. The plain command has no step to scale
// and is called once as usual.
TEST(TCommand, StepScaleMultipliesStepsAndIsIgnoredWithoutAStepCallback)
{
    Timeline t;
    auto scaled = t.manager.AddStepCommand(t.Step("s"), 1, 0);
    scaled->SetStepScale(2);
    auto plain = t.manager.AddCommand(t.Note("u"), 1, 0);
    plain->SetStepScale(3);
    t.manager.Update(0.25f);
    EXPECT_EQ(t.log, "s0.5 u");
}

// Calling an empty function object throws, so the walk must pass over it and still reach the
// callback behind it.
TEST(TCommand, EmptyFinishCallbacksAreNeverCalled)
{
    Timeline t;
    auto command = t.manager.AddCommand(t.Note("u"), 0, 0);
    command->AddFinishCallback(TCommand::Callback());
    command->AddFinishCallback(t.Note("F"));
    EXPECT_NO_THROW(t.manager.Update(0.1f));
    EXPECT_EQ(t.log, "uF");
}

}  // namespace
