/*
 * Drives a PathWalker through queued paths and checks where its transform ends up and in which
 * order the start and finish callbacks run. Walk bundles a node, a walker and a Log; the callbacks
 * append to the log's text, so one string comparison covers both which callbacks ran and their
 * order. Run marks the start as pending, feeds the steps to mUpdate and records x after each one.
 * The last test runs the walker from a command manager instead, saves it halfway and checks that
 * the loaded copy finishes like the original.
 */
#include <cfloat>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "animation/PathWalker.h"
#include "animation/cBezierPath.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/StoredPointers.h"
#include "scenegraph/TCommandManager.h"

namespace {

using Tesmi::LinePath;
using Tesmi::Path;
using Tesmi::PathWalker;
using Tesmi::TesmiVector2;
using Tesmi::TTransform;

// Records callbacks as text. While holdsLeft is above 0, each Started call uses up one hold and
// returns false, which keeps the walker from moving.
struct Log {
    std::string text;
    int holdsLeft = 0;
    bool Started(std::string name)
    {
        if (holdsLeft > 0) {
            --holdsLeft;
            text += "hold" + name + " ";
            return false;
        }
        text += "start" + name + " ";
        return true;
    }
    bool Finished(std::string name)
    {
        text += "end" + name + " ";
        return true;
    }
    // Nothing is written, so a loaded Log starts with empty text and no holds.
    template <class Archive>
    void serialize(Archive&, unsigned)
    {
    }
};

// The save test depends on callbacks bound to these two methods still working after loading.
TESMI_REGISTER_CALLBACK(Log, Started);
TESMI_REGISTER_CALLBACK(Log, Finished);

// A line along x of the given duration and speed 10, with logging callbacks.
LinePath Line(const boost::shared_ptr<Log>& log, const std::string& name, float duration)
{
    // A length of 10 * duration at speed 10 lasts exactly the wanted duration, so tests can read
    // distances as 10 times the time walked.
    LinePath line(10, 0, 10 * duration);
    line.SetOnStart(nsFunctionInfo::Bind(&Log::Started, log, name));
    line.SetOnFinish(nsFunctionInfo::Bind(&Log::Finished, log, name));
    return line;
}

struct Walk {
    boost::shared_ptr<Log> log = boost::make_shared<Log>();
    boost::shared_ptr<TTransform> node = boost::make_shared<TTransform>();
    // Members are initialised in the order of declaration, so node has to stay above walker.
    boost::shared_ptr<PathWalker> walker = boost::make_shared<PathWalker>(node);

