#pragma once
// The application's frame clock: turns clock readings into frame times capped
// at 0.1 s, scales them by the update-speed factor, measures frames per
// second once per accumulated second and sums the running time.
namespace Tesmi {

class FrameClock {
public:
    static constexpr float kMaxFrameTime = 0.1f;
    static constexpr float kSlowSpeedFactor = 0.11f;

    // Takes a clock reading in seconds and returns the capped time since the
    // previous one (0 for the first). Frame-rate accounting uses the uncapped time.
    float Advance(double now);
    // A capped frame time scaled by the speed factor.
    float ToStep(float frameTime) const { return frameTime * mSpeedFactor; }
    void CountFrameDrawn() { ++mFramesDrawn; }

    int GetFramesPerSecond() const { return mFramesPerSecond; }
    // Capped frame times summed, unaffected by the speed factor.
    float GetTotalTime() const { return mTotalTime; }
    float GetSpeedFactor() const { return mSpeedFactor; }
    void SetSpeedFactor(float factor) { mSpeedFactor = factor; }
    // 1.0 becomes the slow factor; anything else becomes 1.0.
    void ToggleSpeedFactor() { mSpeedFactor = mSpeedFactor == 1.0f ? kSlowSpeedFactor : 1.0f; }

private:
    bool mStarted = false;
    double mPrevious = 0.0;
    float mSpeedFactor = 1.0f;
    int mFramesDrawn = 0;
    float mSecondsCounted = 0.0f;
    int mFramesPerSecond = 0;
    float mTotalTime = 0.0f;
};

}  // namespace Tesmi
