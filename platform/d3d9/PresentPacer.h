#pragma once
// Pacing of presents with vertical sync on: at least one refresh period lies
// between the ends of two presents, as on a display that shows a frame per
// retrace. A present that GL held until the retrace finds the period over
// and goes on at once; one that came back early (the swap interval refused,
// or a display server that does not wait) waits out the rest of the period
// on the platform clock.
#include "platform/WinTypes.h"

namespace D3D9Stand {

class PresentPacer {
public:
    // A refresh rate of 0 or less is unknown and taken as 60 Hz.
    void Configure(bool vsync, int refreshHz);
    // Called as a present ends; returns the milliseconds waited.
    DWORD AfterPresent();

private:
    bool mVSync = false;
    double mPeriodMs = 1000.0 / 60.0;
    bool mStarted = false;
    // When the last present ended, on the retrace grid: whole and fractional ms.
    DWORD mLastMs = 0;
    double mLastFraction = 0.0;
};

}  // namespace D3D9Stand
