// The point body the memory board shakes its jewels with, under the board's
// floor, walls and gravities.
#include "scene/TSimplePhysic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <boost/make_shared.hpp>

#include "chapters/MemoBoard/TMemoBoard.h"
#include "scenegraph/TTransform.h"

namespace {

using Tesmi::TCollisionType;
using Tesmi::TMemoBoard;
using Tesmi::TSimplePhysic;

// Drives single bodies through Update and checks their motion, bounces, rest and callbacks against
// worked-out values. The floor, walls and gravity are static, shared by all bodies, so SetUp gives
// each test the board's values and TearDown sets fixed ones again for whatever runs next in the
// process. A test may therefore change gravity without restoring it.
class MemoBoardPhysicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TSimplePhysic::SetFloorY(TMemoBoard::kFloorY);
        TSimplePhysic::SetLeftWallX(TMemoBoard::kLeftWall);
        TSimplePhysic::SetRightWallX(TMemoBoard::kRightWall);
        TSimplePhysic::SetGravity(TMemoBoard::kDropGravity);
    }
    void TearDown() override
    {
        TSimplePhysic::SetFloorY(682);
        TSimplePhysic::SetGravity(9.8f);
        TSimplePhysic::SetLeftWallX(0);
        TSimplePhysic::SetRightWallX(768);
    }
    // A 40 x 30 jewel centred at (x, y).
    static boost::shared_ptr<TSimplePhysic> Jewel(float x, float y)
    {
        // The half sizes, 20 and 15, are what the tests below subtract from a wall or the floor to
        // place a jewel just touching it.
        const auto node = boost::make_shared<Tesmi::TTransform>();
        node->SetTranslation(x, y);
        return boost::make_shared<TSimplePhysic>(40.0f, 30.0f, node);
    }
};

// Without an application the game area is 1024 x 768.
TEST_F(MemoBoardPhysicsTest, OneStepFollowsTheFormulaInEachGravity)
{
    for (float g : {0.0f, TMemoBoard::kSlowGravity, TMemoBoard::kDropGravity, TMemoBoard::kLandedGravity}) {
        SCOPED_TRACE(g);
        TSimplePhysic::SetGravity(g);
        const auto body = Jewel(500, 200);
        body->SetVelocity(1.5f, -6.0f);
        const float dt = 1.0f / 60;
        body->Update(dt);
        // The step uses the velocity from before the update: 1024 * 0.025 / 80 moves x by 0.32.
        // With zero gravity, y moves by 768 * -0.1 / 20 = -3.84, upwards, since y grows towards
        // the floor.
        EXPECT_FLOAT_EQ(body->GetPosition().x, 500 + 1024.0f * (1.5f * dt) / 80);
        EXPECT_FLOAT_EQ(body->GetPosition().y, 200 + 768.0f * (-6.0f * dt + g * dt * dt / 2) / 20);
        EXPECT_FLOAT_EQ(body->GetVelocity().y, -6.0f + g * dt);
        EXPECT_FLOAT_EQ(body->GetTransform()->GetTranslation().x, body->GetPosition().x);
    }
}

TEST_F(MemoBoardPhysicsTest, FloorDampsBySqrtPointTwoAndWallsDoNot)
{
    TSimplePhysic::SetGravity(0);
    // The jewel starts half a unit above contact and would fall 768 * 0.04 / 20 = 1.536, so this
    // step must hit the floor and be set back onto it.
    const auto body = Jewel(500, TMemoBoard::kFloorY - 15 - 0.5f);
    body->SetVelocity(3, 4);
    body->Update(0.01f);
    const float bounce = std::sqrt(0.2f);
    EXPECT_FLOAT_EQ(body->GetVelocity().x, 3 * bounce);
    EXPECT_FLOAT_EQ(body->GetVelocity().y, -4 * bounce);
    EXPECT_FLOAT_EQ(body->GetPosition().y, TMemoBoard::kFloorY - 15);

    // The step of 0.64 is longer than the gap of 0.1, so the wall is hit; the speed turns round
    // whole.
    const auto walled = Jewel(TMemoBoard::kRightWall - 20 - 0.1f, 300);
    walled->SetVelocity(5, 0);
    walled->Update(0.01f);
    EXPECT_FLOAT_EQ(walled->GetVelocity().x, -5);
    EXPECT_FLOAT_EQ(walled->GetPosition().x, TMemoBoard::kRightWall - 20);
}

// Rest when the height above the floor plus half the squared speed is 0.05 at
// most (each case stays off the floor, so no bounce damps it first).
TEST_F(MemoBoardPhysicsTest, RestRuleWeighsHeightAgainstSpeed)
{
    TSimplePhysic::SetGravity(0);
    struct Case {
        float height, vx, vy;
        bool rests;
    };
    // The third case gives 0.01 + (0.04 + 0.01) / 2 = 0.035 and rests; the last gives 0.01 + 0.09
    // / 2 = 0.055 and does not.
    const Case cases[] = {{0.02f, 0, 0, true},      {0.2f, 0, 0, false},     {0.01f, 0.2f, 0.1f, true},
                          {0.01f, 0.4f, 0, false}, {0.01f, 0, -0.3f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.vx << " " << c.vy);
        const auto body = Jewel(500, TMemoBoard::kFloorY - 15 - c.height);
        body->SetVelocity(c.vx, c.vy);
        // A step of no time leaves height and speed as set, so the rule is judged on exactly these
        // numbers.
        body->Update(0);
        EXPECT_EQ(body->IsResting(), c.rests);
    }
}

// The jewel's first contact clears its callbacks: the later ones of that
// contact are not called, and later contacts call none.
TEST_F(MemoBoardPhysicsTest, CallbackClearingItsListEndsTheWalk)
{
    TSimplePhysic::SetGravity(0);
    const auto body = Jewel(500, TMemoBoard::kFloorY - 15 - 0.5f);
    std::vector<int> calls;
    body->AddCollisionCallback([&calls](TSimplePhysic*, TCollisionType) { calls.push_back(1); });
    body->AddCollisionCallback([&calls](TSimplePhysic* b, TCollisionType) {
        calls.push_back(2);
        b->ClearCollisionCallbacks();
    });
    body->AddCollisionCallback([&calls](TSimplePhysic*, TCollisionType) { calls.push_back(3); });
    int stops = 0;
    // Captured by reference, as a copied pointer held in the body's own list would keep the body
    // alive until the list is cleared.
    body->AddStopCallback([&stops, &body] {
        ++stops;
        body->ClearStopCallbacks();
    });
    // Adding 100 makes a wrongly made call show up in the total.
    body->AddStopCallback([&stops] { stops += 100; });
    body->SetVelocity(0, 4);
    body->Update(0.01f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // The bounce left the jewel moving up, so it is sent down again for a second contact.
    body->SetVelocity(0, 4);
    body->Update(0.01f);
    EXPECT_EQ(calls.size(), 2u);
    body->Stop();
    body->Stop();
    EXPECT_EQ(stops, 1);
}

}  // namespace
