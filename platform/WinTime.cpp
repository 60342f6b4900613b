/*
 * Answers the time and sleep calls through an atomic pointer to a clock source, so both follow the
 * same clock, by default steady_clock. Timer period requests are kept apart from it as a bare
 * count, without their period values. An installed source is not owned and must outlive its use.
 */
#include "platform/WinTime.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class MonotonicClock : public Platform::ClockSource {
public:
    // Constant-initialised, so the clock works during static initialisation.
    constexpr MonotonicClock() = default;
    DWORD NowMs() override {
        auto since = std::chrono::steady_clock::now().time_since_epoch();
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
        // Unsigned subtraction still gives the elapsed time across a wrap: from 0xFFFFFFFB to 5 is
        // 10 ms.
        return static_cast<DWORD>(ms);  // wraps like the Windows clock
    }
    void SleepMs(DWORD milliseconds) override {
        if (milliseconds == 0) {
            std::this_thread::yield();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

MonotonicClock gMonotonicClock;
std::atomic<Platform::ClockSource*> gClock{&gMonotonicClock};
std::atomic<int> gTimerPeriods{0};

}  // namespace

DWORD timeGetTime() { return gClock.load()->NowMs(); }

MMRESULT timeBeginPeriod(UINT period) {
    if (period == 0) return TIMERR_NOCANDO;
    ++gTimerPeriods;  // Linux timers are already fine-grained; only counted.
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT period) {
    if (period == 0) return TIMERR_NOCANDO;
    int outstanding = gTimerPeriods.load();
    // A failed exchange reloads outstanding, so the zero test is repeated: if two threads race to
    // end the last request, one takes 1 to 0 and the other is refused.
    do {
        if (outstanding <= 0) return TIMERR_NOCANDO;
    } while (!gTimerPeriods.compare_exchange_weak(outstanding, outstanding - 1));
    return TIMERR_NOERROR;
}

void Sleep(DWORD milliseconds) { gClock.load()->SleepMs(milliseconds); }

namespace Platform {

ClockSource* SetClockSource(ClockSource* source) {
    ClockSource* previous = gClock.exchange(source ? source : &gMonotonicClock);
    return previous == &gMonotonicClock ? nullptr : previous;
}

int OutstandingTimerPeriods() { return gTimerPeriods.load(); }

}  // namespace Platform
