#pragma once
// A filled rectangle centred on its node, in its fill colour times the colour
// its clip hands down, faded by an optional fader.
#include <boost/serialization/export.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include "animation/SavedFlag.h"
#include "animation/TFader.h"
#include "core/Color.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class TRectRenderable : public TRenderable {
public:
    // 1 x 1, for loading.
    TRectRenderable();
    TRectRenderable(float width, float height);
    TRectRenderable(float width, float height, const boost::shared_ptr<TFader>& fader);
    ~TRectRenderable() override;

    // A copy sharing the fader.
    TClipContent* Clone() const override;
    boost::shared_ptr<TClipContent> CloneShared() const override;
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;
    void SetColor(const Color& clipColor) override { mClipColor = clipColor; }

    void SetFillColor(const Color& color) { mFillColor = color; }
    const Color& GetFillColor() const { return mFillColor; }
    const Color& GetClipColor() const { return mClipColor; }
    void SetVisible(bool visible) { mVisible = visible; }
    bool IsVisible() const { return mVisible; }
    float GetWidth() const { return mWidth; }
    float GetHeight() const { return mHeight; }
    // Makes a fader without an image on first use.
    boost::shared_ptr<TFader> GetFader();

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("TRenderable", boost::serialization::base_object<TRenderable>(*this));
        ar& make_nvp("mFillColor", mFillColor) & make_nvp("mClipColor", mClipColor);
        ar& make_nvp("mFader", mFader);
        SerializeFlag(ar, "mVisible", mVisible);
        ar& make_nvp("mWidth", mWidth) & make_nvp("mHeight", mHeight);
    }

protected:
    // The fill colour times the clip colour with the fade applied to its
    // alpha; false when the rectangle is hidden or faded out.
    bool FillColorToDraw(Color& out) const;
    // Fills the rectangle through the matrix in the given colour.
    void FillThrough(Graphics* g, const TesmiTransform2D& matrix, const Color& color) const;

private:
    Color mFillColor{0, 0, 0, 170};
    Color mClipColor{255, 255, 255, 255};
    boost::shared_ptr<TFader> mFader;
    bool mVisible = true;
    float mWidth = 1;
    float mHeight = 1;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TRectRenderable, "Tesmi::TRectRenderable")
