/*
 * Runs an action over time: an update first uses up the start delay, then the duration, calls the
 * step and update callbacks, and calls the finish callbacks once the duration is used up. The two
 * derived commands decide when, and with how much time, that base update is reached: one withholds
 * it during pauses, the other until a number of updates has passed. Saving writes the fields in a
 * fixed order that loading must follow, and a command marked as not saveable stores just that
 * mark.
 */
#include "scenegraph/TCommand.h"

#include <algorithm>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>

#include "scenegraph/CallbackSaving.h"

// The manager saves commands through pointers to the base class; these registrations let the
// archive write and recreate the derived class.
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TCommand)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TCommandWithStops)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TCommandUpdateCounter)

namespace Tesmi {

TCommand::TCommand(const Callback& onUpdate, float duration, float delay, bool saveable)
    : mOnUpdate(onUpdate), mDuration(duration), mDelay(delay), mSaveable(saveable)
{
}

TCommand::TCommand(const StepCallback& onStep, float duration, float delay, bool saveable)
    : mOnStep(onStep), mDuration(duration), mDelay(delay), mSaveable(saveable)
{
}

TCommand::~TCommand() = default;

void TCommand::Update(float dt)
{
    float step = dt;
    if (mDelay > 0) {
        mDelay -= dt;
        if (mDelay > 0)
            return;
        // The part of dt past the delay already counts as run time. mDelay stays zero or negative
        // from here on, so later updates skip this branch.
        step = -mDelay;
    }
    mDuration -= step;
    if (mOnStep) {
        // The last step is cut to the time that was left. With delay 0.25, duration 0.5 and dt
        // 1.0, step is 0.75 and mDuration falls to -0.25, so the callback gets 0.5.
        const float clipped = mDuration < 0 ? step + mDuration : step;
        mOnStep(clipped);
    }
    // Tested only after the step callback has run, since that callback may have called Finish,
    // which clears this one.
    if (mOnUpdate)
        mOnUpdate();
    // The callbacks may have ended the command early.
    if (mDuration <= 0)
        RunFinishCallbacks();
}

bool TCommand::IsFinished() const
{
    // Both times must be used up, so a command given no duration still waits for its delay. A
    // plain command made inactive counts as finished too, and the manager then drops it without
    // running its finish callbacks.
    return (mDuration <= 0 && mDelay <= 0) || !mActive;
}

void TCommand::Finish()
{
    mDuration = 0;
    mOnUpdate.clear();
    mOnStep.clear();
}

void TCommand::AddFinishCallback(const Callback& cb)
{
    if (cb)
        mOnFinish.push_back(cb);
}

void TCommand::RunFinishCallbacks()
{
    // A callback may append to the list, so each one is called from a copy
    // and the length is read again before every call.
    for (std::size_t i = 0; i < mOnFinish.size(); ++i) {
        const Callback cb = mOnFinish[i];
        if (cb)
            cb();
    }
    mOnFinish.clear();
}

void TCommand::SetStepScale(float factor)
{
    if (!mOnStep)
        return;
    const StepCallback inner = mOnStep;
    // The new callback wraps a copy of the old one and holds this command's address. Repeated
    // calls multiply: factors 2 and then 3 give the innermost callback six times the step. The
    // duration still runs down by the unscaled step.
    mOnStep = nsFunctionInfo::Bind(&TCommand::CallScaledStep, this, nsFunctionInfo::_1, factor, inner);
}

void TCommand::CallScaledStep(float step, float factor, const StepCallback& inner)
{
    inner(step * factor);
}

void TCommand::RemoveEmptyFinishCallbacks()
{
    mOnFinish.erase(std::remove_if(mOnFinish.begin(), mOnFinish.end(), [](const Callback& cb) { return cb.empty(); }),
                    mOnFinish.end());
}

void TCommand::save(SaveOArchive& ar, unsigned int) const
{
    ar << mSaveable;
    if (!mSaveable)
        return;
    SaveCallback(ar, mOnUpdate);
    SaveCallback(ar, mOnStep);
    const std::int32_t finishCount = static_cast<std::int32_t>(mOnFinish.size());
    ar << mDuration << finishCount;
    for (const Callback& cb : mOnFinish)
        SaveCallback(ar, cb);
    ar << mDelay << mActive << mName;
}

void TCommand::load(SaveIArchive& ar, unsigned int)
{
    ar >> mSaveable;
    if (!mSaveable)
        return;
    LoadCallback(ar, mOnUpdate);
    LoadCallback(ar, mOnStep);
    std::int32_t finishCount = 0;
    ar >> mDuration >> finishCount;
    // Every record takes at least one byte.
    if (finishCount < 0)
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
    ar.CheckCount(static_cast<std::uint64_t>(finishCount), 1);
    // The list is sized once and read in place: the fix-up records keep the
    // addresses of the owners and values inside these callbacks. Records
    // saved as absent stay as empty entries, which running skips.
    mOnFinish.assign(static_cast<std::size_t>(finishCount), Callback());
    for (Callback& cb : mOnFinish)
        LoadCallback(ar, cb);
    ar >> mDelay >> mActive >> mName;
}

TCommandWithStops::TCommandWithStops(const StepCallback& onStep, float duration, float delay,
                                     float runPeriod, float pausePeriod, bool saveable)
    : TCommand(onStep, duration, delay, saveable),
      mRunPeriod(runPeriod),
      mRunLeft(runPeriod),
      mPausePeriod(pausePeriod),
      mPauseLeft(pausePeriod)
{
}

void TCommandWithStops::Update(float dt)
{
    // The sign of mRunLeft tells the phase after the delay: above zero the command runs, otherwise
    // it pauses until mPauseLeft is used up.
    if (mDelay > 0) {
        TCommand::Update(dt);
        // The overshoot past the delay is taken from the first run period too.
        if (mDelay < 0)
            mRunLeft += mDelay;
        return;
    }
    if (mRunLeft > 0) {
        mRunLeft -= dt;
        if (mRunLeft < 0) {
            // The part past the run period is taken from the following pause.
            mPauseLeft += mRunLeft;
            // With 0.2 left to run and dt 0.5, mRunLeft becomes -0.3, the base update gets 0.2 and
            // the pause is shortened by 0.3.
            TCommand::Update(dt + mRunLeft);
        } else {
            TCommand::Update(dt);
        }
        return;
    }
    mPauseLeft -= dt;
    if (mPauseLeft > 0)
        return;
    // The time past the pause is run at once: with 0.1 of pause left and dt 0.3, the base update
    // gets 0.2. Both periods are refilled first, which switches the phase back to running.
    const float overshoot = -mPauseLeft;
    mRunLeft = mRunPeriod;
    mPauseLeft = mPausePeriod;
    TCommand::Update(overshoot);
}

void TCommandWithStops::save(SaveOArchive& ar, unsigned int) const
{
    ar << boost::serialization::base_object<TCommand>(*this);
    if (mSaveable)
        ar << mRunPeriod << mRunLeft << mPausePeriod << mPauseLeft;
}

void TCommandWithStops::load(SaveIArchive& ar, unsigned int)
{
    ar >> boost::serialization::base_object<TCommand>(*this);
    // mSaveable has just been read by the base, so it tells whether these fields were written at
    // all.
    if (mSaveable)
        ar >> mRunPeriod >> mRunLeft >> mPausePeriod >> mPauseLeft;
}

TCommandUpdateCounter::TCommandUpdateCounter(const Callback& onUpdate, std::int32_t updates, float delay,
                                             bool saveable)
    : TCommand(onUpdate, 0, delay, saveable), mUpdatesLeft(updates)
{
}

TCommandUpdateCounter::~TCommandUpdateCounter() = default;

void TCommandUpdateCounter::Update(float dt)
{
    // The start delay does not run down during these updates. With a count of 2 the first two
    // updates only count, and the third is the first to reach the base update.
    if (mUpdatesLeft > 0) {
        --mUpdatesLeft;
        return;
    }
    TCommand::Update(dt);
    mUpdatesLeft = -1;
}

bool TCommandUpdateCounter::IsFinished() const
{
    // The duration is zero from the start, so without the counter test a command with no delay
    // would look finished before it ever ran.
    return TCommand::IsFinished() && mUpdatesLeft < 0;
}

void TCommandUpdateCounter::save(SaveOArchive& ar, unsigned int) const
{
    ar << boost::serialization::base_object<TCommand>(*this);
    if (mSaveable)
        ar << mUpdatesLeft;
}

void TCommandUpdateCounter::load(SaveIArchive& ar, unsigned int)
{
    ar >> boost::serialization::base_object<TCommand>(*this);
    if (mSaveable)
        ar >> mUpdatesLeft;
}

}  // namespace Tesmi
