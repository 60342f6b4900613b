/*
 * Installs itself as the clock source while alive; nested instances must end in reverse order of
 * construction.
 */
#include "platform/TestClock.h"

#include <thread>

namespace Platform {

TestClock::TestClock(DWORD startMs) : mNow(startMs), mPrevious(SetClockSource(this)) {}

TestClock::~TestClock() { SetClockSource(mPrevious); }

void TestClock::SleepMs(DWORD milliseconds) {
    mNow += milliseconds;
    std::this_thread::yield();
}

}  // namespace Platform
