#pragma once
// The frame animation of an image resource: which cell to show at a time.
// Times and delays are integers in the caller's unit.
#include <vector>

namespace Tesmi {

struct AnimDesc {
    enum Type { kNone = 0, kOnce = 1, kPingPong = 2, kLoop = 3 };

    // Builds the cycle for `count` cells; the delays apply when above 0.
    void Setup(int count, int beginDelay, int endDelay, int pongDelay);
    // The cell index to show at `time`.
    int GetFrame(int time) const;

    int mType = kNone;
    int mFrameDelay = 1;
    int mFrameCount = 1;
    std::vector<int> mPerFrameDelays;  // empty: every frame uses mFrameDelay
    std::vector<int> mFrameMap;        // empty: frame index is the cell
    int mTotalDuration = 0;

private:
    void SetOwnDelay(int frame, int delay);
};

}  // namespace Tesmi
