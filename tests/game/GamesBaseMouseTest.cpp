/*
 * Checks the scripted cursor move of a game screen and the passing on of clicks to its
 * hidden-object lists. A move samples a path over time and keeps the mouse frozen until it ends,
 * so the tests end it in different ways and look at the freeze afterwards. The path records the
 * last time it was asked for, and the lists write to the fixture's log.
 */
#include <gtest/gtest.h>

#include "animation/Path.h"
#include "game/HiddenObjectsList.h"
#include "game/TextScreenFixture.h"

namespace {

using GameTest::Log;

// A straight path from (0, 0) to (100, 50) that records where it was asked.
class LinePath : public Tesmi::Path {
public:
    Tesmi::TesmiVector2 GetOffset(float t) const override
    {
        lastT = t;
        return Tesmi::TesmiVector2(100 * t, 50 * t);
    }
    float GetDuration() const override { return 1; }
    // The copy is allocated with new and takes lastT along.
    Tesmi::Path* ClonePath() const override { return new LinePath(*this); }
    // Mutable because GetOffset is const; -1 means that the path has not been asked.
    mutable float lastT = -1;
};

class ClickedList : public Tesmi::HiddenObjectsList {
public:
    ClickedList(std::string name, std::shared_ptr<Log> log) : HiddenObjectsList(std::move(name)), mLog(std::move(log))
    {
    }
    void OnSceneClick() override { mLog->push_back(GetName() + " clicked"); }

private:
    std::shared_ptr<Log> mLog;
};

class MouseTest : public GameTest::TextScreenTest {
protected:
    boost::shared_ptr<LinePath> path = boost::make_shared<LinePath>();
};

TEST_F(MouseTest, AMoveEndsAtThePathsEndWithTheMouseUnfrozenForAnyFrameSplit)
{
    // The splits reach the end exactly, overshoot it (4 * 0.3 = 1.2) or stop just short (0.9995)
    // before a long last frame. There are 61 frames of 1/60 because the rounded sum of 60 may stay
    // below 1.
    for (const std::vector<float>& frames :
         {std::vector<float>{1.0f}, std::vector<float>{0.3f, 0.3f, 0.3f, 0.3f}, std::vector<float>(61, 1 / 60.0f),
          std::vector<float>(7, 0.1429f), std::vector<float>{0.999f, 0.0005f, 0.5f}}) {
        screen->StartCursorMove(path, 1.0f);
        EXPECT_TRUE(input->IsMouseFrozen());
        for (float frame : frames)
            Run(frame);
        // Exact equality needs the time to be held at the end: an overshoot to 1.2 must still
        // sample 1.
        EXPECT_EQ(path->lastT, 1.0f) << frames.size();
        EXPECT_EQ(input->GetMousePosition().x, 100);
        EXPECT_EQ(input->GetMousePosition().y, 50);
        EXPECT_FALSE(input->IsMouseFrozen()) << frames.size();
        EXPECT_FALSE(screen->IsCursorMoving());
        // Back to the start, so that the next split cannot pass on the old position.
        input->SetMousePosition(0, 0);
    }
}

TEST_F(MouseTest, ASecondMoveEndsTheFirst)
{
    auto second = boost::make_shared<LinePath>();
    screen->StartCursorMove(path, 1.0f);
    Run(0.5f);
    screen->StartCursorMove(second, 1.0f);
    path->lastT = -1;
    Run(0.25f);
    EXPECT_EQ(path->lastT, -1) << "the first move no longer runs";
    EXPECT_EQ(second->lastT, 0.25f);
    // Ending the first move must not release the freeze that the second one needs.
    EXPECT_TRUE(input->IsMouseFrozen());
    Run(0.8f);
    EXPECT_FALSE(input->IsMouseFrozen());
}

TEST_F(MouseTest, ResetDetachAndDestructionDuringAMoveUnfreezeTheMouse)
{
    screen->StartCursorMove(path, 1.0f);
    screen->mReset();
    EXPECT_FALSE(input->IsMouseFrozen()) << "reset";

    screen->StartCursorMove(path, 1.0f);
    manager().RemoveWidget(screen.get());
    EXPECT_FALSE(input->IsMouseFrozen()) << "detach";

    // The screen has left the tree by now, so its destruction has to end this move by itself.
    screen->StartCursorMove(path, 1.0f);
    screen.reset();
    EXPECT_FALSE(input->IsMouseFrozen()) << "destruction";
}

TEST_F(MouseTest, AZeroMoveFinishesAtOnceAndAFreezeOfOthersIsLeftAlone)
{
    screen->StartCursorMove(path, 0);
    Run(0.01f);
    // Still -1: a move of no length ends without sampling the path.
    EXPECT_EQ(path->lastT, -1);
    EXPECT_FALSE(input->IsMouseFrozen());

    // This freeze belongs to someone else, so a reset may release only what a move of the screen
    // froze.
    input->FreezeMouse();
    screen->mReset();
    EXPECT_TRUE(input->IsMouseFrozen()) << "no move of this screen ran";
    input->UnfreezeMouse();
}

TEST_F(MouseTest, AReleaseReachesOnlyLivingListsAndAListRegistersOnce)
{
    auto live = std::make_shared<ClickedList>("live", log);
    auto gone = std::make_shared<ClickedList>("gone", log);
    screen->AddHiddenObjectsList(gone);
    screen->AddHiddenObjectsList(live);
    screen->AddHiddenObjectsList(live);
    EXPECT_EQ(screen->HiddenListCount(), 2u);
    // The last owner lets go here: the screen's registration does not keep a list alive.
    gone.reset();
    Click(500, 400);
    EXPECT_EQ(*log, (Log{"live clicked"}));
    EXPECT_EQ(screen->HiddenListCount(), 2u) << "the dead one stays until the next registration";
    // Registering drops the dead list and finds the living one already there, so the count goes
    // from 2 to 1.
    screen->AddHiddenObjectsList(live);
    EXPECT_EQ(screen->HiddenListCount(), 1u);
}

}  // namespace
