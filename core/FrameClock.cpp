/*
 * Turns successive clock readings into capped frame times and a frame rate.
 */
#include "core/FrameClock.h"

namespace Tesmi {

float FrameClock::Advance(double now) {
    if (!mStarted) {
        mStarted = true;
        mPrevious = now;
    }
    float frameTime = static_cast<float>(now - mPrevious);
    mPrevious = now;

    mSecondsCounted += frameTime;
    if (mSecondsCounted >= 1.0f) {
        mFramesPerSecond = mFramesDrawn;
        mFramesDrawn = 0;
        // The remainder is kept: 1.2 s counted leaves 0.2 s towards the next measurement.
        mSecondsCounted -= 1.0f;
    }

    if (frameTime > kMaxFrameTime) frameTime = kMaxFrameTime;
    mTotalTime += frameTime;
    return frameTime;
}

}  // namespace Tesmi
