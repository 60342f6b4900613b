#pragma once
// A controllable clock for tests: while an instance exists, timeGetTime
// reports its time and Sleep advances it instead of waiting. Install one per
// test; it puts the previous source back when it goes away. Threads that
// read the clock must have finished before it is destroyed.
//
//   Platform::TestClock clock(1000);   // timeGetTime() == 1000
//   clock.Advance(16);                 // timeGetTime() == 1016
#include "platform/WinTime.h"

#include <atomic>

namespace Platform {

class TestClock : public ClockSource {
public:
    explicit TestClock(DWORD startMs = 0);
    ~TestClock() override;
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    void Set(DWORD ms) { mNow = ms; }
    void Advance(DWORD ms) { mNow += ms; }
    DWORD NowMs() override { return mNow; }
    // Advances the clock and yields, so waiting loops still let other threads run.
    void SleepMs(DWORD milliseconds) override;

private:
    std::atomic<DWORD> mNow;
    ClockSource* mPrevious;
};

}  // namespace Platform
