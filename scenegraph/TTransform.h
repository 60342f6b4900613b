#pragma once
// A scene-graph node with a local transform built from scale, rotation and
// translation, and the world matrix of the node above it. Every change hands
// the new world matrix on at once (OnTransformChanged).
#include <boost/serialization/export.hpp>

#include "core/TesmiTransform2D.h"
#include "core/TesmiVector2.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class TTransform : public TRenderable {
public:
    TTransform();
    ~TTransform() override;

    TClipContent* Clone() const override;
    // Called at the end of every transform setter.
    virtual void OnTransformChanged();

    TesmiVector2 GetTranslation() const { return mTranslation; }
    TesmiVector2 GetScale() const { return mScale; }
    float GetRotation() const { return m_rotation; }
    float GetRotationDegrees() const;
    float GetRotationAbsolute() const;
    // Local x parent, multiplied out on every call.
    TesmiTransform2D GetWorldMatrix() const;
    TesmiTransform2D GetLocalMatrix() const { return mLocalMatrix; }
    TesmiTransform2D GetParentMatrix() const { return mParentMatrix; }
    TesmiVector2 GetTranslationAbsolute() const;

    void SetTranslation(float x, float y);
    void SetTranslationV(const TesmiVector2& v) { SetTranslation(v.x, v.y); }
    void Translate(float dx, float dy);
    void TranslateV(const TesmiVector2& v) { Translate(v.x, v.y); }
    // Subtracts only the parent's translation: under a rotating or scaling
    // parent the node does not land exactly on (x, y).
    void mTTransformSetTranslationAbsolute(float x, float y);

    // Stored as given, without wrapping.
    void SetRotation(float radians);
    void SetRotationDegrees(float degrees);
    // Adds and wraps into [0, 2 pi).
    void Rotate(float radians);
    void RotateDegrees(float degrees);

    void SetScale(float sx, float sy);
    void SetScaleV(const TesmiVector2& v) { SetScale(v.x, v.y); }
    void SetScaleUniform(float s) { SetScale(s, s); }
    void ScaleByV(const TesmiVector2& v);
    void ScaleByUniform(float s) { ScaleByV(TesmiVector2(s, s)); }
    void AddScale(const TesmiVector2& v);
    void AddScaleUniform(float s) { AddScale(TesmiVector2(s, s)); }

    void SetParentMatrix(const TesmiTransform2D& parent);
    // Lasts until the next component setter rebuilds the local matrix.
    void SetLocalMatrix(const TesmiTransform2D& local);
    // Rotation, then scale, then translation; identity factors are skipped.
    void RebuildLocalMatrix();
    void ResetLocalMatrix();

    // Loading restores the stored fields without recomputing or notifying.
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("TRenderable", boost::serialization::base_object<TRenderable>(*this));
        ar& make_nvp("mScale", mScale) & make_nvp("m_rotation", m_rotation);
        ar& make_nvp("mTranslation", mTranslation);
        ar& make_nvp("mParentMatrix", mParentMatrix) & make_nvp("mLocalMatrix", mLocalMatrix);
    }

protected:
    // Puts a local matrix back without notifying anyone.
    void RestoreLocalMatrix(const TesmiTransform2D& local) { mLocalMatrix = local; }

private:
    void ComponentsChanged();

    TesmiTransform2D mParentMatrix;
    TesmiTransform2D mLocalMatrix;
    TesmiVector2 mScale;
    float m_rotation = 0;
    TesmiVector2 mTranslation;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TTransform, "Tesmi::TTransform")
