#include "animation/CirclePath.h"

#include <algorithm>
#include <cmath>

#include <boost/serialization/base_object.hpp>

#include "core/MathHelpers.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::CirclePath)

namespace Tesmi {

CirclePath::CirclePath(float duration, float endX, float endY, float radius, bool clockwise, bool shortArc)
{
    SetArcGeometry(endX, endY, radius, clockwise, shortArc);
    const float speed = std::fabs(mSweep / duration);
    mAngularSpeed = clockwise ? -speed : speed;
}

CirclePath CirclePath::CirclePathAtSpeed(float endX, float endY, float radius, float speed, bool clockwise,
                                         bool shortArc)
{
    CirclePath path;
    path.SetArcGeometry(endX, endY, radius, clockwise, shortArc);
    const float angular = std::fabs(speed / path.mRadius);
    path.mAngularSpeed = clockwise ? -angular : angular;
    return path;
}

CirclePath CirclePath::CirclePathFromAngles(float radius, float centreDegrees, float sweepDegrees, float speed)
{
    CirclePath path;
    const float e = centreDegrees * kDegreesToRadians;
    path.mRadius = radius;
    path.mCentre = TesmiVector2(radius * std::cos(e), -radius * std::sin(e));
    path.mStartAngle = e - kPathPi;
    path.mSweep = sweepDegrees * kPathPi / 180.0f;
    path.mAngularSpeed = speed / radius;
    return path;
}

CirclePath::~CirclePath() = default;

// The circle of the given radius through the start (0, 0) and the end point,
// chosen so that turning with the sign of the angular speed reaches the end
// after the sweep. A radius below half the chord is raised to half the chord
// (a half circle), and an end point on the start gives an arc of no sweep, so
// no geometry is ever NaN.
void CirclePath::SetArcGeometry(float x, float y, float r, bool clockwise, bool shortArc)
{
    const float d = x * x + y * y;
    if (d == 0.0f) {
        mRadius = 0;
        mCentre = TesmiVector2();
        mStartAngle = 0;
        mSweep = 0;
        return;
    }
    mRadius = std::max(r, std::sqrt(d) * 0.5f);
    const bool flip = clockwise != (y < 0.0f || (y == 0.0f && x < 0.0f));
    const float a = 4.0f * d;
    const float b = -4.0f * d * x;
    const float c = d * d - 4.0f * mRadius * mRadius * y * y;
    const float sign = flip == shortArc ? -1.0f : 1.0f;
    const float discriminant = std::max(0.0f, b * b - 4.0f * a * c);
    mCentre.x = (sign * std::sqrt(discriminant) - b) / (2.0f * a);
    if (y != 0.0f)
        mCentre.y = (d - 2.0f * x * mCentre.x) / (2.0f * y);
    else
        mCentre.y = -sign * std::sqrt(std::max(0.0f, mRadius * mRadius - mCentre.x * mCentre.x));
    mStartAngle = std::atan2(mCentre.y, -mCentre.x);

    const TesmiVector2 u(-mCentre.x, -mCentre.y);
    const TesmiVector2 v(x - mCentre.x, y - mCentre.y);
    const float dot = u.Dot(v);
    const float lengths = u.Magnitude() * v.Magnitude();
    mSweep = std::acos(std::clamp(dot / lengths, -1.0f, 1.0f));
    if (!shortArc)
        mSweep = kPathTwoPi - mSweep;
}

TesmiVector2 CirclePath::GetOffset(float t) const
{
    float a = mAngularSpeed * t + mStartAngle;
    if (!std::isfinite(a))
        a = mStartAngle;
    return {mCentre.x + mRadius * std::cos(a), mCentre.y - mRadius * std::sin(a)};
}

float CirclePath::GetDuration() const
{
    if (mSweep == 0.0f)
        return 0.0f;
    return std::fabs(mSweep / mAngularSpeed);
}

void CirclePath::save(SaveOArchive& ar, unsigned int) const
{
    ar << boost::serialization::base_object<Path>(*this);
    ar << mRadius << mSweep << mAngularSpeed << mStartAngle << mCentre;
}

void CirclePath::load(SaveIArchive& ar, unsigned int)
{
    ar >> boost::serialization::base_object<Path>(*this);
    ar >> mRadius >> mSweep >> mAngularSpeed >> mStartAngle >> mCentre;
}

}  // namespace Tesmi
