/*
 * Keeps a clamped fade value and draws an image with it. Two colours, the fader's own and the one
 * handed down by its clip, are multiplied into a cached draw colour whenever either is set. Draw
 * combines that colour with the fade as alpha, and DrawAt builds a matrix and passes it to Draw.
 */
#include "animation/TFader.h"

#include <algorithm>
#include <cmath>

#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/SaveArchive.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TFader)

namespace Tesmi {

TFader::TFader(Image* image) : mImage(image)
{
    if (image) {
        mWidth = static_cast<std::int32_t>(image->GetWidthF());
        mHeight = static_cast<std::int32_t>(image->GetHeightF());
    }
}

TFader::~TFader() = default;

TClipContent* TFader::Clone() const
{
    return new TFader(*this);
}

void TFader::SetFade(float fade)
{
    if (std::isnan(fade))
        return;
    // The minimum is applied last and wins if the limits cross: 0.5 with maximum 0.3 and minimum
    // 0.4 gives 0.4.
    mFade = std::max(std::min(fade, mMaxFade), mMinFade);
}

void TFader::SetMaxFade(float fade)
{
    if (!std::isnan(fade))
        mMaxFade = std::clamp(fade, 0.0f, 1.0f);
}

void TFader::SetMinFade(float fade)
{
    if (!std::isnan(fade))
        mMinFade = std::clamp(fade, 0.0f, 1.0f);
}

void TFader::SetSize(int width, int height)
{
    mWidth = width;
    mHeight = height;
}

void TFader::SetFaderColor(const Color& color)
{
    mColor = color;
    mDrawColor = Color::MultiplyColors(mColor, mClipColor);
}

void TFader::SetColor(const Color& color)
{
    mClipColor = color;
    mDrawColor = Color::MultiplyColors(mColor, mClipColor);
}

// The image is stretched from its own size to the fader's size before the
// matrix places it, so that the drawn quad is mWidth x mHeight centred on the
// matrix's origin.
void TFader::Draw(Graphics* g, const TesmiTransform2D* matrix)
{
    // Written as a negated comparison so that a NaN fade also skips drawing; the size test below
    // works the same way and prevents a division by zero.
    if (!mImage || !g || !(mFade > 0.01f))
        return;
    const float iw = mImage->GetWidthF();
    const float ih = mImage->GetHeightF();
    if (!(iw > 0) || !(ih > 0))
        return;
    // A 100 x 50 image on a 200 x 200 fader is scaled by 2 and 4.
    const TesmiTransform2D stretch = TesmiTransform2D::MakeScale(mWidth / iw, mHeight / ih);
    const TesmiTransform2D placed = matrix ? stretch.Multiply(*matrix) : stretch;

    // Tint flag and colour belong to the shared Graphics, so both are put back after drawing.
    const bool oldTint = g->GetTintImages();
    const Color oldColor = g->GetColor();
    Color c = mDrawColor;
    // A white fader at 0.99 or above keeps the current tint setting and its full alpha. Otherwise
    // alpha is scaled: 200 at a fade of 0.5 becomes 100.
    if (c != Color::White || mFade < 0.99f) {
        g->SetTintImages(true);
        if (mFade < 1.0f)
            c.mAlpha = std::clamp(static_cast<int>(c.mAlpha * mFade), 0, 255);
    }
    g->SetColor(c);
    g->DrawImagePartTransformed(mImage, placed, TRect<float>(0, 0, iw, ih), 0, 0);
    g->SetTintImages(oldTint);
    g->SetColor(oldColor);
}

void TFader::DrawAt(Graphics* g, int x, int y, double degrees, float scale)
{
    if (!mImage || mFade == 0.0f)
        return;
    // Scaling and turning come before the translation, so they act about the image's centre and
    // leave x and y unchanged.
    const TesmiTransform2D m = TesmiTransform2D::MakeScale(scale, scale)
                                   .Multiply(TesmiTransform2D::MakeRotationDegrees(static_cast<float>(degrees)))
                                   .Multiply(TesmiTransform2D::MakeTranslation(static_cast<float>(x),
                                                                               static_cast<float>(y)));
    Draw(g, &m);
}

template <class Archive>
void TFader::serialize(Archive& ar, unsigned int)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("TRenderable", boost::serialization::base_object<TUpdatable>(*this));
    SerializeImageRef(ar, mImage);
    ar& make_nvp("mFade", mFade) & make_nvp("mMaxFade", mMaxFade) & make_nvp("mMinFade", mMinFade);
    ar& make_nvp("mWidth", mWidth) & make_nvp("mHeight", mHeight);
    // The product colour is saved as well, so loading need not recompute it.
    ar& make_nvp("mColor", mColor) & make_nvp("mClipColor", mClipColor) & make_nvp("mDrawColor", mDrawColor);
}

template void TFader::serialize(SaveOArchive&, unsigned int);
template void TFader::serialize(SaveIArchive&, unsigned int);

}  // namespace Tesmi
