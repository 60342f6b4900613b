/*
 * Computes straight-line offsets and durations from a velocity and a length, turning the NaNs that
 * zero durations and zero speeds produce into 0.
 */
#include "animation/LinePath.h"

#include <cmath>

#include <boost/serialization/base_object.hpp>

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::LinePath)

namespace Tesmi {

namespace {

float FiniteProduct(float v, float t)
{
    // Infinity times 0 is NaN and becomes 0; an infinite product is returned as it is.
    const float p = v * t;
    return std::isnan(p) ? 0.0f : p;
}

}  // namespace

LinePath::LinePath(float velocityX, float velocityY, float length)
    : mVelocity(velocityX, velocityY), mLength(length)
{
}

LinePath::LinePath(float duration, const TesmiVector2& displacement)
    : mLength(displacement.Magnitude())
{
    // A displacement of (3, 4) in 2 seconds has length 5 and speed 2.5, so the velocity is about
    // (1.5, 2).
    const float speed = mLength / duration;
    mVelocity = displacement.Normalize().Scale(speed);
}

LinePath LinePath::FromAngle(float degrees, float speed, float length)
{
    // Screen y grows downwards, so the angle is mirrored: 90 becomes 270, whose sine of -1 moves
    // the point up.
    const float a = 360.0f - degrees;
    const float r = a * kPathPi / 180.0f;
    return LinePath(speed * std::cos(r), speed * std::sin(r), length);
}

LinePath::~LinePath() = default;

TesmiVector2 LinePath::GetOffset(float t) const
{
    return {FiniteProduct(mVelocity.x, t), FiniteProduct(mVelocity.y, t)};
}

float LinePath::GetDuration() const
{
    const float speedSquared = mVelocity.x * mVelocity.x + mVelocity.y * mVelocity.y;
    const float d = mLength / std::sqrt(speedSquared);
    // Only 0 / 0 and NaN inputs end here; a positive length at zero speed gives an infinite
    // duration.
    return std::isnan(d) ? 0.0f : d;
}

void LinePath::save(SaveOArchive& ar, unsigned int) const
{
    ar << boost::serialization::base_object<Path>(*this);
    ar << mVelocity << mLength;
}

void LinePath::load(SaveIArchive& ar, unsigned int)
{
    ar >> boost::serialization::base_object<Path>(*this);
    ar >> mVelocity >> mLength;
}

}  // namespace Tesmi
