#pragma once
// The millisecond system clock, the timer resolution and sleeping, in the
// shape of the Windows multimedia timer and kernel calls. The clock reads a
// replaceable source so that tests can drive time (see platform/TestClock.h).
#include "platform/WinTypes.h"

using MMRESULT = UINT;
constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;

// Milliseconds since an arbitrary fixed point (system start); wraps at 2^32.
DWORD timeGetTime();
// Requests a timer resolution of `period` ms; each call needs a matching
// timeEndPeriod with the same period. A period of 0 is refused.
MMRESULT timeBeginPeriod(UINT period);
// Ends a request made by timeBeginPeriod; refused when none is outstanding.
MMRESULT timeEndPeriod(UINT period);
// Suspends the calling thread for `milliseconds`. Under a controllable clock
// it advances that clock instead and only yields the processor.
void Sleep(DWORD milliseconds);

namespace Platform {

// Where timeGetTime and Sleep take their time from.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual DWORD NowMs() = 0;
    // Lets `milliseconds` pass for the calling thread.
    virtual void SleepMs(DWORD milliseconds) = 0;
};

// Installs a clock source for the whole process; nullptr restores the real
// monotonic clock. Returns the source that was installed before.
ClockSource* SetClockSource(ClockSource* source);

// Number of timeBeginPeriod requests not yet ended.
int OutstandingTimerPeriods();

}  // namespace Platform
