/*
 * Keeps a 2-D matrix together with the scale and angle that describe it. Multiply is the centre:
 * the header's Translate, Rotate and Scale build a step and multiply by it, and SetRotation and
 * SetScale work through those steps. The matrix part is computed by TesmiMatrix3, while the scale
 * and angle fields are carried along separately and never read back from the matrix.
 */
#include "core/TesmiTransform2D.h"

#include <cmath>

#include "core/MathHelpers.h"
#include "core/MatrixOps.h"
#include "core/cMatrix4x4.h"

namespace Tesmi {

namespace {
constexpr float kTwoPi = 6.2831855f;
}

void TesmiTransform2D::LoadIdentity() {
    *this = TesmiTransform2D();
    m00 = m11 = m22 = 1.0f;
    mScaleX = mScaleY = 1.0f;
}

TesmiTransform2D TesmiTransform2D::MakeTranslation(float tx, float ty) {
    TesmiTransform2D t(true);
    t.m20 = tx;
    t.m21 = ty;
    return t;
}

TesmiTransform2D TesmiTransform2D::MakeScale(float sx, float sy) {
    TesmiTransform2D t(true);
    t.m00 = t.mScaleX = sx;
    t.m11 = t.mScaleY = sy;
    return t;
}

TesmiTransform2D TesmiTransform2D::MakeRotation(float radians) {
    TesmiTransform2D t(true);
    const float c = std::cos(radians), s = std::sin(radians);
    // The sines have the opposite signs to TesmiMatrix3::MakeRotationZ, so the same angle turns
    // the other way.
    t.m00 = c;
    t.m01 = -s;
    t.m10 = s;
    t.m11 = c;
    t.mRotRad = radians;
    t.NormalizeRotation();
    return t;
}

TesmiTransform2D TesmiTransform2D::MakeRotationDegrees(float degrees) {
    return MakeRotation(degrees * kDegreesToRadians);
}

TesmiTransform2D TesmiTransform2D::Multiply(const TesmiTransform2D& o) const {
    TesmiTransform2D r;
    r.SetMatrix(ToMatrix3().Multiply(o.ToMatrix3()));
    // Two scales of 2 and 3 record 6; angles of 4 and 3 radians add to 7, which normalises to
    // about 0.717.
    r.mScaleX = mScaleX * o.mScaleX;
    r.mScaleY = mScaleY * o.mScaleY;
    r.mRotRad = mRotRad + o.mRotRad;
    r.NormalizeRotation();
    return r;
}

void TesmiTransform2D::SetRotation(float radians) {
    // Rotate acts after the current transform and would swing the translation about the origin, so
    // it is taken out and put back. Only the difference is applied: from 0.5 to 2.0 radians turns
    // by 1.5.
    const TesmiVector2 t = GetTranslation();
    SetTranslation(0.0f, 0.0f);
    Rotate(radians - mRotRad);
    SetTranslation(t);
}

void TesmiTransform2D::SetRotationDegrees(float degrees) { SetRotation(degrees * kDegreesToRadians); }

void TesmiTransform2D::SetScale(const TesmiVector2& scale) {
    const TesmiVector2 t = GetTranslation();
    // Going from scale 2 to 3 multiplies by 1.5. Both current factors must be non-zero.
    Scale(scale.x / mScaleX, scale.y / mScaleY);
    SetTranslation(t);
}

void TesmiTransform2D::Invert() {
    const TesmiMatrix3 a = ToMatrix3();
    float det = MatrixOps::Determinant<3>(a.m);
    // A scale of 0.02 on both axes has determinant 0.0004, so 0.001 is used and the diagonal
    // becomes 20, not 50.
    if (std::fabs(det) < 0.001f) det = 0.001f;
    TesmiMatrix3 inv;
    MatrixOps::ScaledAdjugate<3>(a.m, det, inv.m);
    SetMatrix(inv);
}

TesmiVector2 TesmiTransform2D::TransformPoint(const TesmiVector2& p) const {
    return {m00 * p.x + m10 * p.y + m20, m01 * p.x + m11 * p.y + m21};
}

TesmiVector3 TesmiTransform2D::TransformVector3(const TesmiVector3& v) const {
    return ToMatrix3().TransformVector(v);
}

bool TesmiTransform2D::Equals(const TesmiTransform2D& o) const {
    return m20 == o.m20 && m21 == o.m21 && mRotRad == o.mRotRad && mScaleX == o.mScaleX &&
           mScaleY == o.mScaleY;
}

TesmiMatrix3 TesmiTransform2D::ToMatrix3() const {
    TesmiMatrix3 r;
    r.m[0][0] = m00; r.m[0][1] = m01; r.m[0][2] = m02;
    r.m[1][0] = m10; r.m[1][1] = m11; r.m[1][2] = m12;
    r.m[2][0] = m20; r.m[2][1] = m21; r.m[2][2] = m22;
    return r;
}

void TesmiTransform2D::SetMatrix(const TesmiMatrix3& r) {
    m00 = r.m[0][0]; m01 = r.m[0][1]; m02 = r.m[0][2];
    m10 = r.m[1][0]; m11 = r.m[1][1]; m12 = r.m[1][2];
    m20 = r.m[2][0]; m21 = r.m[2][1]; m22 = r.m[2][2];
}

cMatrix4x4 TesmiTransform2D::ToMatrix4x4() const {
    // Only six elements are written; the others keep what the cMatrix4x4 constructor gives. The
    // translation moves to row 3 because row 2 belongs to z here.
    cMatrix4x4 r;
    r.m[0][0] = m00;
    r.m[0][1] = m01;
    r.m[1][0] = m10;
    r.m[1][1] = m11;
    r.m[3][0] = m20;
    r.m[3][1] = m21;
    return r;
}

TesmiVector3 TesmiTransform2D::GetRow(int i) const {
    switch (i) {
        case 0: return {m00, m01, m02};
        case 1: return {m10, m11, m12};
        case 2: return {m20, m21, m22};
        default: return {};
    }
}

void TesmiTransform2D::NormalizeRotation() {
    // Already in range (as most products are, unrotated): fmod would answer the same.
    if (mRotRad >= 0.0f && mRotRad < kTwoPi) return;
    mRotRad = std::fmod(mRotRad, kTwoPi);
    // fmod keeps the sign of its first operand: -7 gives about -0.717, and adding a full turn
    // makes 5.566.
    if (mRotRad < 0.0f) mRotRad += kTwoPi;
}

}  // namespace Tesmi
