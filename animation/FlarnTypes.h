#pragma once
// The particle code's own small vector and colour types.
#include <cmath>

#include <boost/serialization/nvp.hpp>

#include "core/MathHelpers.h"

namespace FLARN {

using Tesmi::InvSqrt;

struct flarnVector {
    float x = 0;
    float y = 0;

    flarnVector() = default;
    flarnVector(float x_, float y_) : x(x_), y(y_) {}

    // Scaled by the fast inverse square root; a zero vector stays zero.
    void Normalize()
    {
        const float k = InvSqrt(x * x + y * y);
        x *= k;
        y *= k;
    }
    // atan2(y, x) in radians.
    float Angle() const { return std::atan2(y, x); }

    flarnVector operator+(const flarnVector& o) const { return {x + o.x, y + o.y}; }
    flarnVector operator-(const flarnVector& o) const { return {x - o.x, y - o.y}; }
    flarnVector operator*(float k) const { return {x * k, y * k}; }
    flarnVector& operator+=(const flarnVector& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    bool operator==(const flarnVector& o) const { return x == o.x && y == o.y; }

    template <class Archive>
    void serialize(Archive& ar, unsigned /*version*/)
    {
        ar& boost::serialization::make_nvp("x", x) & boost::serialization::make_nvp("y", y);
    }
};

// Components 0..1 in the description files.
struct flarnColor {
    float r = 0, g = 0, b = 0, a = 0;

    bool operator==(const flarnColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

    template <class Archive>
    void serialize(Archive& ar, unsigned /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("r", r) & make_nvp("g", g) & make_nvp("b", b) & make_nvp("a", a);
    }
};

}  // namespace FLARN
