/*
 * Turns elapsed time into a small transform that sways and dies away. An enabled Update decays the
 * amplitudes first, then advances the clock and rebuilds the matrix from identity, so GetMatrix
 * hands out the result of the last such update. The stop callback comes last.
 */
#include "animation/TWaver.h"

#include <cmath>

#include <boost/serialization/base_object.hpp>

#include "animation/SavedFlag.h"
#include "scenegraph/SaveArchive.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TWaver)

namespace Tesmi {

TWaver::TWaver() = default;

TWaver::~TWaver() { mOnStopped.clear(); }

void TWaver::Update(float dt)
{
    if (!mEnabled)
        return;
    mMatrix = TesmiTransform2D::Identity();
    // Time in units of 10 ms: with dt 0.02 k is 2, so damping 0.1 turns an amplitude of 10 into 8.
    const float k = dt / 0.01f;
    if (mDampingX != 0 && mAmplitudeX != 0)
        mAmplitudeX = DampAmplitude(mAmplitudeX, mDampingX, k);
    if (mDampingY != 0 && mAmplitudeY != 0)
        mAmplitudeY = DampAmplitude(mAmplitudeY, mDampingY, k);
    if (mRotDamping != 0 && mRotAmplitude != 0)
        mRotAmplitude = DampAmplitude(mRotAmplitude, mRotDamping, k);
    mTime += dt;
    const float dx = mSpeedX != 0 && mAmplitudeX != 0 ? std::sin(mTime * mSpeedX) * mAmplitudeX : 0.0f;
    const float dy = mSpeedY != 0 && mAmplitudeY != 0 ? std::sin(mTime * mSpeedY) * mAmplitudeY : 0.0f;
    if (mRotSpeed != 0 && mRotAmplitude != 0)
        mMatrix = mMatrix.Multiply(TesmiTransform2D::MakeRotationDegrees(std::sin(mTime * mRotSpeed) * mRotAmplitude));
    if (dx != 0 || dy != 0)
        mMatrix = mMatrix.Multiply(TesmiTransform2D::MakeTranslation(dx, dy));
    if (mOnStopped && mAmplitudeX == 0 && mAmplitudeY == 0 && mRotAmplitude == 0) {
        // Emptied before the call, so a callback may install a new one or end
        // this waver's life.
        const boost::function<void()> onStopped = std::move(mOnStopped);
        mOnStopped.clear();
        // Must stay the last statement, since the callback may have destroyed this object.
        onStopped();
    }
}

template <class Archive>
void TWaver::serialize(Archive& ar, unsigned)
{
    ar& boost::serialization::base_object<TTransModifer>(*this);
    // This order is the saved layout; the same line writes and reads it.
    ar& mAmplitudeX& mSpeedX& mAmplitudeY& mSpeedY& mRotAmplitude& mRotSpeed& mDampingX& mDampingY& mRotDamping& mTime;
    SerializeFlag(ar, "mEnabled", mEnabled);
    ar& mMatrix;
}

template void TWaver::serialize(SaveOArchive&, unsigned);
template void TWaver::serialize(SaveIArchive&, unsigned);

}  // namespace Tesmi
