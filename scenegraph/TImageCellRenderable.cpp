/*
 * Draws one frame of an image strip. Draw turns mTime, which Update advances, into a frame number
 * and then into a source rectangle along a single axis. The frame is worked out afresh in each
 * draw, so ResetTime shows at the next one.
 */
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TImageCellRenderable.h"

#include "core/StringUtils.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TImageCellRenderable)

namespace Tesmi {

TImageCellRenderable::TImageCellRenderable() = default;

TImageCellRenderable::TImageCellRenderable(Image* image, bool horizontal, bool fromBottom)
    : mImage(image), mHorizontal(horizontal), mFromBottom(fromBottom)
{
}

TImageCellRenderable::~TImageCellRenderable() = default;

TClipContent* TImageCellRenderable::Clone() const
{
    return new TImageCellRenderable(*this);
}

void TImageCellRenderable::Draw(Graphics* g, const TesmiTransform2D* matrix)
{
    if (!mImage)
        return;
    const Color oldColor = g->GetColor();
    g->SetColor(Color::White);
    // Animation descriptions count in hundredths of a second.
    const int frame = GetImageAnimFrame(mImage, static_cast<int>(mTime / 0.01f));
    const double cw = GetImageWidth(mImage);
    const double ch = GetImageHeight(mImage);
    TRect<float> source(0, 0, static_cast<float>(cw), static_cast<float>(ch));
    // mHorizontal wins over mFromBottom. With cells 32 high in an image 128 high, frame 1 starts
    // at y 32 from the top, or at 128 - 2 * 32 = 64 from the bottom.
    if (mHorizontal)
        source.mX = static_cast<float>(frame * cw);
    else if (mFromBottom)
        source.mY = static_cast<float>(mImage->GetHeightF() - (frame + 1) * ch);
    else
        source.mY = static_cast<float>(frame * ch);
    g->DrawImagePartTransformed(mImage, *matrix, source, 0, 0);
    g->SetColor(oldColor);
}

}  // namespace Tesmi
