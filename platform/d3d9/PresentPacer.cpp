#include "platform/d3d9/PresentPacer.h"

#include "platform/WinTime.h"

#include <cmath>

namespace D3D9Stand {

namespace {
// A present ending within this much of the period counts as on time: the
// clock counts whole milliseconds.
constexpr double kToleranceMs = 1.0;
}  // namespace

void PresentPacer::Configure(bool vsync, int refreshHz) {
    mVSync = vsync;
    mPeriodMs = 1000.0 / double(refreshHz > 0 ? refreshHz : 60);
    mStarted = false;
}

DWORD PresentPacer::AfterPresent() {
    if (!mVSync) return 0;
    const DWORD now = timeGetTime();
    if (mStarted) {
        const double elapsed = double(DWORD(now - mLastMs)) - mLastFraction;
        const double remaining = mPeriodMs - elapsed;
        if (remaining > kToleranceMs) {
            const DWORD wait = DWORD(std::ceil(remaining));
            Sleep(wait);
            // The next period starts at this retrace, not when the wait ended.
            mLastFraction += mPeriodMs;
            const double whole = std::floor(mLastFraction);
            mLastMs += DWORD(whole);
            mLastFraction -= whole;
            return wait;
        }
    }
    mStarted = true;
    mLastMs = now;
    mLastFraction = 0.0;
    return 0;
}

}  // namespace D3D9Stand
