/*
 * Checks a simple falling body: its motion under gravity, bounces, coming to rest, limits on its
 * position, callbacks and stepping by a command. Positions and sizes are in pixels while
 * velocities are in units per second, so expected distances are multiplied by kUnitX or kUnitY.
 * Floor, walls and gravity are shared by all bodies, which is why the fixture resets them around
 * each test and why a test sets its own values first. Update does the movement and the contacts;
 * Record lets a test see the order and the velocity of what the callbacks were told.
 */
#include "scene/TSimplePhysic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "scenegraph/TCommandManager.h"
#include "scenegraph/TTransform.h"

namespace {

using Tesmi::TCollisionType;
using Tesmi::TSimplePhysic;
using Tesmi::TTransform;

// Without an application the game area is 1024 x 768: a horizontal unit is
// 12.8 pixels, a vertical one 38.4.
constexpr float kUnitX = 12.8f;
constexpr float kUnitY = 38.4f;

// Each test starts from the shared values at program start and leaves them so.
class TSimplePhysicTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        TSimplePhysic::SetFloorY(682);
        TSimplePhysic::SetGravity(9.8f);
        TSimplePhysic::SetLeftWallX(0);
        // The right wall stands at 768 pixels, short of the 1024 width of the area, so a test that
        // moves a body further right needs another wall or none.
        TSimplePhysic::SetRightWallX(768);
    }

    // A 20 x 10 body centred at (x, y) on a node of its own.
    boost::shared_ptr<TSimplePhysic> Body(float x, float y)
    {
        // The node is placed first because the body takes its starting position from it.
        const auto node = boost::make_shared<TTransform>();
        node->SetTranslation(x, y);
        return boost::make_shared<TSimplePhysic>(20.0f, 10.0f, node);
    }

    // Records every contact with the velocity it was seen with.
    void Record(TSimplePhysic& body)
    {
        // The velocity is copied during the call, as the bounce changes it straight afterwards.
        body.AddCollisionCallback([this](TSimplePhysic* b, TCollisionType type) {
            contacts.push_back(type);
            seen.push_back(b->GetVelocity());
        });
        body.AddStopCallback([this] { ++stops; });
    }

    // contacts and seen grow together, so equal indexes belong to the same contact.
    std::vector<TCollisionType> contacts;
    std::vector<Tesmi::TesmiVector2> seen;
    int stops = 0;
};

TEST_F(TSimplePhysicTest, StartsAtItsNodeAndFallsUnderGravity)
{
    const auto body = Body(100, 100);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 100);
    EXPECT_FLOAT_EQ(body->GetHalfWidth(), 10);
    EXPECT_FLOAT_EQ(body->GetHalfHeight(), 5);
    // The velocity becomes 9.8 * 0.1 = 0.98, and the distance is half of 9.8 * 0.1 * 0.1, or 0.049
    // units, about 1.88 pixels. Moving by the final velocity instead would give twice that.
    body->Update(0.1f);
    EXPECT_FLOAT_EQ(body->GetVelocity().y, 0.98f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 100 + 0.049f * kUnitY);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 100);
    EXPECT_FLOAT_EQ(body->GetTransform()->GetTranslation().y, body->GetPosition().y);
    EXPECT_FALSE(body->IsResting());
}

TEST_F(TSimplePhysicTest, FloorBounceDampsBothAxesAfterTheCallbackSawTheHit)
{
    TSimplePhysic::SetGravity(0);
    const auto body = Body(200, 682 - 5 - 1);
    Record(*body);
    body->SetVelocity(2, 5);
    body->Update(0.1f);
    ASSERT_EQ(contacts, (std::vector<TCollisionType>{Tesmi::kCollisionFloor}));
    EXPECT_FLOAT_EQ(seen[0].y, 5);
    EXPECT_FLOAT_EQ(seen[0].x, 2);
    const float bounce = std::sqrt(0.2f);
    EXPECT_FLOAT_EQ(body->GetVelocity().y, -5 * bounce);
    EXPECT_FLOAT_EQ(body->GetVelocity().x, 2 * bounce);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 682 - 5);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 200 + 0.2f * kUnitX);
    EXPECT_FALSE(body->IsResting());
}

// One step of gravity gives only 9.8 / 60, about 0.16 units per second, and the body settles
// instead of bouncing. The floor contact is still reported in that step, along with one stop
// callback.
TEST_F(TSimplePhysicTest, BodyOnTheFloorRestsInItsFirstStep)
{
    const auto body = Body(300, 50);
    Record(*body);
    body->SetPosition(300, 682 - 5);
    body->Update(1.0f / 60);
    EXPECT_EQ(contacts, (std::vector<TCollisionType>{Tesmi::kCollisionFloor}));
    EXPECT_TRUE(body->IsResting());
    EXPECT_EQ(stops, 1);
    EXPECT_FLOAT_EQ(body->GetTransform()->GetTranslation().y, 682 - 5);

    body->Update(1.0f / 60);  // resting: nothing happens
    EXPECT_EQ(contacts.size(), 1u);
    body->Stop();  // stopping again still calls back
    EXPECT_EQ(stops, 2);
    body->Wake();
    EXPECT_FALSE(body->IsResting());
}

