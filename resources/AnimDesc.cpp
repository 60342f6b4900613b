/*
 * Builds an animation's cycle once in Setup, then maps any time to a cell in GetFrame. Setup
 * settles the frame order, the delays and the total duration, on which GetFrame relies.
 */
#include "resources/AnimDesc.h"

#include <numeric>

namespace Tesmi {

void AnimDesc::SetOwnDelay(int frame, int delay) {
    if (frame < 0) return;
    // The zeros that fill the gap are replaced by mFrameDelay in Setup.
    if (int(mPerFrameDelays.size()) <= frame) mPerFrameDelays.resize(frame + 1, 0);
    mPerFrameDelays[frame] = delay;
}

void AnimDesc::Setup(int count, int beginDelay, int endDelay, int pongDelay) {
    mFrameCount = count < 1 ? 1 : count;
    if (mFrameDelay < 1) mFrameDelay = 1;
    const int givenCount = mFrameCount;
    if (mType == kPingPong && mFrameCount > 1) {
        // 0 1 .. n-1 then n-2 down to 1: forth and back without repeating ends.
        mFrameMap.assign(2 * givenCount - 2, 0);
        for (int i = 0; i < givenCount; ++i) mFrameMap[i] = i;
        // Four cells give 0 1 2 3 2 1; two cells give just 0 1.
        for (int i = 0; i < givenCount - 2; ++i) mFrameMap[givenCount + i] = givenCount - 2 - i;
    }
    if (!mFrameMap.empty()) mFrameCount = int(mFrameMap.size());

    if (beginDelay > 0) SetOwnDelay(0, beginDelay);
    if (endDelay > 0) SetOwnDelay(mFrameCount - 1, endDelay);
    // The turning point is the last given cell, not the cycle's end: with four cells it is frame
    // 3, while the end delay goes to frame 5.
    if (pongDelay > 0 && mType == kPingPong) SetOwnDelay(givenCount - 1, pongDelay);

    if (!mPerFrameDelays.empty()) {
        mPerFrameDelays.resize(mFrameCount, 0);
        for (int& delay : mPerFrameDelays)
            if (delay < 1) delay = mFrameDelay;
        mTotalDuration = std::accumulate(mPerFrameDelays.begin(), mPerFrameDelays.end(), 0);
    } else {
        mTotalDuration = mFrameCount * mFrameDelay;
    }
    if (!mFrameMap.empty()) mFrameMap.resize(mFrameCount);
}

int AnimDesc::GetFrame(int time) const {
    if (mType == kOnce && time >= mTotalDuration) return mFrameMap.empty() ? mFrameCount - 1 : mFrameMap.back();
    if (mTotalDuration == 0) return 0;
    int t = time % mTotalDuration;
    // The remainder keeps the sign of time: with a duration of 10, time -1 gives -1 and becomes 9.
    if (t < 0) t += mTotalDuration;
    int index;
    if (!mPerFrameDelays.empty()) {
        index = mFrameCount - 1;
        for (int i = 0; i < int(mPerFrameDelays.size()); ++i) {
            // With delays 5 and 2, t = 5 leaves 0, then -2, so frame 1 is chosen.
            t -= mPerFrameDelays[i];
            if (t < 0) {
                index = i;
                break;
            }
        }
    } else {
        index = (t / mFrameDelay) % mFrameCount;
    }
    if (!mFrameMap.empty() && index < int(mFrameMap.size())) return mFrameMap[index];
    return index;
}

}  // namespace Tesmi
