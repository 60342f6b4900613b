/*
 * Lays out, times and draws a text bubble with an optional icon. SetText does the measuring and
 * stores the sizes that placing and drawing read, so the shared font, the icon and the wrap width
 * must be set before it. Show starts the clock, Update moves it on, and Draw turns the elapsed
 * time into mAlpha before it places and paints the bubble. BoxAt gives the same rectangle without
 * drawing. Font, background, margins and frame pieces are static, so a change reaches all hints.
 */
#include "graphics/widgets/Hint.h"

#include <algorithm>

#include "core/ShownTextLog.h"
#include "core/StringUtils.h"
#include "core/TesmiAppBase.h"
#include "graphics/ApplicationSize.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scenegraph/TFrameRenderable.h"

namespace Tesmi {

Font* Hint::sFont = nullptr;
Image* Hint::sBackground = nullptr;
int Hint::sMarginX = 0;
int Hint::sMarginY = 0;
Hint::Rgba Hint::sDefaultTextColor = {255, 255, 255, 255};
int Hint::sWrappedJustify = kDefaultWrappedJustification;
std::string Hint::sFrameBorderId;
std::string Hint::sFrameCornerId;

namespace {
constexpr float kEdgeGap = 4;
}  // namespace

// The default colour is copied here, so changing it later does not affect hints that already
// exist.
Hint::Hint() : mTextColor(sDefaultTextColor) {}

void Hint::SetText(const std::string& key) {
    if (sFont == nullptr) return;
    mText = key;
    mWideText.clear();
    const bool known = gApp != nullptr && gApp->LookupText(key, mWideText);
    ShownTextLog::Note(key, mWideText, known);
    ConvertNewlineEscapes(mWideText);

    mLineHeight = sFont->GetLineSpacing();
    mLineCount = 1;
    mTextWidth = 0;
    float textHeight = 0;
    if (mWrapWidth != 0) {
        mTextWidth = mWrapWidth;
        textHeight = GetWrappedTextHeight(sFont, mWideText, mWrapWidth);
    } else {
        mTextWidth = MeasureLines();
        textHeight = mLineCount * mLineHeight;
    }
    mTextHeight = textHeight;
    mBubbleWidth = mIconWidth + mTextWidth;
    // A taller icon sets the height and the text is centred beside it: icon 40 and text 20 give an
    // offset of 10 and a height of 40.
    if (mIconHeight > textHeight) {
        mTextOffsetY = (mIconHeight - textHeight) * 0.5f;
        mTextHeight = mIconHeight;
    }
}

float Hint::MeasureLines() {
    float widest = 0;
    float line = 0;
    for (wchar_t& c : mWideText) {
        line += sFont->CharWidth(c);
        if (c != L'\n' && c != 0) continue;
        widest = std::max(widest, line);
        // Each line break is overwritten with a zero, which is where DrawLines later splits the
        // text. SetText starts the count at 1, so it ends as the number of breaks plus one.
        c = 0;
        ++mLineCount;
        line = 0;
    }
    return std::max(widest, line);
}

void Hint::SetIcon(const std::string& id) {
    mIcon = nullptr;
    mIconWidth = mIconHeight = 0;
    if (!id.empty() && gResourceManager != nullptr) mIcon = gResourceManager->GetImage(id);
    if (mIcon != nullptr) {
        mIconWidth = mIcon->GetWidthF();
        mIconHeight = mIcon->GetHeightF();
    }
    mTextOffsetY = 0;
}

void Hint::Show(float seconds) {
    mTimed = true;
    mElapsed = 0;
    // The given time is the part at full strength, with a fade on each side: a fade of 0.5 and 2
    // seconds end at 3.
    mEnd = 2 * mFadeTime + seconds;
}

void Hint::Update(float seconds) {
    if (IsShowing()) mElapsed += seconds;
}

int Hint::ComputeAlpha() const {
    double alpha = 255;
    if (mFadeTime > 0) {
        // With a fade of 0.5 and an end of 3, alpha is 127 at 0.25, 255 from 0.5 to 2.5, and 127
        // again at 2.75.
        if (mElapsed < mFadeTime)
            alpha = mElapsed / mFadeTime * 255;
        else if (mElapsed >= mEnd - mFadeTime)
            alpha = (mEnd - mElapsed) / mFadeTime * 255;
    } else if (!(mEnd > mElapsed)) {
        alpha = 0;
    }
    // Clamped before the cast so that no out-of-range value is truncated.
    return static_cast<int>(std::min(255.0, std::max(0.0, alpha)));
}

void Hint::Place(float& x, float& y, int& boxHeight) const {
    int width = 0, height = 0;
    GetApplicationSize(width, height);
    // On a screen 800 wide, a text 100 wide at x = 750 would need 854, so x becomes 696, and 692
    // after the gap is taken off below.
    if (width < mTextWidth + x + kEdgeGap) x = width - mTextWidth - kEdgeGap;
    const float linesHeight = mLineCount * mLineHeight;
    if (height < linesHeight + y + kEdgeGap) y = height - (linesHeight + kEdgeGap);
    boxHeight = static_cast<int>(mTextHeight + mLineHeight);
    // Nor past the top or left edge: a bubble over a thing at the top of the
    // screen stands lower, one at the left edge further right.
    if (y - boxHeight * 0.5f < 0) y = boxHeight * 0.5f;
    // The left edge is tested after the right one, so a text wider than the screen keeps its
    // beginning visible.
    if (x < kEdgeGap) x = kEdgeGap;
    x -= kEdgeGap;
    // The incoming y is the middle of the bubble; from here on it is the top.
    y -= boxHeight * 0.5f;
}

void Hint::Draw(Graphics& g, float x, float y) {
    if (!IsShowing()) return;
    mAlpha = static_cast<unsigned char>(ComputeAlpha());
    int boxHeight = 0;
    Place(x, y, boxHeight);
    const bool tint = g.GetTintImages();
    // Tinting is on only while the alpha is below full, and the caller's setting is put back
    // afterwards.
    g.SetTintImages(mAlpha != 255);
    DrawBubble(g, x, y);
    g.SetTintImages(tint);
}

Hint::Box Hint::BoxAt(float x, float y) const {
    int boxHeight = 0;
    Place(x, y, boxHeight);
    // As DrawBackground lays each style out.
    const float px = static_cast<float>(sMarginX);
    const float py = static_cast<float>(sMarginY);
    const float boxWidth = mBubbleWidth + 2 * kEdgeGap;
    const float height = static_cast<float>(boxHeight);
    switch (mStyle) {
    case STYLE_IMAGE:
        return {x - px, y - py, 2 * px + boxWidth, 2 * py + height};
    case STYLE_FRAME:
        // The frame is placed by its centre, hence the double margin. With boxWidth 100 and px 10
        // it is 120 wide around x + 40, so its left edge is x - 20. A change to DrawBackground
        // must be repeated here.
        return {x - 2 * px, y - 2 * py, 2 * px + boxWidth, 2 * py + height};
    default:
        return {x, y, static_cast<float>(sMarginX / 2) + boxWidth, height};
    }
}

void Hint::DrawBubble(Graphics& g, float x, float y) {
    if (sFont == nullptr || mWideText.empty()) return;
    // The caller's font and colour are kept and put back at the end, because the steps between
    // change both.
    Font* font = g.GetFont();
    const Color colour = g.GetColor();
    g.SetFont(sFont);
    g.SetColor(Color(255, 255, 255, mAlpha));

    const int boxHeight = static_cast<int>(mTextHeight + mLineHeight);
    DrawBackground(g, x, y, boxHeight);
    if (mIcon != nullptr)
        g.DrawImage(mIcon, x + kEdgeGap, y + boxHeight / 2 - mIconHeight * 0.5f);
    // The text's own alpha is scaled by the fade: 128 of each gives 64.
    g.SetColor(Color(mTextColor.r, mTextColor.g, mTextColor.b, mAlpha * mTextColor.a / 255));
    DrawLines(g, x, y);

    g.SetColor(colour);
    g.SetFont(font);
}

void Hint::DrawBackground(Graphics& g, float x, float y, int boxHeight) {
    const float px = static_cast<float>(sMarginX);
    const float py = static_cast<float>(sMarginY);
    // The lines start kEdgeGap in from the box's left edge: the box keeps as
    // much room after them, so that no text runs past its right edge.
    const float boxWidth = mBubbleWidth + 2 * kEdgeGap;
    switch (mStyle) {
    case STYLE_IMAGE:
        g.DrawImageStretched(sBackground, x - px, y - py, 2 * px + boxWidth, 2 * py + boxHeight);
        break;
    case STYLE_BOX:
        g.SetColor(Color(0, 0, 0, mAlpha * 96 / 255));
        g.FillRect(x, y, sMarginX / 2 + boxWidth, static_cast<float>(boxHeight));
        break;
    case STYLE_FRAME: {
        TFrameRenderable frame(2 * px + boxWidth, 2 * py + boxHeight, sFrameBorderId, sFrameCornerId);
        frame.SetColor(Color(255, 255, 255, mAlpha));
        frame.SetFillColor(Color(0, 0, 0, 180));
        const TesmiTransform2D at = TesmiTransform2D::MakeTranslation(
            boxWidth * 0.5f + x - px, static_cast<float>(boxHeight / 2) + y - py);
        frame.Draw(&g, &at);
        break;
    }
    default:
        break;
    }
}

void Hint::DrawLines(Graphics& g, float x, float y) {
    if (mWrapWidth != 0) {
        g.DrawStringWrapped(mWideText, x + mWrapWidth * 0.5f + mIconWidth,
                            y + mLineHeight * 1.25f + mTextOffsetY, mWrapWidth, sWrappedJustify,
                            nullptr);
        return;
    }
    std::size_t start = 0;
    for (int i = 0; i < mLineCount; ++i) {
        // The last line has no zero after it, so a failed search is cut back to the size of the
        // text. For two lines of two characters the pieces are 0 to 2 and 3 to 5.
        const std::size_t end = std::min(mWideText.find(L'\0', start), mWideText.size());
        g.DrawString(mWideText.substr(start, end - start), x + kEdgeGap + mIconWidth,
                     y + (i + 1) * mLineHeight, -1, nullptr);
        start = std::min(end + 1, mWideText.size());
    }
}

}  // namespace Tesmi
