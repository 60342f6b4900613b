/*
 * Turns elapsed time into a rotation matrix: each enabled update first changes the speed by the
 * damping, then adds speed times dt to the angle and rebuilds the matrix from the total angle.
 * While disabled, the last matrix stays.
 */
#include "animation/TRotator.h"

#include <algorithm>
#include <cmath>

#include <boost/serialization/base_object.hpp>

#include "animation/SavedFlag.h"
#include "scenegraph/SaveArchive.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TRotator)

namespace Tesmi {

TRotator::TRotator() = default;

TRotator::~TRotator() = default;

void TRotator::Update(float dt)
{
    if (!mEnabled)
        return;
    mMatrix = TesmiTransform2D::Identity();
    if (dt > 0) {
        if (mDamping != 0 && mSpeed != 0) {
            // Speed 100 with damping 0.5 and dt 0.1 becomes 100 * 0.95 = 95; a negative damping
            // speeds it up.
            mSpeed = mSpeed * (1.0f - dt * mDamping);
            if (std::fabs(mSpeed) < std::max(0.1f, std::fabs(mMinSpeed))) {
                // Clearing the damping makes the limit final: later updates skip this block.
                mSpeed = mMinSpeed;
                mDamping = 0;
            }
            if (std::fabs(mSpeed) > std::fabs(mMaxSpeed)) {
                mSpeed = mMaxSpeed;
                mDamping = 0;
            }
        }
        mAngle += dt * mSpeed;
    }
    if (mAngle != 0)
        mMatrix = mMatrix.Multiply(TesmiTransform2D::MakeRotationDegrees(mAngle));
}

template <class Archive>
void TRotator::serialize(Archive& ar, unsigned version)
{
    ar& boost::serialization::base_object<TTransModifer>(*this);
    ar& mDamping& mSpeed& mMinSpeed& mMaxSpeed& mAngle;
    if (version == 0) {
        float unused = 0;
        ar& unused;
    }
    SerializeFlag(ar, "mEnabled", mEnabled);
    ar& mMatrix;
}

template void TRotator::serialize(SaveOArchive&, unsigned);
template void TRotator::serialize(SaveIArchive&, unsigned);

}  // namespace Tesmi
