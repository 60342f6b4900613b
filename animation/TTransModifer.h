#pragma once
// A transform modifier: animates one clip's transform without changing the
// clip's stored local transform. The clip combines GetMatrix with its local
// transform while drawing.
#include <boost/serialization/assume_abstract.hpp>

#include "core/TesmiTransform2D.h"

namespace Tesmi {

class TTransModifer {
public:
    virtual ~TTransModifer();
    virtual const TesmiTransform2D& GetMatrix() const = 0;
    // Advances by dt seconds and rebuilds the matrix.
    virtual void Update(float dt) = 0;
    virtual void Reset() = 0;
    // A heap copy of the same kind, owned by the caller.
    virtual TTransModifer* Clone() const = 0;

    template <class Archive>
    void serialize(Archive&, unsigned)
    {
    }
};

// Damping values are limited to this range from above; each kind has its own lower bound.
inline float ClampDamping(float value, float low) { return value < low ? low : (value > 1.0f ? 1.0f : value); }

// An amplitude damped relative to 10 ms, cut to 0 once its size is below 0.5.
inline float DampAmplitude(float amplitude, float damping, float k)
{
    amplitude = amplitude * (1.0f - damping * k);
    return amplitude < 0.5f && amplitude > -0.5f ? 0.0f : amplitude;
}

}  // namespace Tesmi

BOOST_SERIALIZATION_ASSUME_ABSTRACT(Tesmi::TTransModifer)
