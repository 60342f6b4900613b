/*
 * Drives a bare screen by hand to check the helpers that queue delayed callbacks and moves, spawn
 * particle systems and build image nodes. UpdateElapsed advances the queued commands and the
 * particle systems, so a test queues something, feeds it frame times and then reads the result
 * from the node, the particle manager or a list of recorded runs. The particle tests share a
 * fixture that lists their resource before the test body runs.
 */
#include <cmath>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "animation/ParticleTestSupport.h"
#include "game/TGameBaseWidget.h"
#include "scenegraph/Clip.h"
#include "support/TestSupport.h"

namespace {

using Tesmi::TGameBaseWidget;

// A screen that does nothing when it starts or leaves.
class IdleScreen : public TGameBaseWidget {
public:
    IdleScreen() : TGameBaseWidget(nullptr) {}
    void StartScreen() override {}
    void Leave() override {}
};

TEST(CallLater, RunsOnceInTheFirstUpdateAfterTheDelay)
{
    struct Case {
        float delay;
        int updateThatRuns;
    };
    // With frames of 0.2 s a delay of 0.5 is passed in the third update (0.6 s) and 0.4 is reached
    // in the second, while zero and negative delays run in the first.
    for (const Case c : {Case{0, 1}, Case{-1, 1}, Case{0.5f, 3}, Case{0.4f, 2}}) {
        IdleScreen screen;
        std::vector<int> runs;
        int update = 0;
        // Both lambdas read update when they run, and the finish callback stores it negated, so
        // {3, -3} shows one run followed by its finish in the same update.
        screen.CallLater([&] { runs.push_back(update); }, c.delay)->AddFinishCallback([&] { runs.push_back(-update); });
        for (update = 1; update <= 5; ++update)
            screen.UpdateElapsed(0.2f);
        EXPECT_EQ(runs, (std::vector<int>{c.updateThatRuns, -c.updateThatRuns})) << c.delay;
    }
    IdleScreen screen;
    screen.CallLater({}, 0);
    screen.UpdateElapsed(0.1f);
    EXPECT_TRUE(screen.GetCommandManager().GetCommands().empty()) << "an empty callback only waits";
}

TEST(MoveTransform, Moves200UnitsStartingAfterTheDelayForAnyFrameSplit)
{
    // The command waits 1 s and then moves at 100 units a second for 2 s, so it ends at 3 s; the
    // splits add up to 4, 3.1 and 4 s. The last one crosses the whole move in a single frame.
    for (const std::vector<float>& split :
         {std::vector<float>{0.25f, 0.25f, 0.5f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.9f},
          {0.6f, 0.4f, 3.0f}}) {
        IdleScreen screen;
        const auto node = boost::make_shared<Tesmi::TTransform>();
        screen.MoveTransform(node, 100, 0, 2, 1, true);
        float elapsed = 0;
        for (float dt : split) {
            screen.UpdateElapsed(dt);
            elapsed += dt;
            if (elapsed <= 1.0f) {
                EXPECT_NEAR(node->GetTranslation().x, 0, 1e-3) << "still waiting at " << elapsed;
            }
        }
        EXPECT_NEAR(node->GetTranslation().x, 200, 1e-3);
    }
}

// A particle resource "SPARK" in a resource manager the screens find.
class ParticleHelpers : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ParticleTest::ListParticleResource(services, dir, "SPARK")); }

    ParticleTest::ServicesScope services;
    TestSupport::TempDir dir;
    IdleScreen screen;
};

TEST_F(ParticleHelpers, UndrawnSystemAgesButIsNotDrawnByTheManager)
{
    const auto drawn = screen.SpawnParticle("SPARK", 10, 20, true);
    // The last argument keeps this system out of the drawing; x 30 against x 10 lets the bound of
    // 25 below tell the two apart.
    const auto undrawn = screen.SpawnParticle("SPARK", 30, 40, false);
    ASSERT_TRUE(drawn && undrawn);
    screen.UpdateElapsed(0.5f);
    EXPECT_GT(undrawn->GetAge(), 0);
    EXPECT_GT(undrawn->GetParticlesAlive(), 0);
    ParticleTest::BatchRecorder g;
    screen.DrawParticles(&g);
    // Without a batch the loops below would pass having checked nothing.
    ASSERT_FALSE(g.batches.empty());
    for (const auto& batch : g.batches)
        for (const auto& item : batch.items)
            EXPECT_LT(item.mMatrix.m[2][0], 25) << "only the drawn system, at x 10";

    const auto loose = TGameBaseWidget::MakeParticleSystem("SPARK", 5, 6);
    ASSERT_TRUE(loose);
    EXPECT_FALSE(screen.GetParticleManager()->Contains(loose.get()));
}

