/*
 * Turns a text id or a direct string into a measured block and draws it wrapped. Setting the text
 * or the width runs UpdateLayout, which measures the height and resets the offsets, so a vertical
 * alignment or a custom offset has to be set afterwards. SetFont does not measure, so UpdateLayout
 * must follow it. Draw works from the stored offsets, size and colour.
 */
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TRenderableString.h"

#include <algorithm>
#include <memory>

#include "core/IApplication.h"
#include "core/ShownTextLog.h"
#include "core/StringUtils.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TRenderableString)

namespace Tesmi {

namespace {

// The layout width of a new text: the game area's width.
float DefaultLayoutWidth()
{
    const std::shared_ptr<IApplication> app = System::GetApplication();
    return app ? static_cast<float>(app->GetWidth()) : 800.0f;
}

// The text of the id in the application's tables, or the id itself.
std::wstring LookupText(const std::string& id)
{
    std::wstring text;
    if (gApp)
        gApp->LookupText(id, text);
    else
        text = StringToWString(id);
    return text;
}

}  // namespace

TRenderableString::TRenderableString() : mWidth(DefaultLayoutWidth())
{
    mXOffset = mWidth * 0.5f;
    SetText(std::wstring());
}

TRenderableString::TRenderableString(const std::string& textId, Font* font)
    : mFont(font), mFromId(true), mWidth(DefaultLayoutWidth())
{
    mXOffset = mWidth * 0.5f;
    // With an empty id no layout runs: mHeight stays 32 and mYOffset 0 until a text is set.
    if (!textId.empty())
        SetTextId(textId);
}

TRenderableString::~TRenderableString() = default;

TClipContent* TRenderableString::Clone() const
{
    auto* copy = new TRenderableString(*this);
    // The member copy shares the fader, so it is replaced by a clone; otherwise fading the copy
    // would fade the original too. A clone that is not a TFader is deleted and the copy has none.
    if (mFader) {
        std::unique_ptr<TClipContent> cloned(mFader->Clone());
        copy->mFader.reset(dynamic_cast<TFader*>(cloned.get()));
        if (copy->mFader)
            cloned.release();
    }
    return copy;
}

void TRenderableString::SetTextId(const std::string& id)
{
    mTextId = id;
    const bool known = gApp != nullptr && gApp->LookupText(id, mText);
    if (gApp == nullptr)
        mText = StringToWString(id);
    ShownTextLog::Note(id, mText, known);
    UpdateLayout();
}

void TRenderableString::SetText(const std::wstring& text)
{
    mTextId.clear();
    mText = text;
    UpdateLayout();
}

// Does not measure: after loading, the height and offsets stay as they were saved.
void TRenderableString::ReloadText()
{
    if (!mTextId.empty())
        mText = LookupText(mTextId);
    ConvertNewlineEscapes(mText);
}

void TRenderableString::UpdateLayout()
{
    // Must come before measuring, so that the converted newlines count towards the height.
    ConvertNewlineEscapes(mText);
    if (mLineMode >= 1)
        mHeight = mFont ? mFont->GetHeight() : 0.0f;
    else
        mHeight = GetWrappedTextHeight(mFont, mText, mWidth);
    mYOffset = mHeight * 0.5f;
    SetAlignment(mAlignment);
}

void TRenderableString::SetAlignment(int alignment)
{
    mAlignment = alignment;
    ApplyAlignment(alignment);
}

// The offset is the block's centre relative to the origin. At width 200, left gives 100 (box 0 to
// 200) and right gives -100 (box -200 to 0). Another value leaves the offset alone.
void TRenderableString::ApplyAlignment(int alignment)
{
    switch (alignment) {
    case kLeft:
        mXOffset = mWidth * 0.5f;
        break;
    case kCentre:
        mXOffset = 0;
        break;
    case kRight:
        mXOffset = -mWidth * 0.5f;
        break;
    default:
        break;
    }
}

// The choice is not stored, so the next UpdateLayout hangs the block below the origin again. At
// height 40, kAbove gives -20 and kBelow 20.
void TRenderableString::SetVerticalAlignment(int alignment)
{
    switch (alignment) {
    case kMiddle:
        mYOffset = 0;
        break;
    case kAbove:
        mYOffset = -mHeight * 0.5f;
        break;
    case kBelow:
        mYOffset = mHeight * 0.5f;
        break;
    default:
        break;
    }
}

void TRenderableString::SetWidth(float width)
{
    mWidth = width;
    UpdateLayout();
    // Replaces the offset the alignment has just set, until the next layout.
    mXOffset = width * 0.5f;
}

void TRenderableString::SetTextColor(const Color& color)
{
    mTextColor = color;
    // Worked out afresh from both factors, so repeated clip colours do not pile up.
    mDrawnColor = Color::MultiplyColors(mTextColor, mClipColor);
}

void TRenderableString::SetColor(const Color& clipColor)
{
    mClipColor = clipColor;
    SetTextColor(mTextColor);
}

void TRenderableString::SetOffset(float x, float y)
{
    mXOffset = x;
    mYOffset = y;
}

boost::shared_ptr<TFader> TRenderableString::GetFader()
{
    if (!mFader)
        mFader.reset(new TFader());
    return mFader;
}

// Drawn at any fade, 0 included; the alignment decides where the lines start.
void TRenderableString::Draw(Graphics* g, const TesmiTransform2D* matrix)
{
    if (mText.empty() || !mFont)
        return;
    const Color oldColor = g->GetColor();
    Font* const oldFont = g->GetFont();
    Color color = mDrawnColor;
    if (mFader) {
        const int alpha = static_cast<int>(mFader->GetFade() * static_cast<float>(color.mAlpha));
        // A fade of 0.5 on alpha 255 gives 127; the clamp covers fades outside 0 to 1.
        color.mAlpha = std::clamp(alpha, 0, 255);
    }
    g->SetColor(color);
    // Moves from the block's centre to the edge or middle the lines are aligned on: at width 200,
    // left, -100 cancels the offset of 100 and lines start at the origin.
    const float dx = mAlignment == kLeft ? -mWidth * 0.5f : mAlignment == kRight ? mWidth * 0.5f : 0.0f;
    const TesmiTransform2D placed = TesmiTransform2D::MakeTranslation(mXOffset, mYOffset).Multiply(*matrix);
    const TesmiTransform2D text = TesmiTransform2D::MakeTranslation(dx, -mHeight * 0.5f).Multiply(placed);
    g->SetFont(mFont);
    g->DrawStringWrapped(mText, 0, mFont->GetAscent() - mFont->GetAscentPadding(), mWidth, mAlignment, &text);
    g->SetFont(oldFont);
    g->SetColor(oldColor);
}

}  // namespace Tesmi
