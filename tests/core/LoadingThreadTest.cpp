/*
 * Checks that work launched on another thread runs once, that its completion is handed out once,
 * and that progress is the loaded count divided by the total, kept between 0 and 1.
 */
#include "core/LoadingThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/TestClock.h"

using Tesmi::LoadingThread;

TEST(LoadingThread, CompletionIsTakenOnceAfterTheWorkEnds) {
    Platform::TestClock clock(0);
    LoadingThread loading;
    std::atomic<bool> release{false};
    std::atomic<int> runs{0};
    std::thread::id worker;
    loading.Launch([&] {
        worker = std::this_thread::get_id();
        while (!release) std::this_thread::yield();
        ++runs;
    });
    EXPECT_TRUE(loading.IsStarted());
    EXPECT_FALSE(loading.TakeCompletion());  // still working
    loading.Launch([&] { ++runs; });          // a second launch starts nothing

    // Must come before Join, because the worker spins until it sees the flag and the wait would
    // never end.
    release = true;
    loading.Join();
    // The thread id is a plain variable, so it is read only after Join, when the worker has
    // finished writing it.
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_TRUE(loading.TakeCompletion());
    EXPECT_FALSE(loading.TakeCompletion());
    EXPECT_EQ(runs, 1);
}

TEST(LoadingThread, ProgressStaysWithinZeroAndOne) {
    Platform::TestClock clock(0);
    LoadingThread loading;
    loading.SetTotal(4);
    loading.CountLoaded();
    EXPECT_EQ(loading.GetProgress(), 0.0f);  // not started

    loading.Launch([] {});
    loading.Join();
    // The item counted before the launch is kept: 1 / 4 = 0.25. Six more make 7 / 4, which is
    // capped at 1.
    EXPECT_FLOAT_EQ(loading.GetProgress(), 0.25f);
    for (int i = 0; i < 6; ++i) loading.CountLoaded();
    EXPECT_EQ(loading.GetProgress(), 1.0f);
    loading.SetTotal(0);
    EXPECT_EQ(loading.GetProgress(), 0.0f);
}

TEST(LoadingThread, NothingStartedMeansNothingToWaitFor) {
    LoadingThread loading;
    loading.Join();  // returns at once
    EXPECT_FALSE(loading.TakeCompletion());
}
