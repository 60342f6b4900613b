#pragma once
// A filled rectangle with a border: the middle half of a border image
// stretched along each edge and a corner image on each corner, each turned a
// further quarter turn. The border and corners take only the clip colour.
#include <string>

#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TRectRenderable.h"

namespace Tesmi {

class Image;

class TFrameRenderable : public TRectRenderable {
public:
    // 1 x 1 without images, for loading.
    TFrameRenderable();
    // Each image id that names no image leaves that image out.
    TFrameRenderable(float width, float height, const std::string& borderImageId, const std::string& cornerImageId);
    ~TFrameRenderable() override;

    // A copy sharing the fader and the images.
    TClipContent* Clone() const override;
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;

    Image* GetBorderImage() const { return mBorderImage; }
    Image* GetCornerImage() const { return mCornerImage; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("TRectRenderable", boost::serialization::base_object<TRectRenderable>(*this));
        SerializeImageRef(ar, mBorderImage);
        SerializeImageRef(ar, mCornerImage);
    }

private:
    void DrawEdges(Graphics* g, const TesmiTransform2D& matrix) const;
    void DrawCorners(Graphics* g, const TesmiTransform2D& matrix) const;

    Image* mBorderImage = nullptr;
    Image* mCornerImage = nullptr;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TFrameRenderable, "Tesmi::TFrameRenderable")