TEST_F(TSimplePhysicTest, WallsReflectWithoutDampingAndCanBeTurnedOff)
{
    TSimplePhysic::SetGravity(0);
    TSimplePhysic::SetLeftWallX(100);
    TSimplePhysic::SetRightWallX(400);
    const auto body = Body(120, 300);
    Record(*body);
    body->SetVelocity(-3, 0);
    // Moves 3 units, or 38.4 pixels, to the left, which would take the edge past the wall at 100.
    // The centre is put half a width inside, at 110, and the speed keeps its size.
    body->Update(1);
    EXPECT_EQ(contacts, (std::vector<TCollisionType>{Tesmi::kCollisionLeftWall}));
    EXPECT_FLOAT_EQ(body->GetPosition().x, 110);
    EXPECT_FLOAT_EQ(body->GetVelocity().x, 3);
    // 90 units, or 1152 pixels, go far beyond the right wall in one step; the body must end at 400
    // - 10 and not past it.
    body->Update(30);
    EXPECT_EQ(contacts.back(), Tesmi::kCollisionRightWall);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 390);
    EXPECT_FLOAT_EQ(body->GetVelocity().x, -3);

    // Without walls the body passes them; the floor still holds it.
    contacts.clear();
    body->SetWallsEnabled(false);
    body->Update(10);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 390 - 30 * kUnitX);
    body->SetVelocity(-3, 20);
    body->Update(1);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 390 - 33 * kUnitX);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 682 - 5);
    EXPECT_EQ(contacts, (std::vector<TCollisionType>{Tesmi::kCollisionFloor}));
}

// The limits apply to the centre and not to the edges, so half of the body may lie beyond a wall
// or the floor until the next step. Setting a position also wakes a resting body.
TEST_F(TSimplePhysicTest, SetPositionKeepsTheCentreBetweenTheWallsAndAboveTheFloor)
{
    const auto body = Body(100, 100);
    body->Stop();
    body->SetPosition(900, 1000);
    EXPECT_FALSE(body->IsResting());
    EXPECT_FLOAT_EQ(body->GetPosition().x, 768);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 682);  // the lower half lies under the floor
    EXPECT_FLOAT_EQ(body->GetTransform()->GetTranslation().y, 682);
    body->SetPosition(-50, -5000);  // nothing limits the top
    EXPECT_FLOAT_EQ(body->GetPosition().x, 0);
    EXPECT_FLOAT_EQ(body->GetPosition().y, -5000);
    body->SetPosition(300, 682);
    body->Update(0.01f);  // the next step pushes it up onto the floor
    EXPECT_FLOAT_EQ(body->GetPosition().y, 682 - 5);
    // The offset is in pixels: (300, 677) becomes (280, 577).
    body->MoveBy(-20, -100);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 280);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 577);
}

TEST_F(TSimplePhysicTest, FreeFallEndsAtTheSamePointForAnySplitOfTheTime)
{
    // The floor is moved far away so that no contact disturbs the fall.
    TSimplePhysic::SetFloorY(1e6f);
    // 0.5 * 9.8 * 1.44 is 7.056 units, or about 271 pixels below the start at 100.
    const float exact = 100 + 0.5f * 9.8f * 1.2f * 1.2f * kUnitY;
    // Each split adds up to 1.2 seconds. The last has uneven steps and one of length 0, which must
    // change nothing. The tolerances below leave room for rounding over as many as 120 steps.
    const std::vector<std::vector<float>> splits = {
        {1.2f}, {0.6f, 0.6f}, std::vector<float>(12, 0.1f), std::vector<float>(120, 0.01f), {0.05f, 0.7f, 0.0f, 0.45f}};
    for (const auto& steps : splits) {
        SCOPED_TRACE(std::to_string(steps.size()) + " steps");
        const auto body = Body(100, 100);
        body->SetVelocity(1, 0);
        for (float step : steps)
            body->Update(step);
        EXPECT_NEAR(body->GetPosition().y, exact, 0.01);
        EXPECT_NEAR(body->GetPosition().x, 100 + 1.2f * kUnitX, 0.01);
        EXPECT_NEAR(body->GetVelocity().y, 9.8f * 1.2f, 1e-4);
    }
}

// The same body goes through all the steps, so damage done by one of them, such as NaN entering
// the position, would also fail the later rounds.
TEST_F(TSimplePhysicTest, NegativeOrNonFiniteStepsDoNothing)
{
    const auto body = Body(100, 100);
    body->SetVelocity(1, 2);
    for (float step : {-0.1f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()}) {
        body->Update(step);
        EXPECT_FLOAT_EQ(body->GetPosition().x, 100);
        EXPECT_FLOAT_EQ(body->GetPosition().y, 100);
        EXPECT_FLOAT_EQ(body->GetVelocity().y, 2);
        EXPECT_FALSE(body->IsResting());
    }
}

