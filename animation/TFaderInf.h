#pragma once
// A self-running fader that cycles: rise from the minimum to the maximum,
// hold, fall, hold, and so on, for ever or for a counted number of phase
// changes, then pauses and calls its finish callback once. It advances only
// when its holder calls Update.
#include <cstdint>

#include <boost/function.hpp>
#include <boost/serialization/export.hpp>

#include "animation/TFader.h"

namespace Tesmi {

class TFaderInf : public TFader {
public:
    using Callback = boost::function<void()>;

    TFaderInf() = default;
    explicit TFaderInf(Image* image) : TFader(image) {}
    ~TFaderInf() override;

    TClipContent* Clone() const override;
    // Nothing while not running; otherwise with its blend mode and filtering.
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;
    void Update(float dt) override;
    void DrawAt(Graphics* g, int x, int y, double degrees, float scale) override;

    // At least 0.001 s.
    void SetFadeInTime(float seconds);
    void SetFadeOutTime(float seconds);
    float GetFadeInTime() const { return mFadeInTime; }
    void SetFadeInFirst(bool fadeIn) { mFadingIn = fadeIn; }
    bool IsFadingIn() const { return mFadingIn; }
    void SetRunning(bool running) { mRunning = running; }
    void SetPaused(bool paused) { mPaused = paused; }
    void SetLooping(bool looping) { mLooping = looping; }
    void SetCycles(int cycles) { mCycles = cycles; }
    void SetAdditive(bool additive) { mAdditive = additive; }
    void SetOnFinished(const Callback& cb) { mOnFinished = cb; }
    // Running and not paused.
    bool IsRunning() const { return mRunning && !mPaused; }
    // Started and not stopped: drawn, paused or not.
    bool IsDrawn() const { return mRunning; }
    bool IsPaused() const { return mPaused; }
    float GetTime() const { return mTime; }

    // Restarts the current phase from its start value.
    void Start();
    // Places the fader at `seconds` into its cycle, which starts with the
    // phase of the current direction; a negative time delays the start.
    void SetTime(float seconds);
    // Ends the cycle at the requested end, turning at once without a jump.
    void Finish(bool fadeIn);
    // Ends the cycle at the requested end after the phases that lead there.
    void FinishLater(bool fadeIn);

    // Written directly by the scene loader.
    float mWaitTimeLow = 0;
    float mWaitTimeHigh = 0;
    bool mFiltering = false;

    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

private:
    void Advance(float dt);
    // Sets the fade for time `t` of the current phase and answers the phase length.
    float ApplyPhaseTime(float t);
    template <class DrawFn>
    void DrawWithSettings(Graphics* g, DrawFn&& draw);

    float mFadeInTime = 1;
    float mFadeOutTime = 1;
    float mTime = 0;
    bool mRunning = true;
    bool mPaused = false;
    bool mFadingIn = true;
    bool mLooping = true;
    std::int32_t mCycles = 0;
    bool mAdditive = false;
    Callback mOnFinished;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TFaderInf, "Tesmi::TFaderInf")
