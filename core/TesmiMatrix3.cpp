/*
 * Builds, combines and applies 3 x 3 matrices. The Make functions fill in elements directly, while
 * products, inverse, transpose and comparison go to the size-generic MatrixOps templates. In-place
 * steps such as Translate in the header build a matrix here and pass it through Multiply.
 */
#include "core/TesmiMatrix3.h"

#include <cmath>
#include <cstdio>

#include "core/MatrixOps.h"

namespace Tesmi {

namespace {

TesmiMatrix3 FromRows(float a00, float a01, float a02, float a10, float a11, float a12,
                      float a20, float a21, float a22) {
    TesmiMatrix3 r;
    r.m[0][0] = a00; r.m[0][1] = a01; r.m[0][2] = a02;
    r.m[1][0] = a10; r.m[1][1] = a11; r.m[1][2] = a12;
    r.m[2][0] = a20; r.m[2][1] = a21; r.m[2][2] = a22;
    return r;
}

}  // namespace

void TesmiMatrix3::LoadIdentity() { MatrixOps::LoadIdentity<3>(m); }

TesmiMatrix3 TesmiMatrix3::MakeTranslation(float tx, float ty) {
    // The constructor has already loaded the identity, so only the translation row needs writing.
    TesmiMatrix3 r;
    r.m[2][0] = tx;
    r.m[2][1] = ty;
    return r;
}

TesmiMatrix3 TesmiMatrix3::MakeScale(float sx, float sy, float sz) {
    return FromRows(sx, 0, 0, 0, sy, 0, 0, 0, sz);
}

TesmiMatrix3 TesmiMatrix3::MakeRotationX(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return FromRows(1, 0, 0, 0, c, s, 0, -s, c);
}

TesmiMatrix3 TesmiMatrix3::MakeRotationY(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return FromRows(c, 0, -s, 0, 1, 0, s, 0, c);
}

TesmiMatrix3 TesmiMatrix3::MakeRotationZ(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return FromRows(c, s, 0, -s, c, 0, 0, 0, 1);
}

TesmiMatrix3 TesmiMatrix3::MakeYawPitchRoll(float yaw, float pitch, float roll) {
    // Roll acts first, then pitch, then yaw; changing the order gives a different rotation.
    return MakeRotationZ(roll).Multiply(MakeRotationX(pitch)).Multiply(MakeRotationY(yaw));
}

TesmiMatrix3 TesmiMatrix3::MakePitchRoll(float pitch, float roll) {
    return MakeRotationZ(roll).Multiply(MakeRotationX(pitch));
}

TesmiMatrix3 TesmiMatrix3::Multiply(const TesmiMatrix3& o) const {
    // The product goes into a separate matrix, so MultiplyAssign can overwrite its own operand
    // afterwards.
    TesmiMatrix3 r;
    MatrixOps::Multiply<3>(m, o.m, r.m);
    return r;
}

TesmiVector2 TesmiMatrix3::TransformPoint(const TesmiVector2& p) const {
    // Treats the point as (x, y, 1) and ignores column 2. With scale 2 and translation (10, 0),
    // (3, 4) becomes (16, 8).
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0], m[0][1] * p.x + m[1][1] * p.y + m[2][1]};
}

TesmiVector3 TesmiMatrix3::TransformVector(const TesmiVector3& v) const {
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
            v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

bool TesmiMatrix3::Invert() { return MatrixOps::Invert<3>(m); }

void TesmiMatrix3::Transpose() { MatrixOps::Transpose<3>(m); }

bool TesmiMatrix3::ApproxEquals(const TesmiMatrix3& o) const {
    return MatrixOps::ApproxEquals<3>(m, o.m, 0.01f);
}

std::string TesmiMatrix3::Print() const {
    // A float prints in at most 47 characters, so nine take 423; punctuation and the terminator
    // bring that to 438.
    char buffer[512];  // room for nine of the longest %f floats
    std::snprintf(buffer, sizeof buffer, "[%f,%f,%f]\n[%f,%f,%f]\n[%f,%f,%f]",
                  m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]);
    return buffer;
}

}  // namespace Tesmi