TEST_F(TSimplePhysicTest, BoundsTruncateAndSaturate)
{
    struct Case {
        float width, height, x, y;
        Tesmi::TRect<int> expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int max = std::numeric_limits<int>::max(), min = std::numeric_limits<int>::min();
    // Corners are cut toward zero: -50.9 - 5 = -55.9 gives -55 and not -56. With width 5 the
    // corner 10 - 2.5 = 7.5 gives 7, while the size stays 5. Values outside int stop at its
    // limits, and NaN gives 0.
    const std::vector<Case> cases = {
        {20, 10, 100.7f, -50.9f, {90, -55, 20, 10}},
        {5, 3, 10, 10, {7, 8, 5, 3}},
        {20, 10, 100, -1e30f, {90, min, 20, 10}},
        {20, 10, nan, nan, {0, 0, 20, 10}},
        {1e20f, 1e20f, 100, 100, {min, min, max, max}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        const auto node = boost::make_shared<TTransform>();
        TSimplePhysic body(c.width, c.height, node);
        body.SetPosition(c.x, c.y);
        const Tesmi::TRect<int> bounds = body.GetBounds();
        EXPECT_EQ(bounds.mX, c.expected.mX);
        EXPECT_EQ(bounds.mY, c.expected.mY);
        EXPECT_EQ(bounds.mWidth, c.expected.mWidth);
        EXPECT_EQ(bounds.mHeight, c.expected.mHeight);
    }
}

// The step holds the body, so a callback may drop its last other holder,
// and may change the callback lists, without the step running on freed memory.
TEST_F(TSimplePhysicTest, CallbacksMayDropTheBodyDuringItsStep)
{
    for (bool fromStop : {false, true}) {
        SCOPED_TRACE(fromStop ? "stop callback" : "collision callback");
        // A body placed on the floor both touches it and comes to rest in its first step, so
        // either kind of callback is reached.
        boost::shared_ptr<TSimplePhysic> body = Body(300, 682 - 5);
        const boost::weak_ptr<TSimplePhysic> watch = body;
        // The step is started through a plain pointer, as the callback empties the shared one
        // while the step is still running.
        TSimplePhysic* raw = body.get();
        if (fromStop) {
            // The callback clears the list it is being called from and then still uses its
            // capture, so the step has to keep the running callback alive until it returns.
            body->AddStopCallback([&body] {
                body->ClearStopCallbacks();
                body.reset();
            });
        } else {
            body->AddCollisionCallback([&body](TSimplePhysic*, TCollisionType) {
                body->ClearCollisionCallbacks();
                body.reset();
            });
        }
        raw->Update(1.0f / 60);
        // An empty pointer proves that the callback ran; the expired watch proves that the step
        // let go of the body at its end.
        EXPECT_FALSE(body);
        EXPECT_TRUE(watch.expired());
    }
}

TEST_F(TSimplePhysicTest, StartedBodyStepsWithItsCommand)
{
    TSimplePhysic::SetFloorY(1e30f);
    Tesmi::TCommandManager manager;
    boost::shared_ptr<TSimplePhysic> body = Body(100, 0);
    const boost::weak_ptr<TSimplePhysic> watch = body;
    Tesmi::StartSimplePhysic(body, manager, 0.5f);
    manager.Update(0.25f);
    manager.Update(0.5f);  // the command's last step is cut to what remains
    // By now the half second is used up: 0.25 from the first update and the remaining 0.25 from
    // the second. This one must add no speed, leaving 9.8 * 0.5 = 4.9.
    manager.Update(0.25f);
    EXPECT_TRUE(manager.GetCommands().empty());
    EXPECT_NEAR(body->GetVelocity().y, 9.8f * 0.5f, 1e-5);

    // Duration 0: steps until the command is removed, and holds the body.
    body->SetVelocity(0, 0);
    Tesmi::StartSimplePhysic(body, manager, 0);
    // From here the command is the body's only holder, so the weak pointer shows whether it keeps
    // the body alive.
    body.reset();
    float last = 0;
    // 50,000 seconds of falling come to about 4.7e11 pixels, still far above the floor at 1e30, so
    // the position has to grow in each round.
    for (int i = 0; i < 50; ++i) {
        manager.Update(1000);
        ASSERT_EQ(manager.GetCommands().size(), 1u);
        ASSERT_FALSE(watch.expired());
        const float y = watch.lock()->GetPosition().y;
        EXPECT_GT(y, last);
        last = y;
    }
    // Once the command is removed and the manager updated, nothing holds the body any more and it
    // is freed.
    manager.RemoveCommand(manager.GetCommands().front());
    manager.Update(1000);
    EXPECT_TRUE(manager.GetCommands().empty());
    EXPECT_TRUE(watch.expired());
}

}  // namespace
