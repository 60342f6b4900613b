#include "platform/d3d9/PresentPacer.h"

#include "platform/TestClock.h"

#include <gtest/gtest.h>

using D3D9Stand::PresentPacer;

namespace {

// Presents `frames` frames that each take `workMs` to draw; returns the time
// the run took on the test clock.
DWORD RunFrames(Platform::TestClock& clock, PresentPacer& pacer, int frames, DWORD workMs) {
    const DWORD start = timeGetTime();
    for (int i = 0; i < frames; ++i) {
        clock.Advance(workMs);
        pacer.AfterPresent();
    }
    return timeGetTime() - start;
}

}  // namespace

TEST(PresentPacer, QuickFramesWithVerticalSyncKeepToTheRefreshRate) {
    struct Case {
        int refreshHz;
        DWORD workMs;
        DWORD expectedMs;  // for 120 frames after the first
    };
    const Case cases[] = {
        {60, 0, 2000}, {60, 4, 2000}, {0, 4, 2000},  // unknown rate: 60 Hz
        {50, 3, 2400}, {144, 1, 833},
    };
    for (const Case& c : cases) {
        Platform::TestClock clock(1000);
        PresentPacer pacer;
        pacer.Configure(true, c.refreshHz);
        RunFrames(clock, pacer, 1, c.workMs);
        const DWORD took = RunFrames(clock, pacer, 120, c.workMs);
        EXPECT_NEAR(double(took), double(c.expectedMs), 2.0) << c.refreshHz << " Hz, " << c.workMs << " ms";
    }
}

TEST(PresentPacer, WaitsOnlyForTheRestOfThePeriodAndNeverWithoutVerticalSync) {
    Platform::TestClock clock(0xFFFFFFF0u);  // across the clock's wrap
    PresentPacer pacer;
    pacer.Configure(true, 60);
    EXPECT_EQ(pacer.AfterPresent(), 0u);  // the first present has nothing to wait for
    clock.Advance(10);
    EXPECT_EQ(pacer.AfterPresent(), 7u);  // 16.7 ms period: 6.7 ms left
    clock.Advance(16);                    // a swap that waited for the retrace itself
    EXPECT_EQ(pacer.AfterPresent(), 0u);
    clock.Advance(40);                    // a slow frame is not held back further
    EXPECT_EQ(pacer.AfterPresent(), 0u);
    clock.Advance(2);
    EXPECT_EQ(pacer.AfterPresent(), 15u);

    pacer.Configure(false, 60);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pacer.AfterPresent(), 0u);
    EXPECT_EQ(RunFrames(clock, pacer, 100, 1), 100u);
}
