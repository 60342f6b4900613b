#include "animation/TFaderInf.h"

#include <algorithm>
#include <cmath>

#include "animation/SavedFlag.h"
#include "graphics/Graphics.h"
#include "scenegraph/SaveArchive.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TFaderInf)

namespace Tesmi {

namespace {

constexpr float kMinPhaseTime = 0.001f;

float AtLeastMinPhase(float seconds)
{
    return seconds > kMinPhaseTime ? seconds : kMinPhaseTime;
}

}  // namespace

TFaderInf::~TFaderInf()
{
    mOnFinished.clear();
}

TClipContent* TFaderInf::Clone() const
{
    return new TFaderInf(*this);
}

void TFaderInf::SetFadeInTime(float seconds)
{
    mFadeInTime = AtLeastMinPhase(seconds);
}

void TFaderInf::SetFadeOutTime(float seconds)
{
    mFadeOutTime = AtLeastMinPhase(seconds);
}

template <class DrawFn>
void TFaderInf::DrawWithSettings(Graphics* g, DrawFn&& draw)
{
    if (!mRunning || !g)
        return;
    const int oldMode = g->GetDrawMode();
    const bool oldFilter = g->GetLinearFilter();
    g->SetDrawMode(mAdditive ? 1 : 0);
    g->SetLinearFilter(mFiltering);
    draw();
    g->SetDrawMode(oldMode);
    g->SetLinearFilter(oldFilter);
}

void TFaderInf::Draw(Graphics* g, const TesmiTransform2D* matrix)
{
    DrawWithSettings(g, [&] { TFader::Draw(g, matrix); });
}

void TFaderInf::DrawAt(Graphics* g, int x, int y, double degrees, float scale)
{
    DrawWithSettings(g, [&] { TFader::DrawAt(g, x, y, degrees, scale); });
}

void TFaderInf::Update(float dt)
{
    if (mRunning)
        Advance(dt);
}

float TFaderInf::ApplyPhaseTime(float t)
{
    const float range = mMaxFade - mMinFade;
    if (mFadingIn) {
        TFader::SetFade(t / mFadeInTime * range + mMinFade);
        return mWaitTimeHigh + mFadeInTime;
    }
    TFader::SetFade(mMaxFade - t / mFadeOutTime * range);
    return mWaitTimeLow + mFadeOutTime;
}

// The overshoot past the end of a phase carries into the next one; the fade
// of the new phase is set on the next update.
void TFaderInf::Advance(float dt)
{
    if (mPaused)
        return;
    mTime += dt;
    const float phaseLength = ApplyPhaseTime(mTime);
    if (!(mTime > phaseLength))
        return;
    if (mLooping || mCycles != 0) {
        mTime -= phaseLength;
        mFadingIn = !mFadingIn;
        if (mCycles != 0)
            --mCycles;
        return;
    }
    mPaused = true;
    // Emptied before the call, so a callback that ends this fader's life
    // leaves nothing to run afterwards.
    const Callback onFinished = std::move(mOnFinished);
    mOnFinished.clear();
    if (onFinished)
        onFinished();
}

void TFaderInf::Start()
{
    mTime = 0;
    mRunning = true;
    mPaused = false;
    ApplyPhaseTime(0);
}

void TFaderInf::SetTime(float seconds)
{
    const float t = std::isnan(seconds) ? 0.0f : seconds;
    const float inLength = mFadeInTime + mWaitTimeHigh;
    const float outLength = mFadeOutTime + mWaitTimeLow;
    float period = inLength + outLength;
    if (period == 0)
        period = 0.0001f;
    // Whole periods are dropped; truncated as a float so a huge time cannot
    // overflow an integer.
    const float periods = std::trunc(t / period);
    float h = t - period * periods;
    if (mFadingIn && h > inLength) {
        mFadingIn = false;
        h -= inLength;
    } else if (!mFadingIn && h > outLength) {
        mFadingIn = true;
        h -= outLength;
    }
    mTime = h;
    mRunning = true;
    mPaused = false;
    ApplyPhaseTime(h);
}

void TFaderInf::Finish(bool fadeIn)
{
    if (!mRunning || mPaused)
        return;
    mLooping = false;
    mCycles = 0;
    if (mFadingIn == fadeIn)
        return;
    const float range = mMaxFade - mMinFade;
    // Where the fade stands in its range; with no range the current phase
    // counts as complete.
    const float d = range > 0 ? std::clamp((mFade - mMinFade) / range, 0.0f, 1.0f) : (mFadingIn ? 1.0f : 0.0f);
    if (mFadingIn)
        mTime = (1.0f - d) * mFadeOutTime;
    else
        mTime = d * mFadeInTime;
    mFadingIn = !mFadingIn;
}

void TFaderInf::FinishLater(bool fadeIn)
{
    if (!mRunning || mPaused)
        return;
    mLooping = false;
    mCycles = mFadingIn != fadeIn ? 1 : 0;
}

// The fader fields are written twice, as the base part and inline; the
// second copy wins on loading. The finish callback is not saved.
template <class Archive>
void TFaderInf::serialize(Archive& ar, unsigned int version)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("TFader", boost::serialization::base_object<TFader>(*this));
    TFader::serialize(ar, version);
    ar& make_nvp("mFadeInTime", mFadeInTime) & make_nvp("mFadeOutTime", mFadeOutTime);
    ar& make_nvp("mWaitTimeLow", mWaitTimeLow) & make_nvp("mWaitTimeHigh", mWaitTimeHigh);
    ar& make_nvp("mTime", mTime);
    SerializeFlag(ar, "mRunning", mRunning);
    SerializeFlag(ar, "mPaused", mPaused);
    SerializeFlag(ar, "mFadingIn", mFadingIn);
    SerializeFlag(ar, "mLooping", mLooping);
    SerializeFlag(ar, "mFiltering", mFiltering);
    ar& make_nvp("mCycles", mCycles);
    SerializeFlag(ar, "mAdditive", mAdditive);
    if constexpr (Archive::is_loading::value) {
        // A damaged record cannot bring back a phase that divides by zero.
        mFadeInTime = AtLeastMinPhase(mFadeInTime);
        mFadeOutTime = AtLeastMinPhase(mFadeOutTime);
    }
}

template void TFaderInf::serialize(SaveOArchive&, unsigned int);
template void TFaderInf::serialize(SaveIArchive&, unsigned int);

}  // namespace Tesmi
