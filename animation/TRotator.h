#pragma once
// A continuous rotation whose speed decays toward a minimum or grows toward
// a maximum; once a limit is reached the speed stays constant.
#include <cfloat>

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

#include "animation/TTransModifer.h"

namespace Tesmi {

class TRotator : public TTransModifer {
public:
    TRotator();
    ~TRotator() override;

    const TesmiTransform2D& GetMatrix() const override { return mMatrix; }
    void Update(float dt) override;
    // Back to angle 0; speed and damping stay.
    void Reset() override { mAngle = 0; }
    TTransModifer* Clone() const override { return new TRotator(*this); }

    void SetDamping(float d) { mDamping = ClampDamping(d, -1000.0f); }

    float mDamping = 0;  // relative change of the speed per second
    float mSpeed = 0;    // degrees per second
    float mMinSpeed = 0;
    float mMaxSpeed = FLT_MAX;
    float mAngle = 0;  // degrees, not wrapped
    bool mEnabled = true;
    TesmiTransform2D mMatrix = TesmiTransform2D::Identity();

    // Version 0 records hold one more float after the angle.
    template <class Archive>
    void serialize(Archive& ar, unsigned version);
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TRotator, "TRotator")
BOOST_CLASS_VERSION(Tesmi::TRotator, 1)
