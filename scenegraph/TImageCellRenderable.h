#pragma once
// One cell of an image strip, chosen by the time since construction from the
// image's animation description. Cells lie side by side or stacked, counted
// from the top or from the bottom.
#include <boost/serialization/export.hpp>

#include "animation/SavedFlag.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class Image;

class TImageCellRenderable : public TUpdatable {
public:
    // No image, cells side by side; for loading.
    TImageCellRenderable();
    TImageCellRenderable(Image* image, bool horizontal, bool fromBottom);
    ~TImageCellRenderable() override;

    TClipContent* Clone() const override;
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;
    void Update(float seconds) override { mTime += seconds; }
    void ResetTime() { mTime = 0; }

    float GetTime() const { return mTime; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("TUpdatable", boost::serialization::base_object<TUpdatable>(*this));
        SerializeImageRef(ar, mImage);
        ar& boost::serialization::make_nvp("mTime", mTime);
        SerializeFlag(ar, "mHorizontal", mHorizontal);
        SerializeFlag(ar, "mFromBottom", mFromBottom);
    }

private:
    Image* mImage = nullptr;
    float mTime = 0;
    bool mHorizontal = true;
    bool mFromBottom = false;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TImageCellRenderable, "Tesmi::TImageCellRenderable")