TEST_F(ParticleHelpers, MissingResourceAndFullManagerGiveNothing)
{
    EXPECT_FALSE(screen.SpawnParticle("NONE", 0, 0, true));
    EXPECT_NE(services.Resources().ErrorMessage().find("Particle resource not found: NONE"), std::string::npos);
    EXPECT_FALSE(TGameBaseWidget::MakeParticleSystem("NONE", 0, 0));
    for (int i = 0; i < FLARN::flarnParticleManager::kMaxSystems; ++i)
        ASSERT_TRUE(screen.SpawnParticle("SPARK", 0, 0, true)) << i;
    EXPECT_FALSE(screen.SpawnParticle("SPARK", 0, 0, true)) << "the 101st";

    screen.SpawnParticleLater("SPARK", 0, 0, 0.5f, true);
    // The reset empties the manager but the queued spawn survives it: the count drops from the
    // full 100 to 0, then 0.6 s passes the 0.5 s delay.
    screen.mReset();
    EXPECT_EQ(screen.GetParticleManager()->GetCount(), 0);
    screen.UpdateElapsed(0.6f);
    EXPECT_EQ(screen.GetParticleManager()->GetCount(), 1) << "spawned later";
}

TEST_F(ParticleHelpers, ImageClipSpansFromStartToEnd)
{
    ParticleTest::UseImageSize(services, 50, 10);
    ASSERT_TRUE(ParticleTest::ListImageResource(services, dir, "BEAM"));

    // The clip is 100 long and the image 50 wide, which gives scale 2 and a shift of half the
    // length, 50.
    struct Case {
        const char* id;
        float scale, shift;
    };
    // Without an image there is no width to scale by: the clip stays unscaled.
    for (const Case c : {Case{"BEAM", 2, 50}, Case{"NONE", 1, 0}}) {
        const auto outer = TGameBaseWidget::MakeImageClip(c.id, {0, 0}, {0, 100});
        // A direction along positive y gives three quarters of a turn here, not one quarter.
        EXPECT_NEAR(outer->GetRotation(), 3 * 3.14159265f / 2, 1e-5);
        EXPECT_EQ(outer->GetTranslation().x, 0);
        ASSERT_EQ(outer->GetChildCount(), 1);
        const auto inner = outer->GetChild(0);
        EXPECT_NEAR(inner->GetScale().x, c.scale, 1e-5) << c.id;
        EXPECT_NEAR(inner->GetScale().y, c.scale, 1e-5);
        EXPECT_NEAR(inner->GetTranslation().x, c.shift, 1e-4);
        EXPECT_TRUE(std::isfinite(inner->GetTranslation().x));
    }
}

TEST(CreateFaderImage, SetsTheCycleOfAPulsingImage)
{
    const auto parent = boost::make_shared<Tesmi::TTransformTree>();
    boost::shared_ptr<Tesmi::TTransformTree> node;
    const auto fader = TGameBaseWidget::CreateFaderImage("NONE", 0.5f, 0, 0.9f, 0.5f, 2, false, parent, &node);
    ASSERT_TRUE(node);
    EXPECT_EQ(parent->GetChildCount(), 1);
    EXPECT_EQ(node->GetRenderable(), fader);
    EXPECT_NEAR(fader->GetMaxFade(), 0.9f, 1e-6);
    // The lower bound is derived: the maximum of 0.9 less a range of 0.5.
    EXPECT_NEAR(fader->GetMinFade(), 0.4f, 1e-6);
    EXPECT_EQ(fader->mWaitTimeLow, 2);
    EXPECT_EQ(fader->mWaitTimeHigh, 2);
    EXPECT_FALSE(fader->IsFadingIn());
}

}  // namespace
