#pragma once
// An image drawn untinted through its node's matrix, or only through the
// matrix's translation (upright and at natural size); and its colorized kind,
// which saved games may hold and which draws the same picture.
#include <boost/serialization/export.hpp>

#include "animation/SavedFlag.h"
#include "core/Color.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class Image;

class TImageRenderable : public TRenderable {
public:
    // No image, following the translation only; for loading.
    TImageRenderable();
    TImageRenderable(Image* image, bool fullTransform);
    ~TImageRenderable() override;

    TClipContent* Clone() const override;
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;
    virtual void SetVisible(bool visible) { mVisible = visible; }

    Image* GetImage() const { return mImage; }
    bool IsFullTransform() const { return mFullTransform; }
    bool IsVisible() const { return mVisible; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("TRenderable", boost::serialization::base_object<TRenderable>(*this));
        SerializeImageRef(ar, mImage);
        SerializeFlag(ar, "mFullTransform", mFullTransform);
        SerializeFlag(ar, "mVisible", mVisible);
    }

private:
    Image* mImage = nullptr;
    bool mFullTransform = false;
    bool mVisible = true;
};

class TColorizedImageRenderable : public TImageRenderable {
public:
    TColorizedImageRenderable();
    ~TColorizedImageRenderable() override;

    // Draws with its colour and tinting set, which the plain draw replaces
    // with opaque white.
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("TImageRenderable", boost::serialization::base_object<TImageRenderable>(*this));
    }

private:
    Color mColor{0, 0, 0, 255};
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TImageRenderable, "Tesmi::TImageRenderable")
BOOST_CLASS_EXPORT_KEY2(Tesmi::TColorizedImageRenderable, "Tesmi::TColorizedImageRenderable")
