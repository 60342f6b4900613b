/*
 * Starts threads through _beginthreadex and checks suspended starts, priorities and the answers to
 * bad handles. A Probe is handed to the thread as its argument: Run records what the thread sees
 * and signals, and Wait blocks until it has. The probe lives on the test's stack, so Wait has to
 * return before the test leaves that scope.
 */
#include "platform/WinThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// What a started thread saw, reported back under a lock.
struct Probe {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int priority = 0;

    // Notifies with the mutex still held, so Wait cannot return, and the probe cannot go away,
    // while notify_all is using it.
    static unsigned Run(void* data) {
        auto* probe = static_cast<Probe*>(data);
        std::lock_guard<std::mutex> lock(probe->mutex);
        probe->priority = GetThreadPriority(GetCurrentThread());
        probe->finished = true;
        probe->done.notify_all();
        return 0;
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition covers a thread that finished before the wait began, and spurious
        // wake-ups.
        done.wait(lock, [&] { return finished; });
    }
};

}  // namespace

TEST(WinThread, SuspendedThreadRunsOnlyAfterResumeWithItsPriority) {
    Probe probe;
    unsigned id = 0;
    auto handle = reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, 0, &Probe::Run, &probe, CREATE_SUSPENDED, &id));
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(SetThreadPriority(handle, THREAD_PRIORITY_IDLE));
    // A refused level leaves the earlier priority in place, as the next check shows.
    EXPECT_FALSE(SetThreadPriority(handle, 7));  // not a priority level
    EXPECT_EQ(GetThreadPriority(handle), THREAD_PRIORITY_IDLE);
    {
        std::lock_guard<std::mutex> lock(probe.mutex);
        EXPECT_FALSE(probe.finished);
    }
    // ResumeThread returns the suspend count from before the call: 1 for the thread still held, 0
    // once it has been let go.
    EXPECT_EQ(ResumeThread(handle), 1u);
    probe.Wait();
    EXPECT_EQ(probe.priority, THREAD_PRIORITY_IDLE);
    EXPECT_EQ(ResumeThread(handle), 0u);
    EXPECT_TRUE(CloseHandle(handle));
}

TEST(WinThread, CurrentThreadPriorityIsPerThreadAndBadHandlesAreRefused) {
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
    // Raised before the new thread starts, to show that the thread does not inherit it. It is set
    // back below because later tests run on this same thread.
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_ABOVE_NORMAL);

    Probe probe;  // a new thread starts at normal priority
    auto handle = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &Probe::Run, &probe, 0, nullptr));
    ASSERT_NE(handle, nullptr);
    probe.Wait();
    EXPECT_EQ(probe.priority, THREAD_PRIORITY_NORMAL);
    CloseHandle(handle);

    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL));
    EXPECT_EQ(GetThreadPriority(nullptr), THREAD_PRIORITY_ERROR_RETURN);
    EXPECT_EQ(ResumeThread(nullptr), static_cast<DWORD>(-1));
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_TRUE(CloseHandle(GetCurrentThread()));  // pseudo handle: nothing to close
    EXPECT_EQ(_beginthreadex(nullptr, 0, nullptr, nullptr, 0, nullptr), 0u);
}
