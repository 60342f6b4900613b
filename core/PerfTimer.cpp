/*
 * Start records a performance counter value, and Update turns the distance from it into
 * milliseconds, which Stop freezes and GetElapsed refreshes while the watch runs.
 */
#include "core/PerfTimer.h"

#include "platform/WinPerfCounter.h"

namespace Tesmi {

void PerfTimer::Start() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    mStart = now.QuadPart;
    mRunning = true;
}

void PerfTimer::Stop() {
    // A second Stop keeps the first one's result.
    if (!mRunning) return;
    Update();
    mRunning = false;
}

double PerfTimer::GetElapsed() {
    if (mRunning) Update();
    return mElapsed;
}

void PerfTimer::Update() {
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    mElapsed = static_cast<double>((now.QuadPart - mStart) * 1000) /
               static_cast<double>(frequency.QuadPart);
}

}  // namespace Tesmi
