#pragma once
// A 4 x 4 float matrix (the renderer's device matrices): row by row, points as
// row vectors, translation in row 3, A x B applies A first.
#include <string>

#include <boost/serialization/nvp.hpp>

#include "core/TesmiMatrix3.h"
#include "core/TesmiVector3.h"

struct cMatrix4x4 {
    float m[4][4];

    // The identity.
    cMatrix4x4() { LoadIdentity(); }

    static cMatrix4x4 Identity() { return cMatrix4x4(); }
    static cMatrix4x4 MakeTranslation(float x, float y, float z);
    static cMatrix4x4 MakeScale(float x, float y, float z);
    // The rotations of TesmiMatrix3 in the upper-left block.
    static cMatrix4x4 MakeRotationX(float a);
    static cMatrix4x4 MakeRotationY(float a);
    static cMatrix4x4 MakeRotationZ(float a);
    static cMatrix4x4 MakeYawPitchRoll(float yaw, float pitch, float roll);
    // The 3 x 3 block in the upper left, the rest identity.
    static cMatrix4x4 FromMatrix3(const Tesmi::TesmiMatrix3& m3);

    void LoadIdentity();
    void Assign(const cMatrix4x4& o) { *this = o; }

    cMatrix4x4 Multiply(const cMatrix4x4& o) const;
    // (x, y, z, 1) x M, first three results, no division.
    Tesmi::TesmiVector3 TransformPoint(const Tesmi::TesmiVector3& p) const;
    void Transpose();
    // Inverse by cofactors; false and unchanged when |det| < 0.001.
    bool Invert();
    // Every element within 0.01.
    bool ApproxEquals(const cMatrix4x4& o) const;

    Tesmi::TesmiMatrix3 ToMatrix3() const;
    // Row 0, 1 or 2 (first three elements); another index gives zero.
    Tesmi::TesmiVector3 GetRow(int i) const;
    // (yaw, pitch, roll) that MakeYawPitchRoll turns back into this matrix.
    Tesmi::TesmiVector3 GetYawPitchRoll() const;
    // Four CRLF-separated lines, each one column of the matrix.
    std::string Print() const;

    cMatrix4x4 operator*(const cMatrix4x4& o) const { return Multiply(o); }

    // Stored as its sixteen floats in memory order.
    template <class Archive>
    void serialize(Archive& ar, unsigned /*version*/) {
        for (auto& row : m)
            for (float& v : row) ar & boost::serialization::make_nvp("m", v);
    }
};
