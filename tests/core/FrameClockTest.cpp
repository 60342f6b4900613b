/*
 * Feeds hand-written times in seconds to the clock, so steps, speed factor and frame rate can be
 * checked without waiting.
 */
#include "core/FrameClock.h"

#include <gtest/gtest.h>

using Tesmi::FrameClock;

TEST(FrameClock, FirstFrameIsZeroAndLongFramesAreCapped) {
    FrameClock clock;
    EXPECT_EQ(clock.Advance(100.0), 0.0f);
    // The real gap is 0.35 s, capped to 0.1. The toggled speed factor of 0.11 then gives 0.1 *
    // 0.11 = 0.011.
    const float frame = clock.Advance(100.35);
    EXPECT_FLOAT_EQ(frame, 0.1f);
    EXPECT_FLOAT_EQ(clock.ToStep(frame), 0.1f);
    clock.ToggleSpeedFactor();
    EXPECT_FLOAT_EQ(clock.ToStep(frame), 0.011f);
    clock.ToggleSpeedFactor();
    EXPECT_EQ(clock.GetSpeedFactor(), 1.0f);
    // The running time sums capped frames.
    EXPECT_FLOAT_EQ(clock.GetTotalTime(), 0.1f);
}

TEST(FrameClock, FramesPerSecondChangesOncePerAccumulatedSecond) {
    FrameClock clock;
    clock.Advance(0.0);
    for (int i = 0; i < 3; ++i) clock.CountFrameDrawn();
    clock.Advance(0.6);
    EXPECT_EQ(clock.GetFramesPerSecond(), 0);
    clock.CountFrameDrawn();
    // A stall counts in full towards the second even though its step is capped.
    clock.Advance(1.05);
    EXPECT_EQ(clock.GetFramesPerSecond(), 4);
    clock.CountFrameDrawn();
    // Only 0.45 s have passed since the last update, so the old rate stays until 2.1 completes
    // another second.
    clock.Advance(1.5);
    EXPECT_EQ(clock.GetFramesPerSecond(), 4);
    clock.Advance(2.1);
    EXPECT_EQ(clock.GetFramesPerSecond(), 1);
}
