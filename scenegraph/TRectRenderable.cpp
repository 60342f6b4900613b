/*
 * Fills one rectangle with a single colour. Draw first lets FillColorToDraw decide whether to draw
 * and in what colour, and only then saves the draw mode and colour that FillThrough changes.
 * FillThrough does not restore them, so a derived kind that calls it has to do so itself.
 */
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TRectRenderable.h"

#include <typeinfo>

#include "core/MakeShared.h"
#include "graphics/Graphics.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TRectRenderable)

namespace Tesmi {

namespace {

// Below this fade a faded rectangle is not drawn at all.
constexpr float kInvisibleFade = 0.05f;

}  // namespace

TRectRenderable::TRectRenderable() = default;

TRectRenderable::TRectRenderable(float width, float height) : mWidth(width), mHeight(height) {}

TRectRenderable::TRectRenderable(float width, float height, const boost::shared_ptr<TFader>& fader)
    : mFader(fader), mWidth(width), mHeight(height)
{
}

TRectRenderable::~TRectRenderable() = default;

TClipContent* TRectRenderable::Clone() const
{
    return new TRectRenderable(*this);
}

boost::shared_ptr<TClipContent> TRectRenderable::CloneShared() const
{
    // A kind derived from this one copies itself through Clone.
    if (typeid(*this) != typeid(TRectRenderable))
        return TRenderable::CloneShared();
    // Copying as this exact class would cut a derived object down to its base part, hence the type
    // test above.
    return MakeShared<TRectRenderable>(*this);
}

boost::shared_ptr<TFader> TRectRenderable::GetFader()
{
    // Copies made after this share the new fader; earlier ones do not.
    if (!mFader)
        mFader.reset(new TFader());
    return mFader;
}

bool TRectRenderable::FillColorToDraw(Color& out) const
{
    if (!mVisible)
        return false;
    if (mFader && mFader->GetFade() < kInvisibleFade)
        return false;
    // The fade scales only the alpha: 170 at a fade of 0.5 becomes 85.
    out = Color::MultiplyColors(mFillColor, mClipColor);
    if (mFader)
        out.mAlpha = static_cast<int>(static_cast<float>(out.mAlpha) * mFader->GetFade());
    return true;
}

void TRectRenderable::FillThrough(Graphics* g, const TesmiTransform2D& matrix, const Color& color) const
{
    g->SetDrawMode(0);
    g->SetColor(color);
    g->FillRectTransformed(matrix, mWidth, mHeight);
}

void TRectRenderable::Draw(Graphics* g, const TesmiTransform2D* matrix)
{
    Color color;
    if (!FillColorToDraw(color))
        return;
    const int oldMode = g->GetDrawMode();
    const Color oldColor = g->GetColor();
    FillThrough(g, *matrix, color);
    g->SetDrawMode(oldMode);
    g->SetColor(oldColor);
}

}  // namespace Tesmi
