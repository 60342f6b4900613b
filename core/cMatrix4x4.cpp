/*
 * Builds and applies 4 x 4 transforms for row vectors: the translation sits in row 3 and a point
 * is multiplied from the left. Rotations are made by the 3 x 3 matrix class and copied into the
 * upper left block.
 */
#include "core/cMatrix4x4.h"

#include <cmath>
#include <cstdio>

#include "core/MatrixOps.h"

using Tesmi::TesmiMatrix3;
using Tesmi::TesmiVector3;
namespace MatrixOps = Tesmi::MatrixOps;

void cMatrix4x4::LoadIdentity() { MatrixOps::LoadIdentity<4>(m); }

cMatrix4x4 cMatrix4x4::MakeTranslation(float x, float y, float z) {
    // Only the translation cells are written, so the default constructor has to supply an identity
    // matrix. MakeScale and FromMatrix3 depend on this too.
    cMatrix4x4 r;
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

cMatrix4x4 cMatrix4x4::MakeScale(float x, float y, float z) {
    cMatrix4x4 r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

cMatrix4x4 cMatrix4x4::MakeRotationX(float a) { return FromMatrix3(TesmiMatrix3::MakeRotationX(a)); }
cMatrix4x4 cMatrix4x4::MakeRotationY(float a) { return FromMatrix3(TesmiMatrix3::MakeRotationY(a)); }
cMatrix4x4 cMatrix4x4::MakeRotationZ(float a) { return FromMatrix3(TesmiMatrix3::MakeRotationZ(a)); }

cMatrix4x4 cMatrix4x4::MakeYawPitchRoll(float yaw, float pitch, float roll) {
    return FromMatrix3(TesmiMatrix3::MakeYawPitchRoll(yaw, pitch, roll));
}

cMatrix4x4 cMatrix4x4::FromMatrix3(const TesmiMatrix3& m3) {
    cMatrix4x4 r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) r.m[row][col] = m3.m[row][col];
    return r;
}

cMatrix4x4 cMatrix4x4::Multiply(const cMatrix4x4& o) const {
    cMatrix4x4 r;
    MatrixOps::Multiply<4>(m, o.m, r.m);
    return r;
}

// MakeTranslation(5, 0, 0) takes (1, 2, 3) to (6, 2, 3). Column 3 is not used and nothing is
// divided by w, so this suits transforms without perspective.
TesmiVector3 cMatrix4x4::TransformPoint(const TesmiVector3& p) const {
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

void cMatrix4x4::Transpose() { MatrixOps::Transpose<4>(m); }

bool cMatrix4x4::Invert() { return MatrixOps::Invert<4>(m); }

bool cMatrix4x4::ApproxEquals(const cMatrix4x4& o) const {
    return MatrixOps::ApproxEquals<4>(m, o.m, 0.01f);
}

// The translation in row 3 is lost.
TesmiMatrix3 cMatrix4x4::ToMatrix3() const {
    TesmiMatrix3 r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) r.m[row][col] = m[row][col];
    return r;
}

TesmiVector3 cMatrix4x4::GetRow(int i) const {
    // Row 3 is refused as well, so the translation can't be read this way.
    if (i < 0 || i > 2) return {};
    return {m[i][0], m[i][1], m[i][2]};
}

// Expects a rotation without scale. The pitch is the negated arcsine of m[2][1]: -0.5 gives about
// 0.524 radians. Near a pitch of +-pi/2 the atan2 arguments approach 0, and yaw and roll can no
// longer be told apart.
TesmiVector3 cMatrix4x4::GetYawPitchRoll() const {
    // Rounding can push |m21| just past 1 at a pitch of +-pi/2; keep asin defined.
    const float sinPitch = std::fmax(-1.0f, std::fmin(1.0f, m[2][1]));
    return {std::atan2(m[2][0], m[2][2]), -std::asin(sinPitch), std::atan2(m[0][1], m[1][1])};
}

std::string cMatrix4x4::Print() const {
    char buffer[1024];  // room for sixteen of the longest %f floats
    // Each printed line is a column of m, so the translation appears at the ends of the first
    // three lines.
    std::snprintf(buffer, sizeof buffer,
                  "[%f,%f,%f,%f]\r\n[%f,%f,%f,%f]\r\n[%f,%f,%f,%f]\r\n[%f,%f,%f,%f]",
                  m[0][0], m[1][0], m[2][0], m[3][0], m[0][1], m[1][1], m[2][1], m[3][1],
                  m[0][2], m[1][2], m[2][2], m[3][2], m[0][3], m[1][3], m[2][3], m[3][3]);
    return buffer;
}
