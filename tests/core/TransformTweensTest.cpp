/*
 * Checks tweens that change a transform at a rate per second, for a duration, after a delay. The
 * Start functions hand a command to the manager, and each Update moves it on by one frame. The
 * total must come out as rate times duration however the frames fall.
 */
#include "core/TransformTweens.h"

#include <gtest/gtest.h>

#include <cmath>

#include <boost/make_shared.hpp>

#include "scenegraph/TCommand.h"
#include "scenegraph/TCommandManager.h"
#include "scenegraph/TTransform.h"

using namespace Tesmi;

namespace {

// Pi radians.
constexpr float kHalfTurn = 3.14159265f;

// The rotation in degrees, brought into (-180, 180].
float SignedDegrees(const TTransform& t) {
    // A turn of -48 degrees may be stored as 312; wrapping brings it back to -48.
    float degrees = t.GetRotation() * 180.0f / kHalfTurn;
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees <= -180.0f) degrees += 360.0f;
    return degrees;
}

void RunFrames(TCommandManager& commands, float total, float frame) {
    // The small margin keeps rounding in the summed time from adding a frame. The last frame may
    // run past the total: 0.6 in frames of 0.4 makes 0.8.
    for (float t = 0; t < total - 1e-6f; t += frame) commands.Update(frame);
}

}  // namespace

TEST(TransformTweens, RotationTotalDoesNotDependOnFrameTimes) {
    for (float frame : {0.4f, 0.1f, 0.016f, 0.03f}) {
        TCommandManager commands;
        auto node = boost::make_shared<TTransform>();
        StartTransformTween(commands, node, -120.0f, 0.4f, 0.0f);
        RunFrames(commands, 0.6f, frame);
        // -120 * 0.4 = -48. Frames of 0.03 do not divide 0.4, so the last step must count only the
        // time left.
        EXPECT_NEAR(SignedDegrees(*node), -48.0f, 0.01f) << "frame " << frame;
    }
}

TEST(TransformTweens, ThreeStepWobbleReturnsToItsStart) {
    TCommandManager commands;
    auto node = boost::make_shared<TTransform>();
    // The delays lay the steps end to end: -48 + 96 - 48 = 0.
    StartTransformTween(commands, node, -120.0f, 0.4f, 0.0f);
    StartTransformTween(commands, node, 480.0f, 0.2f, 0.4f);
    StartTransformTween(commands, node, -120.0f, 0.4f, 0.6f);
    RunFrames(commands, 1.2f, 0.017f);
    EXPECT_NEAR(SignedDegrees(*node), 0.0f, 0.01f);
}

TEST(TransformTweens, MoveAndScaleAddRateTimesDuration) {
    TCommandManager commands;
    auto node = boost::make_shared<TTransform>();
    StartTransformMoveTween(commands, node, TesmiVector2(10, -20), 0.5f, 0.0f);
    StartTransformScaleTween(commands, node, 1.0f, 0.5f, 0.0f);
    StartTransformScaleXYTween(commands, node, TesmiVector2(0, 2), 0.25f, 0.0f);
    RunFrames(commands, 0.7f, 0.07f);
    EXPECT_NEAR(node->GetTranslation().x, 5.0f, 1e-4f);
    EXPECT_NEAR(node->GetTranslation().y, -10.0f, 1e-4f);
    // Both scale tweens add up: the first gives 0.5 to each axis, the second 2 * 0.25 to y alone.
    // Comparing the axes leaves the starting scale out.
    EXPECT_NEAR(node->GetScale().x, node->GetScale().y - 0.5f, 1e-4f);
}

TEST(TransformTweens, EmptyTransformRunsItsCourseUnseen) {
    TCommandManager commands;
    auto command = StartTransformTween(commands, TransformPtr(), 90.0f, 0.3f, 0.0f);
    ASSERT_TRUE(command);
    RunFrames(commands, 0.2f, 0.1f);
    EXPECT_FALSE(command->IsFinished());
    RunFrames(commands, 0.2f, 0.1f);
    EXPECT_TRUE(command->IsFinished());
}
