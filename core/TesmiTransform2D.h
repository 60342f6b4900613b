#pragma once
// The 2-D transform of the scene graph and widgets: a 3 x 3 matrix (row by
// row, points as row vectors, translation in row 2, A x B applies A first)
// plus the scale and rotation that built it.
#include <boost/serialization/nvp.hpp>

#include "core/TesmiMatrix3.h"
#include "core/TesmiVector2.h"
#include "core/TesmiVector3.h"

struct cMatrix4x4;

namespace Tesmi {

struct TesmiTransform2D {
    float m00 = 0, m01 = 0, m02 = 0;
    float m10 = 0, m11 = 0, m12 = 0;
    float m20 = 0, m21 = 0, m22 = 0;
    float mScaleX = 0, mScaleY = 0, mRotRad = 0;

    // All twelve values zero.
    TesmiTransform2D() = default;
    // The identity when true, zeroed when false.
    explicit TesmiTransform2D(bool identity) {
        if (identity) LoadIdentity();
    }

    static TesmiTransform2D Identity() { return TesmiTransform2D(true); }
    static TesmiTransform2D MakeTranslation(float tx, float ty);
    static TesmiTransform2D MakeScale(float sx, float sy);
    // Turns the x axis towards negative y: counter-clockwise on a y-down screen.
    static TesmiTransform2D MakeRotation(float radians);
    static TesmiTransform2D MakeRotationDegrees(float degrees);

    void Zero() { *this = TesmiTransform2D(); }
    void LoadIdentity();
    void Assign(const TesmiTransform2D& o) { *this = o; }

    // this x other; scales multiply, rotations add (normalised).
    TesmiTransform2D Multiply(const TesmiTransform2D& o) const;

    // this = this x the step, so the step acts after the current transform.
    void Translate(float tx, float ty) { *this = Multiply(MakeTranslation(tx, ty)); }
    void Translate(const TesmiVector2& v) { Translate(v.x, v.y); }
    void Rotate(float radians) { *this = Multiply(MakeRotation(radians)); }
    void RotateDegrees(float degrees) { *this = Multiply(MakeRotationDegrees(degrees)); }
    void Scale(float sx, float sy) { *this = Multiply(MakeScale(sx, sy)); }
    void Scale(const TesmiVector2& v) { Scale(v.x, v.y); }

    // Rotate to an absolute angle about the origin, keeping the translation.
    void SetRotation(float radians);
    void SetRotationDegrees(float degrees);
    // Scale to absolute factors, keeping the translation.
    void SetScale(const TesmiVector2& scale);

    // The 3 x 3 part becomes its inverse. A near-singular matrix
    // (|det| < 0.001) is divided by 0.001 instead of failing. Scale and
    // rotation fields are left as they are.
    void Invert();

    // (m00 x + m10 y + m20, m01 x + m11 y + m21).
    TesmiVector2 TransformPoint(const TesmiVector2& p) const;
    // (x, y, z) x the 3 x 3 part.
    TesmiVector3 TransformVector3(const TesmiVector3& v) const;

    TesmiVector2 GetTranslation() const { return {m20, m21}; }
    void SetTranslation(float x, float y) { m20 = x; m21 = y; }
    void SetTranslation(const TesmiVector2& v) { SetTranslation(v.x, v.y); }
    TesmiVector2 GetScale() const { return {mScaleX, mScaleY}; }
    float GetRotation() const { return mRotRad; }
    bool HasNoScaleOrRotation() const { return mScaleX == 1 && mScaleY == 1 && mRotRad == 0; }

    // Translation, scale and rotation fields equal; the 2 x 2 part is not compared.
    bool Equals(const TesmiTransform2D& o) const;

    TesmiMatrix3 ToMatrix3() const;
    // Rows (m00, m01, 0, 0), (m10, m11, 0, 0), (0, 0, 1, 0), (m20, m21, 0, 1).
    cMatrix4x4 ToMatrix4x4() const;
    // Row 0, 1 or 2; another index gives zero.
    TesmiVector3 GetRow(int i) const;

    // mRotRad brought into [0, 2 pi).
    void NormalizeRotation();

    template <class Archive>
    void serialize(Archive& ar, unsigned /*version*/) {
        using boost::serialization::make_nvp;
        ar & make_nvp("m00", m00) & make_nvp("m01", m01) & make_nvp("m02", m02);
        ar & make_nvp("m10", m10) & make_nvp("m11", m11) & make_nvp("m12", m12);
        ar & make_nvp("m20", m20) & make_nvp("m21", m21) & make_nvp("m22", m22);
        ar & make_nvp("mScaleX", mScaleX) & make_nvp("mScaleY", mScaleY) & make_nvp("mRotRad", mRotRad);
    }

private:
    void SetMatrix(const TesmiMatrix3& m);
};

}  // namespace Tesmi
