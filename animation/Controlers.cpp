/*
 * Turns a rate per second into small relative changes on a fader or a transform. A timed command
 * calls mUpdate with a time step, and the method multiplies its rate by that step and passes the
 * product to the shared target. The four types keep no running total, so progress lives in the
 * target alone. Each is saved as its rate followed by its target, which goes through one guarded
 * helper.
 */
#include "animation/Controlers.h"

#include <boost/serialization/shared_ptr.hpp>

#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

// Registration order is part of the saved form: a lookup by function finds
// the first name, so scale controllers are always saved as "mUpdate" and
// loading accepts "mUpdate2" too.
TESMI_REGISTER_CALLBACK(cFaderControler, mUpdate);
TESMI_REGISTER_CALLBACK(cMoveControler, mUpdate);
TESMI_REGISTER_CALLBACK(cRotationControler, mUpdate);
TESMI_REGISTER_CALLBACK(cScaleControler, mUpdate);
static const nsFunctionInfo::cFunctionInfo<decltype(&cScaleControler::mUpdate)> sScaleControlerUpdate2(
    "cScaleControler::mUpdate2", &cScaleControler::mUpdate);

namespace {

// The same guard a clip applies to its content before writing it.
template <class Archive, class T>
void SerializeTarget(Archive& ar, const char* name, boost::shared_ptr<T>& target)
{
    // Runs on saving only, and a null target passes. By the time it throws, the caller has already
    // written the rate, so the record is left half written.
    if constexpr (Archive::is_saving::value) {
        if (target && target->OffsetTo(target.get()) != 0)
            throw 0;
    }
    // Boost tracks shared pointers within an archive, so controllers that share a target still
    // share it after loading.
    ar& boost::serialization::make_nvp(name, target);
}

}  // namespace

cFaderControler::~cFaderControler() = default;
cMoveControler::~cMoveControler() = default;
cRotationControler::~cRotationControler() = default;
cScaleControler::~cScaleControler() = default;

void cFaderControler::mUpdate(float dt)
{
    // A rate of 0.5 over a step of 0.2 adds 0.1. From 0.95 with a maximum of 1 the fader stops at
    // 1 and the other 0.05 is lost.
    const float delta = mRate * dt;
    if (mFader)
        mFader->AddFade(delta);
}

void cMoveControler::mUpdate(float dt)
{
    const TesmiVector2 delta(mVelocity.x * dt, mVelocity.y * dt);
    if (mTransform)
        mTransform->TranslateV(delta);
}

void cRotationControler::mUpdate(float dt)
{
    const float degrees = mSpeed * dt;
    if (mTransform)
        mTransform->RotateDegrees(degrees);
}

void cScaleControler::mUpdate(float dt)
{
    // The delta does not depend on the present scale: a speed of (0.5, 0) over a step of 0.2 gives
    // (0.1, 0).
    const TesmiVector2 delta(mScaleSpeed.x * dt, mScaleSpeed.y * dt);
    if (mTransform)
        mTransform->AddScale(delta);
}

template <class Archive>
void cFaderControler::serialize(Archive& ar, unsigned int)
{
    ar& boost::serialization::make_nvp("mRate", mRate);
    SerializeTarget(ar, "mFader", mFader);
}

template <class Archive>
void cMoveControler::serialize(Archive& ar, unsigned int)
{
    ar& boost::serialization::make_nvp("mVelocity", mVelocity);
    SerializeTarget(ar, "mTransform", mTransform);
}

template <class Archive>
void cRotationControler::serialize(Archive& ar, unsigned int)
{
    ar& boost::serialization::make_nvp("mSpeed", mSpeed);
    SerializeTarget(ar, "mTransform", mTransform);
}

template <class Archive>
void cScaleControler::serialize(Archive& ar, unsigned int)
{
    ar& boost::serialization::make_nvp("mScaleSpeed", mScaleSpeed);
    SerializeTarget(ar, "mTransform", mTransform);
}

// The serialize templates are defined in this source file, so each archive type needs an explicit
// instantiation here or other sources fail to link.
template void cFaderControler::serialize(SaveOArchive&, unsigned int);
template void cFaderControler::serialize(SaveIArchive&, unsigned int);
template void cMoveControler::serialize(SaveOArchive&, unsigned int);
template void cMoveControler::serialize(SaveIArchive&, unsigned int);
template void cRotationControler::serialize(SaveOArchive&, unsigned int);
template void cRotationControler::serialize(SaveIArchive&, unsigned int);
template void cScaleControler::serialize(SaveOArchive&, unsigned int);
template void cScaleControler::serialize(SaveIArchive&, unsigned int);

}  // namespace Tesmi
