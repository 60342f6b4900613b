/*
 * Draws a filled rectangle, then its border strips and corner images on top. Drawing saves the
 * graphics state, fills through the base class, switches to the clip colour for the images and
 * puts the state back. Edges and corners are placed around the rectangle's centre in local
 * coordinates and then combined with the node's matrix. The images are held as plain pointers that
 * this class does not delete.
 */
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TFrameRenderable.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TFrameRenderable)

namespace Tesmi {

TFrameRenderable::TFrameRenderable() = default;

TFrameRenderable::TFrameRenderable(float width, float height, const std::string& borderImageId,
                                   const std::string& cornerImageId)
    : TRectRenderable(width, height),
      mBorderImage(FindResourceImage(borderImageId)),
      mCornerImage(FindResourceImage(cornerImageId))
{
}

TFrameRenderable::~TFrameRenderable() = default;

TClipContent* TFrameRenderable::Clone() const
{
    return new TFrameRenderable(*this);
}

void TFrameRenderable::Draw(Graphics* g, const TesmiTransform2D* matrix)
{
    Color fill;
    // Without a fill colour to draw, the border and corners are left out as well.
    if (!FillColorToDraw(fill))
        return;
    const int oldMode = g->GetDrawMode();
    const Color oldColor = g->GetColor();
    const bool oldTint = g->GetTintImages();
    const bool oldFilter = g->GetLinearFilter();
    g->SetTintImages(false);
    g->SetLinearFilter(true);
    FillThrough(g, *matrix, fill);
    // The fill colour and the fade do not reach the border and corners.
    g->SetColor(Color::MultiplyColors(Color::White, GetClipColor()));
    DrawEdges(g, *matrix);
    DrawCorners(g, *matrix);
    g->SetDrawMode(oldMode);
    g->SetColor(oldColor);
    g->SetTintImages(oldTint);
    g->SetLinearFilter(oldFilter);
}

// Each edge is the middle half of the border image, stretched to the edge's
// length and centred on the edge line.
void TFrameRenderable::DrawEdges(Graphics* g, const TesmiTransform2D& matrix) const
{
    if (!mBorderImage)
        return;
    const float bw = mBorderImage->GetWidthF();
    const float bh = mBorderImage->GetHeightF();
    const float stripWidth = bw * 0.5f;
    // Avoids dividing by zero in the edge scales below.
    if (stripWidth <= 0)
        return;
    // For an image 64 wide this is the part from 16 to 48, at full height.
    const TRect<float> strip(bw * 0.25f, 0, stripWidth, bh);

    TesmiTransform2D left = TesmiTransform2D::Identity();
    // Scaled along the strip before turning it: a height of 100 and a strip of 32 give a factor of
    // 3.125. Moving it last shifts it along the rectangle's own axes.
    left.Scale(GetHeight() / stripWidth, 1);
    left.RotateDegrees(90);
    left.Translate(-GetWidth() * 0.5f, 0);
    TesmiTransform2D right = left;
    // The half turn is made about the rectangle's centre after the move, so it also carries the
    // strip to the opposite side.
    right.RotateDegrees(180);
    TesmiTransform2D top = TesmiTransform2D::Identity();
    top.Scale(GetWidth() / stripWidth, 1);
    top.Translate(0, -GetHeight() * 0.5f);
    TesmiTransform2D bottom = top;
    bottom.RotateDegrees(180);

    for (const TesmiTransform2D* edge : {&left, &right, &top, &bottom})
        g->DrawImagePartTransformed(mBorderImage, edge->Multiply(matrix), strip, 0, 0);
}

// Corners from the top right on, clockwise, each centred on its corner.
void TFrameRenderable::DrawCorners(Graphics* g, const TesmiTransform2D& matrix) const
{
    if (!mCornerImage)
        return;
    const float w = GetWidth();
    const float h = GetHeight();
    TesmiTransform2D corner = TesmiTransform2D::Identity();
    corner.Translate(w * 0.5f, -h * 0.5f);
    g->DrawImageTransformed(mCornerImage, corner.Multiply(matrix), 0, 0);
    const struct {
        float dx, dy, degrees;
    } steps[] = {{0, h, -90}, {-w, 0, -180}, {0, -h, -270}};
    for (const auto& step : steps) {
        corner.Translate(step.dx, step.dy);
        corner.SetRotationDegrees(step.degrees);
        g->DrawImageTransformed(mCornerImage, corner.Multiply(matrix), 0, 0);
    }
}

}  // namespace Tesmi
