/*
 * Draws a whole image in white, through the full matrix or through its translation alone. The
 * colorized kind wraps the same draw in its own colour and tint settings, and each of the two puts
 * back the state it changed.
 */
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TImageRenderable.h"

#include "graphics/Graphics.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TImageRenderable)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TColorizedImageRenderable)

namespace Tesmi {

TImageRenderable::TImageRenderable() = default;

TImageRenderable::TImageRenderable(Image* image, bool fullTransform) : mImage(image), mFullTransform(fullTransform) {}

TImageRenderable::~TImageRenderable() = default;

TClipContent* TImageRenderable::Clone() const
{
    // The copy is built field by field, so a field added to the class has to be carried over here
    // as well.
    auto* copy = new TImageRenderable(mImage, mFullTransform);
    copy->mVisible = mVisible;
    return copy;
}

void TImageRenderable::Draw(Graphics* g, const TesmiTransform2D* matrix)
{
    if (!mVisible)
        return;
    const Color oldColor = g->GetColor();
    g->SetColor(Color::White);
    if (mFullTransform) {
        g->DrawImageTransformed(mImage, *matrix, 0, 0);
    } else {
        TesmiTransform2D upright = TesmiTransform2D::Identity();
        upright.SetTranslation(matrix->GetTranslation());
        g->DrawImageTransformed(mImage, upright, 0, 0);
    }
    g->SetColor(oldColor);
}

TColorizedImageRenderable::TColorizedImageRenderable() = default;

TColorizedImageRenderable::~TColorizedImageRenderable() = default;

void TColorizedImageRenderable::Draw(Graphics* g, const TesmiTransform2D* matrix)
{
    const Color oldColor = g->GetColor();
    const bool oldTint = g->GetTintImages();
    // The base draw restores the colour it found, which is mColor, so the caller's colour has to
    // be put back here.
    g->SetColor(mColor);
    g->SetTintImages(true);
    TImageRenderable::Draw(g, matrix);
    g->SetColor(oldColor);
    g->SetTintImages(oldTint);
}

}  // namespace Tesmi
