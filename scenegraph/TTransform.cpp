/*
 * Keeps scale, rotation and translation as the source of a local matrix, and combines that with
 * the parent's matrix on demand. Each component setter ends in ComponentsChanged, which rebuilds
 * the local matrix and then calls OnTransformChanged, the hook derived nodes use to pass the
 * result on. Setting or resetting the local matrix directly leaves the components as they were.
 */
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TTransform.h"

#include <cmath>

#include "scenegraph/FunctionInfo.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TTransform)

namespace Tesmi {

namespace {

// Single-precision constants of the angle conversions.
constexpr float kPi = 3.1415927f;
constexpr float kOneOver180 = 0.0055555557f;
constexpr float kTwoPi = 6.2831854820251465f;

float DegreesToRadians(float degrees)
{
    return degrees * kPi * kOneOver180;
}

}  // namespace

TESMI_REGISTER_CALLBACK(TTransform, mTTransformSetTranslationAbsolute);

TTransform::TTransform()
    : mParentMatrix(TesmiTransform2D::Identity()),
      mLocalMatrix(TesmiTransform2D::Identity()),
      mScale(1, 1),
      mTranslation(0, 0)
{
}

TTransform::~TTransform() = default;

// Gives null here; a derived class that can be copied overrides it, as TTransformTree does.
TClipContent* TTransform::Clone() const
{
    return nullptr;
}

void TTransform::OnTransformChanged() {}

float TTransform::GetRotationDegrees() const
{
    return m_rotation * 180.0f / kPi;
}

// The sum is not wrapped: a parent at 4 and a node at 3 radians give 7.
float TTransform::GetRotationAbsolute() const
{
    return mParentMatrix.mRotRad + m_rotation;
}

TesmiTransform2D TTransform::GetWorldMatrix() const
{
    return mLocalMatrix.Multiply(mParentMatrix);
}

TesmiVector2 TTransform::GetTranslationAbsolute() const
{
    return GetWorldMatrix().GetTranslation();
}

void TTransform::SetTranslation(float x, float y)
{
    mTranslation = TesmiVector2(x, y);
    ComponentsChanged();
}

void TTransform::Translate(float dx, float dy)
{
    SetTranslation(mTranslation.x + dx, mTranslation.y + dy);
}

void TTransform::mTTransformSetTranslationAbsolute(float x, float y)
{
    // Under a parent at (100, 50), asking for (130, 60) stores (30, 10).
    SetTranslation(x - mParentMatrix.m20, y - mParentMatrix.m21);
}

void TTransform::SetRotation(float radians)
{
    m_rotation = radians;
    ComponentsChanged();
}

void TTransform::SetRotationDegrees(float degrees)
{
    SetRotation(DegreesToRadians(degrees));
}

void TTransform::Rotate(float radians)
{
    float r = m_rotation + radians;
    r = std::fmod(r, kTwoPi);
    // fmod keeps the sign of its first argument, so a negative angle needs one more turn: 0.5
    // turned by -1 gives -0.5, stored as about 5.78.
    if (r < 0)
        r += kTwoPi;
    SetRotation(r);
}

void TTransform::RotateDegrees(float degrees)
{
    Rotate(DegreesToRadians(degrees));
}

void TTransform::SetScale(float sx, float sy)
{
    mScale = TesmiVector2(sx, sy);
    ComponentsChanged();
}

void TTransform::ScaleByV(const TesmiVector2& v)
{
    SetScale(mScale.x * v.x, mScale.y * v.y);
}

// Adds where ScaleByV multiplies: a scale of 2 with 0.5 becomes 2.5 here and 1 there.
void TTransform::AddScale(const TesmiVector2& v)
{
    SetScale(mScale.x + v.x, mScale.y + v.y);
}

void TTransform::SetParentMatrix(const TesmiTransform2D& parent)
{
    mParentMatrix = parent;
    OnTransformChanged();
}

void TTransform::SetLocalMatrix(const TesmiTransform2D& local)
{
    mLocalMatrix = local;
    OnTransformChanged();
}

void TTransform::RebuildLocalMatrix()
{
    // Only a finite translation (most clips are neither turned nor scaled):
    // the identity times the translation, entry by entry as the product
    // works it out, where adding to a zero sum turns -0 into +0.
    if (m_rotation == 0 && mScale.x == 1 && mScale.y == 1 && std::isfinite(mTranslation.x) &&
        std::isfinite(mTranslation.y)) {
        mLocalMatrix = TesmiTransform2D::Identity();
        mLocalMatrix.m20 = 0.0f + mTranslation.x;
        mLocalMatrix.m21 = 0.0f + mTranslation.y;
        return;
    }
    // The translation is multiplied in last, so the node's own rotation and scale do not affect
    // it. A translation that is not finite also comes this way, leaving its outcome to the full
    // product.
    mLocalMatrix = TesmiTransform2D::Identity();
    if (m_rotation != 0)
        mLocalMatrix = mLocalMatrix.Multiply(TesmiTransform2D::MakeRotation(m_rotation));
    if (mScale.x != 1 || mScale.y != 1)
        mLocalMatrix = mLocalMatrix.Multiply(TesmiTransform2D::MakeScale(mScale.x, mScale.y));
    if (mTranslation.x != 0 || mTranslation.y != 0)
        mLocalMatrix = mLocalMatrix.Multiply(TesmiTransform2D::MakeTranslation(mTranslation.x, mTranslation.y));
}

void TTransform::ResetLocalMatrix()
{
    mLocalMatrix = TesmiTransform2D::Identity();
}

void TTransform::ComponentsChanged()
{
    // The rebuild has to come first, because the hook reads the world matrix; in the other order
    // children would receive the previous placement.
    RebuildLocalMatrix();
    OnTransformChanged();
}

}  // namespace Tesmi
