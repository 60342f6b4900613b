#pragma once
// A pulsing scale: a sine in x and one in y around scale 1, with decaying
// amplitudes.
#include <boost/serialization/export.hpp>

#include "animation/TTransModifer.h"

namespace Tesmi {

class TScaler : public TTransModifer {
public:
    TScaler();
    ~TScaler() override;

    const TesmiTransform2D& GetMatrix() const override { return mMatrix; }
    void Update(float dt) override;
    // Stops the pulsing: time and both amplitudes 0.
    void Reset() override;
    TTransModifer* Clone() const override { return new TScaler(*this); }

    void SetXDamping(float d) { mDampingX = ClampDamping(d, 0.0f); }
    void SetYDamping(float d) { mDampingY = ClampDamping(d, 0.0f); }

    float mDampingX = 0;
    float mSpeedX = 0;
    float mAmplitudeX = 0;
    float mDampingY = 0;
    float mSpeedY = 0;
    float mAmplitudeY = 0;
    float mTime = 0;
    bool mEnabled = true;
    TesmiTransform2D mMatrix = TesmiTransform2D::Identity();

    // The time is not saved: a loaded scaler starts its sines again.
    template <class Archive>
    void serialize(Archive& ar, unsigned version);
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TScaler, "TScaler")
