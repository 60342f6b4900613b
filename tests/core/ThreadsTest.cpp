/*
 * Checks thread start, priority mapping and the recursive lock with real threads. Latches order
 * the steps: a started thread opens one when it has something to show, and the test waits for it
 * before looking. The probes live on the test's stack, so the test has to wait for a thread before
 * its probe goes away.
 */
#include "core/CritSect.h"
#include "core/Threads.h"

#include "platform/WinThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Tesmi;

namespace {

// Lets a test wait for a started thread without sleeping.
struct Latch {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    void Open() {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        // Notifying under the lock keeps the waiter from returning, and from destroying the latch,
        // before notify_all is done.
        cv.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers an Open that came before Wait, and spurious wakeups.
        cv.wait(lock, [&] { return open; });
    }
};

struct PriorityProbe {
    Latch done;
    std::atomic<int> priority{-100};
};

void RecordPriority(void* data) {
    auto* probe = static_cast<PriorityProbe*>(data);
    probe->priority = GetThreadPriority(GetCurrentThread());
    probe->done.Open();
}

}  // namespace

TEST(Threads, MapThreadPriority) {
    // Levels below -2 drop to the idle priority -15 instead of stopping at -2, while levels above
    // 2 stop at 2.
    const struct { int level, priority; } cases[] = {
        {-7, -15}, {-3, -15}, {-2, -2}, {-1, -1}, {0, 0}, {1, 1}, {2, 2}, {5, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(MapThreadPriority(c.level), c.priority) << c.level;
}

TEST(Threads, StartThreadRunsTheFunctionAtTheMappedPriority) {
    for (int level : {-7, 0, 5}) {
        PriorityProbe probe;
        ASSERT_TRUE(StartThread(&RecordPriority, &probe, level));
        probe.done.Wait();
        EXPECT_EQ(probe.priority.load(), MapThreadPriority(level)) << level;
    }
}

TEST(Threads, SetCurrentThreadPriorityUsesTheValueUnmapped) {
    SetCurrentThreadPriority(1);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), 1);
    // Puts the test thread back to normal priority, which later tests on it would otherwise
    // inherit.
    SetCurrentThreadPriority(0);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), 0);
}

namespace {

struct LockProbe {
    CritSect* lock;
    Latch entered;
    Latch release;
};

void HoldLock(void* data) {
    auto* probe = static_cast<LockProbe*>(data);
    probe->lock->Enter();
    probe->entered.Open();
    probe->release.Wait();
    probe->lock->Leave();
}

}  // namespace

TEST(CritSect, IsRecursiveForTheOwnerAndExcludesOtherThreads) {
    CritSect lock;
    EXPECT_FALSE(lock.IsConstructed());
    lock.Construct();
    lock.Enter();
    lock.Enter();  // the owner may enter again
    lock.Leave();
    lock.Leave();

    LockProbe probe{&lock, {}, {}};
    ASSERT_TRUE(StartThread(&HoldLock, &probe, 0));
    probe.entered.Wait();  // fully released above, so the other thread got it
    std::atomic<bool> acquired{false};
    std::thread contender([&] {
        lock.Enter();
        acquired = true;
        lock.Leave();
    });
    // Holds whether or not the contender has reached Enter yet, since HoldLock keeps the lock
    // until release opens.
    EXPECT_FALSE(acquired.load());
    probe.release.Open();
    contender.join();
    EXPECT_TRUE(acquired.load());
    lock.Destruct();
    EXPECT_FALSE(lock.IsConstructed());
}
