#pragma once
// A 3 x 3 float matrix for 2-D transforms: row by row, points as row vectors,
// translation in row 2, A x B applies A first.
#include <string>

#include "core/TesmiVector2.h"
#include "core/TesmiVector3.h"

namespace Tesmi {

struct TesmiMatrix3 {
    float m[3][3];

    // The identity.
    TesmiMatrix3() { LoadIdentity(); }

    static TesmiMatrix3 Identity() { return TesmiMatrix3(); }
    static TesmiMatrix3 MakeTranslation(float tx, float ty);
    static TesmiMatrix3 MakeScale(float sx, float sy) { return MakeScale(sx, sy, 1.0f); }
    static TesmiMatrix3 MakeScale(float sx, float sy, float sz);
    // Rows (1, 0, 0), (0, cos a, sin a), (0, -sin a, cos a).
    static TesmiMatrix3 MakeRotationX(float a);
    // Rows (cos a, 0, -sin a), (0, 1, 0), (sin a, 0, cos a).
    static TesmiMatrix3 MakeRotationY(float a);
    // Rows (cos a, sin a, 0), (-sin a, cos a, 0), (0, 0, 1): on a y-down
    // screen it turns the x axis towards positive y (clockwise).
    static TesmiMatrix3 MakeRotationZ(float a);
    // Rotation about z (roll) x about x (pitch) x about y (yaw).
    static TesmiMatrix3 MakeYawPitchRoll(float yaw, float pitch, float roll);
    static TesmiMatrix3 MakePitchRoll(float pitch, float roll);

    void LoadIdentity();
    void Assign(const TesmiMatrix3& o) { *this = o; }
    // This becomes the rotation about z.
    void SetRotation(float a) { *this = MakeRotationZ(a); }

    // this = this x the built matrix, so the step acts after the current one.
    void Translate(float tx, float ty) { MultiplyAssign(MakeTranslation(tx, ty)); }
    void Scale(float sx, float sy) { MultiplyAssign(MakeScale(sx, sy)); }
    void RotateZ(float a) { MultiplyAssign(MakeRotationZ(a)); }

    TesmiMatrix3 Multiply(const TesmiMatrix3& o) const;
    void MultiplyAssign(const TesmiMatrix3& o) { *this = Multiply(o); }

    // 2-D point with translation: (m00 x + m10 y + m20, m01 x + m11 y + m21).
    TesmiVector2 TransformPoint(const TesmiVector2& p) const;
    // (x, y, z) x M.
    TesmiVector3 TransformVector(const TesmiVector3& v) const;

    // Inverse by cofactors; false and unchanged when |det| < 0.001.
    bool Invert();
    void Transpose();
    // Every element within 0.01.
    bool ApproxEquals(const TesmiMatrix3& o) const;
    // Three lines, each one column: "[m00,m10,m20]\n[m01,m11,m21]\n[m02,m12,m22]".
    std::string Print() const;

    TesmiMatrix3 operator*(const TesmiMatrix3& o) const { return Multiply(o); }
};

}  // namespace Tesmi