    float X() const { return node->GetTranslation().x; }
    // Starts the walk and returns the node's x after each step.
    std::vector<float> Run(const std::vector<float>& steps)
    {
        // Has to come before the first update, as it is what makes the walk begin with the start
        // callback.
        walker->SetStartPending(true);
        std::vector<float> xs;
        for (float s : steps) {
            walker->mUpdate(s);
            xs.push_back(X());
        }
        return xs;
    }
};

TEST(PathWalker, MovesByChangesAndCarriesTheRemainder)
{
    Walk w;
    w.walker->AddLinePath(Line(w.log, "A", 1));
    const std::vector<float> xs = w.Run({0.4f, 0.4f, 0.4f});
    EXPECT_NEAR(xs[0], 4, 1e-4);
    EXPECT_NEAR(xs[1], 8, 1e-4);
    // The steps add up to 1.2, but the path lasts 1, so x stops at 10 and the finished path leaves
    // the queue.
    EXPECT_NEAR(xs[2], 10, 1e-4);
    EXPECT_EQ(w.log->text, "startA endA ");
    EXPECT_EQ(w.walker->GetPathCount(), 0u);

    Walk two;
    two.walker->AddLinePath(Line(two.log, "A", 1)).AddLinePath(Line(two.log, "B", 1));
    // A uses 1 of the 1.5 and the remaining 0.5 goes to B in the same update: 10 + 5 = 15.
    EXPECT_NEAR(two.Run({1.5f})[0], 15, 1e-4);
    EXPECT_EQ(two.log->text, "startA endA startB ");

    // A remainder that covers the whole of B finishes it without its displacement.
    Walk skip;
    skip.walker->AddLinePath(Line(skip.log, "A", 1)).AddLinePath(Line(skip.log, "B", 0.2f));
    skip.walker->AddLinePath(Line(skip.log, "C", 1));
    // After A (1) and B (0.2), 0.3 is left for C, giving 10 + 3 = 13. B's own 2 units are missing
    // from the sum.
    EXPECT_NEAR(skip.Run({1.5f})[0], 13, 1e-4);
    EXPECT_EQ(skip.log->text, "startA endA startB endB startC ");
}

TEST(PathWalker, AnyFrameSplitEndsAtTheSameCornerOfTwoPaths)
{
    // Each split adds up to more than the total duration of 2. They differ in where the change
    // from the line to the arc falls: on a step boundary, or inside the step of 1.7.
    const std::vector<std::vector<float>> splits = {
        {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {0.1f, 1.7f, 0.3f, 0.4f}, {1.0f, 1.0f, 1.0f}};
    for (const auto& steps : splits) {
        Walk w;
        w.walker->AddLinePath(Line(w.log, "A", 1));
        w.walker->AddCirclePath(Tesmi::CirclePath(1.0f, 50, 50, 50, false, true));
        w.Run(steps);
        // The line's (10, 0) plus the arc's end point (50, 50).
        EXPECT_NEAR(w.node->GetTranslation().x, 60, 1e-3);
        EXPECT_NEAR(w.node->GetTranslation().y, 50, 1e-3);
    }
}

TEST(PathWalker, WalksAClipsTransform)
{
    const auto clip = Tesmi::MakeClipNoScene("walked");
    PathWalker walker(clip);
    walker.AddLinePath(LinePath(10, 0, 10));
    walker.SetStartPending(true);
    walker.mUpdate(0.5f);
    EXPECT_NEAR(clip->GetTranslation().x, 5, 1e-4);
    // The walker must accept a null clip and an update with no paths queued.
    EXPECT_NO_THROW(PathWalker(boost::shared_ptr<Tesmi::Clip>()).mUpdate(1));
}

TEST(PathWalker, StartCallbackHoldsTheWalk)
{
    Walk w;
    w.log->holdsLeft = 2;
    w.walker->AddLinePath(Line(w.log, "A", 1));
    // The two held steps are lost, not made up later: only the third step of 0.25 moves the node,
    // by 2.5.
    const std::vector<float> xs = w.Run({0.5f, 0.5f, 0.25f});
    EXPECT_EQ(xs[0], 0);
    EXPECT_EQ(xs[1], 0);
    EXPECT_NEAR(xs[2], 2.5f, 1e-4) << "goes on with that update's step";
    EXPECT_EQ(w.log->text, "holdA holdA startA ");
}

TEST(PathWalker, LostTransformOnlyAdvancesTime)
{
    Walk w;
    w.walker->AddLinePath(Line(w.log, "A", 1)).AddLinePath(Line(w.log, "B", 1));
    w.Run({0.5f});
    w.node.reset();
    // A still needs 0.5 and B needs 1, so a step of 2 finishes both. Only the log and the path
    // count are checked, since X() would dereference the pointer that was just reset.
    w.walker->mUpdate(2);
    EXPECT_EQ(w.log->text, "startA endA startB endB ");
    EXPECT_EQ(w.walker->GetPathCount(), 0u);
}

TEST(PathWalker, TotalTimeCopiesAndZeroLengthLoops)
{
    Walk w;
    EXPECT_EQ(w.walker->GetTotalTime(), 0);
    w.walker->mUpdate(1);
    // A null path is ignored and not queued.
    w.walker->AddPath(nullptr);
    EXPECT_EQ(w.walker->GetPathCount(), 0u);

    auto bezier = boost::make_shared<Tesmi::cBezierPath>();
    for (float x : {0.0f, 10.0f, 20.0f, 30.0f})
        bezier->AddPoint(TesmiVector2(x, 0));
    bezier->mDuration = 2.5f;
    w.walker->AddPath(bezier);
    w.walker->AddLinePath(LinePath(1, 0, 1.5f));
    // Changed after adding, so a walker that shared the path would report 101.5 instead of 2.5 +
    // 1.5 = 4.
    bezier->mDuration = 100;
    EXPECT_EQ(w.walker->GetTotalTime(), 4.0f) << "the walker holds its own copy";
    w.walker->SetLoop(true);
    EXPECT_EQ(w.walker->GetTotalTime(), FLT_MAX);

    Walk zero;
    zero.walker->AddLinePath(Line(zero.log, "A", 0)).AddLinePath(Line(zero.log, "B", 0));
    zero.walker->SetLoop(true);
    // Paths without duration use up none of the step, so a looping walker could go round forever
    // inside one update. It has to leave after a full round that took no time.
    zero.Run({0.1f});
    EXPECT_EQ(zero.log->text, "startA endA startB endB ") << "one round, then the update stops";
}

// A screen's saved fields: the node, the callback owner, the running commands.
struct Screen {
    boost::shared_ptr<TTransform> node = boost::make_shared<TTransform>();
    boost::shared_ptr<Log> log = boost::make_shared<Log>();
    Tesmi::TCommandManager commands;

    template <class Archive>
    void serialize(Archive& ar, unsigned)
    {
        // Saving and loading both run this line, so the order of the fields is part of the format.
        // The loaded walker has to end up on the loaded node and log, because the test reads its
        // results from them.
        ar& node& log& commands;
    }
};

TEST(PathWalker, SavedWalkResumesWhereItWas)
{
    Screen screen;
    auto walker = boost::make_shared<PathWalker>(screen.node);
    walker->AddLinePath(Line(screen.log, "A", 1));
    walker->AddCirclePath(Tesmi::CirclePath(1.0f, 50, 50, 50, false, true));
    Tesmi::StartPathWalker(walker, &screen.commands, 0.25f);
    // From here on only the command manager keeps the walker alive.
    walker.reset();
    screen.commands.Update(0.5f);
    screen.commands.Update(0.5f);
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << screen; });
    // Cleared after saving, so that both logs start empty and collect only what happens after the
    // save.
    screen.log->text.clear();

    Screen loaded;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> loaded; });
    Tesmi::ClearStoredPointers();
    EXPECT_EQ(loaded.node->GetTranslation(), screen.node->GetTranslation());
    // Four steps of 0.5 cover the full path time of 2, so both walks finish from any point at
    // which the save caught them.
    for (Screen* s : {&screen, &loaded})
        for (int i = 0; i < 4; ++i)
            s->commands.Update(0.5f);
    EXPECT_NEAR(loaded.node->GetTranslation().x, 60, 1e-3);
    EXPECT_NEAR(loaded.node->GetTranslation().y, 50, 1e-3);
    EXPECT_EQ(loaded.log->text, screen.log->text);
    // A finished walker is removed from the running commands.
    EXPECT_TRUE(loaded.commands.GetCommands().empty());
}

}  // namespace
