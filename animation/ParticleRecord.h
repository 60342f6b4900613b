#pragma once
// One live particle of a particle system.
#include "animation/FlarnTypes.h"
#include "core/TesmiTransform2D.h"

namespace FLARN {

using Tesmi::TesmiTransform2D;

struct ParticleRecord {
    // The system's transform at birth, or since it was last moved with its particles.
    TesmiTransform2D mTransform = TesmiTransform2D::Identity();
    flarnVector mLocation;
    flarnVector mVelocity;  // displacement per step
    float mGravity = 0, mRadialAccel = 0, mTangentialAccel = 0;
    float mSpin = 0, mSpinRate = 0;
    float mSize = 0, mSizeRate = 0;
    flarnColor mColor;
    flarnColor mSegmentColor[3];
    flarnColor mSegmentColorRate[3];
    float mAge = 0, mLifetime = 0;
};

}  // namespace FLARN
