/*
 * Supplies component-wise arithmetic, products, comparison and length for three floats, all
 * inline. The operators only forward to the named methods, so a change to Add or Equals also
 * changes + or ==. Methods return new vectors, except the Assign family, += and NormalizeInPlace,
 * which modify the object.
 */
#pragma once
// A 3-D float vector.
#include <cmath>

#include <boost/serialization/nvp.hpp>

namespace Tesmi {

struct TesmiVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    TesmiVector3() = default;
    TesmiVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void Assign(const TesmiVector3& o) { *this = o; }
    void AddAssign(const TesmiVector3& o) { x += o.x; y += o.y; z += o.z; }

    TesmiVector3 Add(const TesmiVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    TesmiVector3 Sub(const TesmiVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    TesmiVector3 Negate() const { return {-x, -y, -z}; }
    TesmiVector3 Scale(float f) const { return {x * f, y * f, z * f}; }
    float Dot(const TesmiVector3& o) const { return x * o.x + y * o.y + z * o.z; }
    // Right-handed order: (1, 0, 0) x (0, 1, 0) gives (0, 0, 1). Swapping the operands flips the
    // sign.
    TesmiVector3 Cross(const TesmiVector3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }

    // Exact comparison without tolerance: 0 equals -0, and a vector holding a NaN is not equal
    // even to itself.
    bool Equals(const TesmiVector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool NotEquals(const TesmiVector3& o) const { return !Equals(o); }
    // True when every component differs by strictly less than the tolerance.
    bool ApproxEquals(const TesmiVector3& o, float tolerance) const {
        // Because the test is strict, a tolerance of 0 rejects even identical vectors.
        return std::fabs(x - o.x) < tolerance && std::fabs(y - o.y) < tolerance &&
               std::fabs(z - o.z) < tolerance;
    }

    // Enough for comparing lengths, and it saves the square root.
    float MagnitudeSquared() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(MagnitudeSquared()); }
    // Scales to unit length in place; a zero vector stays zero.
    void NormalizeInPlace() {
        const float m = Magnitude();
        // Guards the division below against a zero length.
        if (m != 0.0f) {
            const float inv = 1.0f / m;
            x *= inv;
            y *= inv;
            z *= inv;
        }
    }

    // Index (0, 1 or 2) of the component with the largest magnitude; the
    // first one wins a tie.
    int DominantAxis() const {
        const float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
        // (-5, 5, 2) gives 0 and (1, 3, 3) gives 1; the zero vector gives 0.
        if (ax >= ay && ax >= az) return 0;
        return ay >= az ? 1 : 2;
    }

    TesmiVector3 operator+(const TesmiVector3& o) const { return Add(o); }
    TesmiVector3 operator-(const TesmiVector3& o) const { return Sub(o); }
    TesmiVector3 operator-() const { return Negate(); }
    TesmiVector3 operator*(float f) const { return Scale(f); }
    TesmiVector3& operator+=(const TesmiVector3& o) { AddAssign(o); return *this; }
    bool operator==(const TesmiVector3& o) const { return Equals(o); }
    bool operator!=(const TesmiVector3& o) const { return NotEquals(o); }

    template <class Archive>
    void serialize(Archive& ar, unsigned /*version*/) {
        // XML archives use these names as tags and other archives depend on the order, so changing
        // either breaks reading of saved data.
        ar & boost::serialization::make_nvp("x", x);
        ar & boost::serialization::make_nvp("y", y);
        ar & boost::serialization::make_nvp("z", z);
    }
};

}  // namespace Tesmi
