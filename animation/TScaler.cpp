/*
 * Builds a scale matrix from two independent sine waves, one per axis, after damping their
 * amplitudes. The result is rebuilt from identity in each enabled update; while disabled, the last
 * matrix and the time stay.
 */
#include "animation/TScaler.h"

#include <cmath>

#include <boost/serialization/base_object.hpp>

#include "animation/SavedFlag.h"
#include "scenegraph/SaveArchive.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TScaler)

namespace Tesmi {

TScaler::TScaler() = default;

TScaler::~TScaler() = default;

void TScaler::Reset()
{
    mTime = 0;
    mAmplitudeX = 0;
    mAmplitudeY = 0;
}

void TScaler::Update(float dt)
{
    if (!mEnabled)
        return;
    mMatrix = TesmiTransform2D::Identity();
    // Damping works in steps of 0.01 s: a dt of 0.02 gives k = 2.
    const float k = dt / 0.01f;
    if (mDampingX != 0)
        mAmplitudeX = DampAmplitude(mAmplitudeX, mDampingX, k);
    if (mDampingY != 0)
        mAmplitudeY = DampAmplitude(mAmplitudeY, mDampingY, k);
    mTime += dt;
    // An amplitude of 0.2 swings the scale between 0.8 and 1.2; the speed is in radians per
    // second.
    const float sx = mAmplitudeX != 0 && mSpeedX != 0 ? 1.0f + std::sin(mTime * mSpeedX) * mAmplitudeX : 1.0f;
    const float sy = mAmplitudeY != 0 && mSpeedY != 0 ? 1.0f + std::sin(mTime * mSpeedY) * mAmplitudeY : 1.0f;
    if (sx != 1 || sy != 1)
        mMatrix = mMatrix.Multiply(TesmiTransform2D::MakeScale(sx, sy));
}

template <class Archive>
void TScaler::serialize(Archive& ar, unsigned)
{
    ar& boost::serialization::base_object<TTransModifer>(*this);
    ar& mDampingX& mSpeedX& mAmplitudeX& mDampingY& mSpeedY& mAmplitudeY;
    SerializeFlag(ar, "mEnabled", mEnabled);
    ar& mMatrix;
}

template void TScaler::serialize(SaveOArchive&, unsigned);
template void TScaler::serialize(SaveIArchive&, unsigned);

}  // namespace Tesmi
