#pragma once
// A decaying sway: offsets in x and y and a rotation, each a sine whose
// amplitude decays with its own damping. Once all three amplitudes are 0 the
// stop callback runs once.
#include <boost/function.hpp>
#include <boost/serialization/export.hpp>

#include "animation/TTransModifer.h"

namespace Tesmi {

class TWaver : public TTransModifer {
public:
    TWaver();
    ~TWaver() override;

    const TesmiTransform2D& GetMatrix() const override { return mMatrix; }
    void Update(float dt) override;
    // Restarts the sines; amplitudes and callback stay.
    void Reset() override { mTime = 0; }
    TTransModifer* Clone() const override { return new TWaver(*this); }

    void SetXDamping(float d) { mDampingX = ClampDamping(d, 0.0f); }
    void SetYDamping(float d) { mDampingY = ClampDamping(d, 0.0f); }
    void SetRotDamping(float d) { mRotDamping = ClampDamping(d, 0.0f); }
    void SetOnStopped(boost::function<void()> cb) { mOnStopped = std::move(cb); }

    float mAmplitudeX = 0;
    float mSpeedX = 0;
    float mAmplitudeY = 0;
    float mSpeedY = 0;
    float mRotAmplitude = 0;  // degrees
    float mRotSpeed = 0;
    float mDampingY = 0;
    float mDampingX = 0;
    float mRotDamping = 0;
    float mTime = 0;
    bool mEnabled = true;
    TesmiTransform2D mMatrix = TesmiTransform2D::Identity();
    boost::function<void()> mOnStopped;

    // The stop callback is not saved.
    template <class Archive>
    void serialize(Archive& ar, unsigned version);
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TWaver, "TWaver")
