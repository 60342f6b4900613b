#include "platform/TestClock.h"

#include <gtest/gtest.h>

TEST(TestClock, DrivesTimeGetTimeAndSleepWhileInstalled) {
    DWORD before = timeGetTime();
    {
        Platform::TestClock clock(5000);
        EXPECT_EQ(timeGetTime(), 5000u);
        clock.Advance(16);
        EXPECT_EQ(timeGetTime(), 5016u);
        Sleep(250);  // advances instead of waiting
        EXPECT_EQ(timeGetTime(), 5266u);
        {
            Platform::TestClock inner(7);
            EXPECT_EQ(timeGetTime(), 7u);
        }
        EXPECT_EQ(timeGetTime(), 5266u);  // the outer clock is back
    }
    // The real clock is back: it reads near where it was, not a test value.
    EXPECT_LT(timeGetTime() - before, 60000u);
}

TEST(TestClock, WrapsLikeTheSystemClock) {
    Platform::TestClock clock(0xFFFFFFF0u);
    clock.Advance(0x20);
    EXPECT_EQ(timeGetTime(), 0x10u);
}

TEST(TimerPeriod, RequestsMustBeBalanced) {
    int outstanding = Platform::OutstandingTimerPeriods();
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(Platform::OutstandingTimerPeriods(), outstanding + 1);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(Platform::OutstandingTimerPeriods(), outstanding);
    if (outstanding == 0) {
        EXPECT_EQ(timeEndPeriod(1), TIMERR_NOCANDO);
    }
}
