#pragma once
// A circular arc at constant angular speed. Angles are radians measured
// counter-clockwise with y up: the point at angle a is
// (centre.x + r cos a, centre.y - r sin a).
#include <boost/serialization/export.hpp>

#include "animation/Path.h"

namespace Tesmi {

class CirclePath : public Path {
public:
    CirclePath() = default;
    // The arc from the start to (endX, endY), relative to the start, covered
    // in `duration` seconds; clockwise on the screen when asked, the shorter
    // or the longer of the two arcs of that sense.
    CirclePath(float duration, float endX, float endY, float radius, bool clockwise, bool shortArc);
    // The same arc at `speed` pixels per second along it.
    static CirclePath CirclePathAtSpeed(float endX, float endY, float radius, float speed, bool clockwise,
                                        bool shortArc);
    // An arc around a centre at `centreDegrees` from the start point, sweeping
    // `sweepDegrees`; a positive speed turns counter-clockwise.
    static CirclePath CirclePathFromAngles(float radius, float centreDegrees, float sweepDegrees, float speed);
    ~CirclePath() override;

    // Unclamped. A zero-duration arc (infinite speed) gives its start point
    // at t = 0 rather than a NaN.
    TesmiVector2 GetOffset(float t) const override;
    // |sweep / angular speed|; 0 for an arc without sweep.
    float GetDuration() const override;
    Path* ClonePath() const override { return new CirclePath(*this); }

    float GetRadius() const { return mRadius; }
    float GetSweep() const { return mSweep; }
    float GetAngularSpeed() const { return mAngularSpeed; }
    float GetStartAngle() const { return mStartAngle; }
    const TesmiVector2& GetCentre() const { return mCentre; }

    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    // Radius, centre, start angle and sweep of the arc to the end point.
    void SetArcGeometry(float endX, float endY, float radius, bool clockwise, bool shortArc);

    float mRadius = 0;
    float mSweep = 0;
    float mAngularSpeed = 0;
    float mStartAngle = 0;
    TesmiVector2 mCentre;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::CirclePath, "CirclePath")
