#pragma once
// A 2-D float vector.
#include <cmath>

#include <boost/serialization/nvp.hpp>

#include "core/MathHelpers.h"

namespace Tesmi {

struct TesmiVector2 {
    float x = 0.0f;
    float y = 0.0f;

    TesmiVector2() = default;
    TesmiVector2(float x_, float y_) : x(x_), y(y_) {}

    void Assign(const TesmiVector2& o) { *this = o; }
    void AddAssign(const TesmiVector2& o) { x += o.x; y += o.y; }
    // Component-wise product.
    void MulAssign(const TesmiVector2& o) { x *= o.x; y *= o.y; }

    TesmiVector2 Add(const TesmiVector2& o) const { return {x + o.x, y + o.y}; }
    TesmiVector2 Sub(const TesmiVector2& o) const { return {x - o.x, y - o.y}; }
    TesmiVector2 Negate() const { return {-x, -y}; }
    TesmiVector2 Scale(float f) const { return {x * f, y * f}; }
    float Dot(const TesmiVector2& o) const { return x * o.x + y * o.y; }

    bool Equals(const TesmiVector2& o) const { return x == o.x && y == o.y; }
    bool NotEquals(const TesmiVector2& o) const { return !Equals(o); }
    // True when both components differ by strictly less than the tolerance.
    bool ApproxEquals(const TesmiVector2& o, float tolerance) const {
        return std::fabs(x - o.x) < tolerance && std::fabs(y - o.y) < tolerance;
    }

    float MagnitudeSquared() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(MagnitudeSquared()); }

    // The unit vector in this direction; a zero vector is returned unchanged.
    TesmiVector2 Normalize() const {
        const float m = Magnitude();
        return m == 0.0f ? *this : TesmiVector2(x / m, y / m);
    }
    // Scales to unit length in place; a zero vector stays zero.
    void NormalizeInPlace() {
        const float m = Magnitude();
        if (m != 0.0f) {
            const float inv = 1.0f / m;
            x *= inv;
            y *= inv;
        }
    }

    // Turned by a radians: (x cos a - y sin a, x sin a + y cos a).
    TesmiVector2 Rotate(float a) const {
        const float c = std::cos(a), s = std::sin(a);
        return {x * c - y * s, x * s + y * c};
    }

    // Direction angle atan2(y, x).
    float AngleTo() const { return std::atan2(y, x); }
    // Angle between the two directions (0..pi), both normalised with InvSqrt.
    // The approximate lengths can push the dot product just past 1, so it is
    // clamped to keep acos defined.
    float AngleTo(const TesmiVector2& o) const {
        const TesmiVector2 a = Scale(InvSqrt(MagnitudeSquared()));
        const TesmiVector2 b = o.Scale(InvSqrt(o.MagnitudeSquared()));
        float d = a.Dot(b);
        if (d > 1.0f) d = 1.0f;
        if (d < -1.0f) d = -1.0f;
        return std::acos(d);
    }

    TesmiVector2 operator+(const TesmiVector2& o) const { return Add(o); }
    TesmiVector2 operator-(const TesmiVector2& o) const { return Sub(o); }
    TesmiVector2 operator-() const { return Negate(); }
    TesmiVector2 operator*(float f) const { return Scale(f); }
    TesmiVector2& operator+=(const TesmiVector2& o) { AddAssign(o); return *this; }
    bool operator==(const TesmiVector2& o) const { return Equals(o); }
    bool operator!=(const TesmiVector2& o) const { return NotEquals(o); }

    template <class Archive>
    void serialize(Archive& ar, unsigned /*version*/) {
        ar & boost::serialization::make_nvp("x", x);
        ar & boost::serialization::make_nvp("y", y);
    }
};

}  // namespace Tesmi
