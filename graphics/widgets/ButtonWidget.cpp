/*
 * Turns mouse events into listener calls and draws the button as a bevel or as pictures. The mouse
 * handlers report to mListener, which is called without a null check, and request redraws; Update
 * moves mOverAlpha step by step, and Draw picks the look from the pressed, hover and fade state.
 * Hit tests and labels use coordinates relative to the button, while pictures are placed in those
 * of its parent.
 */
#include "graphics/widgets/ButtonWidget.h"

#include <algorithm>

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonListener.h"
#include "graphics/widgets/WidgetManager.h"
#include "graphics/widgets/cImageHitMap.h"

namespace Tesmi {

namespace {

const int kDefaultColors[6][3] = {
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212},
};

}  // namespace

ButtonWidget::ButtonWidget(int id, ButtonListener* listener) : mId(id), mListener(listener) {
    mTranslucent = true;
    SetColorsRGB(kDefaultColors, 6);
}

ButtonWidget::~ButtonWidget() = default;

// ButtonHeld is sent on every update, not once per press. The fades step per update too: a fade-in
// speed of 0.25 goes from 0 to 1 in four. While the button is held with the pointer outside,
// mOverAlpha stays as it is.
void ButtonWidget::Update() {
    Widget::Update();
    if (mIsDown && mIsOver) mListener->ButtonHeld(mId);
    if (!mIsDown && !mIsOver && mOverAlpha > 0) {
        mOverAlpha = mOverAlphaFadeOutSpeed > 0
                         ? std::max(0.0, mOverAlpha - mOverAlphaFadeOutSpeed)
                         : 0.0;
        SetNeedsRedraw();
        return;
    }
    if (mIsOver && mOverAlphaFadeInSpeed > 0 && mOverAlpha < 1) {
        mOverAlpha = std::min(1.0, mOverAlpha + mOverAlphaFadeInSpeed);
        SetNeedsRedraw();
    }
}

void ButtonWidget::SetDisabled(bool disabled) {
    Widget::SetDisabled(disabled);
    if (mDisabledImage != nullptr) SetNeedsRedraw();
}

void ButtonWidget::RedrawForHover() {
    if (mIsDown || mOverImage != nullptr || GetColor(COLOR_LABEL) != GetColor(COLOR_LABEL_HILITE))
        SetNeedsRedraw();
}

void ButtonWidget::MouseEnter() {
    // Without a fade-in the value must be 0 here: Update would no longer change what an unfinished
    // fade-out left, and DrawImages would keep drawing the over image partly transparent.
    if (mOverAlphaFadeInSpeed == 0 && mOverAlpha > 0) mOverAlpha = 0;
    RedrawForHover();
    mListener->ButtonEnter(mId);
}

void ButtonWidget::MouseLeave() {
    if (mOverAlphaFadeOutSpeed == 0 && mOverAlpha > 0) mOverAlpha = 0;
    // Fading out starts from the full over image.
    if (mOverAlphaFadeOutSpeed > 0 && mOverAlpha == 0) mOverAlpha = 1;
    RedrawForHover();
    mListener->ButtonLeave(mId);
}

void ButtonWidget::MouseMove(int x, int y) {
    mListener->ButtonHover(mId, x, y);
}

void ButtonWidget::MouseDown(int x, int y, int button, int clicks) {
    Widget::MouseDown(x, y, button, clicks);
    SetNeedsRedraw();
    mListener->ButtonDown(mId, button, clicks);
}

// Clicks and drags count only over the button while the application is active.
bool ButtonWidget::ListenerMayHear() const {
    return mIsOver && mManager != nullptr && mManager->mAppHasFocus;
}

// A release of any mouse button over the widget is reported as a click, with the button's number
// passed on.
void ButtonWidget::MouseUp(int /*x*/, int /*y*/, int button, int /*clicks*/) {
    if (!ListenerMayHear()) return;
    SetNeedsRedraw();
    mListener->ButtonClicked(mId, button);
}

void ButtonWidget::MouseDrag(int x, int y) {
    if (!ListenerMayHear()) return;
    SetNeedsRedraw();
    mListener->ButtonDrag(mId, x, y);
}

bool ButtonWidget::HitTestPoint(int x, int y) {
    // Both edges of the hit rectangle belong to it.
    if (x < mHitRect.mX || x > mHitRect.mX + mHitRect.mWidth) return false;
    if (y < mHitRect.mY || y > mHitRect.mY + mHitRect.mHeight) return false;
    if (mUseHitMap && mHitMap != nullptr && mHitMapImage != nullptr)
        return mHitMap->IsOpaqueAt(x, y);
    return true;
}

void ButtonWidget::BuildHitMap(Image* image) {
    // Buttons of one picture share its map.
    mHitMap = cImageHitMap::ForImage(image, kHitMapThreshold);
    mHitMapImage = image;
}

// Builds the map from the up image only if there is none yet, so mUpImage has to be set before.
// Switching off keeps the map for the next time.
void ButtonWidget::SetUseHitMap(bool on) {
    mUseHitMap = on;
    if (on && mHitMap == nullptr) BuildHitMap(mUpImage);
}

void ButtonWidget::SetFont(Font* font) {
    if (font != nullptr) mFont = font;
}

// False while a held press is dragged off the button, so Draw treats it as released until the
// pointer returns.
bool ButtonWidget::IsButtonDown() const {
    return mIsDown && mIsOver && !mDisabled;
}

void ButtonWidget::ResizeWithHitRect(int x, int y, int width, int height) {
    Resize(static_cast<float>(x), static_cast<float>(y), width, height);
    mHitRect = TRect<int>(0, 0, width, height);
}

void ButtonWidget::LabelPosition(float* x, float* y) const {
    *x = *y = 0;
    if (mFont == nullptr) return;
    const float width = mFont->StringWidth(mLabel);
    // Values other than 0 (centred) and 1 (right) leave x at 0, the left edge. A label 60 wide on
    // a button 100 wide starts at 20 when centred and at 40 when right-aligned.
    if (mLabelJustify == 0)
        *x = (mWidth - width) * 0.5f;
    else if (mLabelJustify == 1)
        *x = mWidth - width;
    // An ascent of 12 and a height of 30 give y = (12 + 30 - 2 - 1) / 2 = 19.5.
    const float ascent = mFont->GetAscent();
    *y = (ascent + mHeight - ascent / 6 - 1) * 0.5f;
}

void ButtonWidget::DrawLabel(Graphics& g, int colorIndex, float x, float y) {
    g.SetColor(GetColor(colorIndex));
    g.DrawString(mLabel, x, y, -1, nullptr);
}

void ButtonWidget::Draw(Graphics& g) {
    if (mNoDraw) return;
    // An inverted button swaps the two looks: it appears pressed at rest and raised while held.
    const bool pressed = IsButtonDown() != mInverted;
    g.SetFont(mFont);
    if (mUpImage == nullptr && mOverImage == nullptr && mDownImage == nullptr)
        DrawBevel(g, pressed);
    else
        DrawImages(g, pressed);
}

void ButtonWidget::FillStrips(Graphics& g, int colorIndex, const TRect<float>& a,
                              const TRect<float>& b) {
    g.SetColor(GetColor(colorIndex));
    g.FillTRect(a);
    g.FillTRect(b);
}

void ButtonWidget::DrawBevel(Graphics& g, bool pressed) {
    const float w = static_cast<float>(mWidth);
    const float h = static_cast<float>(mHeight);
    if (!mFrameNoDraw) {
        g.SetColor(GetColor(COLOR_BKG));
        g.FillRect(0, 0, w, h);
        // Raised: light top-left, dark bottom-right; pressed the reverse.
        const int topLeft = pressed ? COLOR_DARK_OUTLINE : COLOR_LIGHT_OUTLINE;
        const int bottomRight = pressed ? COLOR_LIGHT_OUTLINE : COLOR_DARK_OUTLINE;
        // The strips share no corner of different colour: at w = 100 the top one covers x 0 to 98
        // and leaves 99 to the right-hand strip.
        FillStrips(g, topLeft, {0, 0, w - 1, 1}, {0, 0, 1, h - 1});
        FillStrips(g, bottomRight, {0, h - 1, w, 1}, {w - 1, 0, 1, h});
        if (pressed)
            FillStrips(g, COLOR_MEDIUM_OUTLINE, {1, 1, w - 3, 1}, {1, 1, 1, h - 3});
        else
            FillStrips(g, COLOR_MEDIUM_OUTLINE, {1, h - 2, w - 2, 1}, {w - 2, 1, 1, h - 2});
    }
    float x = 0, y = 0;
    LabelPosition(&x, &y);
    const int labelColor = mIsOver ? COLOR_LABEL_HILITE : COLOR_LABEL;
    if (pressed)
        DrawLabel(g, labelColor, x + 1, y + 1);
    else
        DrawLabel(g, labelColor, x, y);
}

void ButtonWidget::DrawImages(Graphics& g, bool pressed) {
    float x = 0, y = 0;
    LabelPosition(&x, &y);
    if (pressed) {
        if (mDownImage != nullptr)
            DrawButtonImage(g, mDownImage, mDownRect, 0, 0);
        else if (mOverImage != nullptr)
            DrawButtonImage(g, mOverImage, mOverRect, 1, 1);
        else
            DrawButtonImage(g, mUpImage, mUpRect, 1, 1);
        DrawLabel(g, COLOR_LABEL_HILITE, x + 1, y + 1);
        return;
    }
    if (mDisabled && mDisabledImage != nullptr) {
        DrawButtonImage(g, mDisabledImage, mDisabledRect, 0, 0);
    } else if (mOverAlpha > 0 && mOverImage != nullptr) {
        // The over image fades in over the up image.
        if (mUpImage != nullptr && mOverAlpha < 1) DrawButtonImage(g, mUpImage, mUpRect, 0, 0);
        // Tinting has to be on before the call, because DrawButtonImage otherwise sets opaque
        // white and the fade is lost. An mOverAlpha of 0.5 becomes an alpha of 127.
        g.SetTintImages(true);
        g.SetColor(Color(255, 255, 255, static_cast<int>(mOverAlpha * 255)));
        DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
        g.SetTintImages(false);
    } else if ((mIsOver || mIsDown) && mOverImage != nullptr) {
        // Reached with mOverAlpha at 0, where it stays when there is no fade-in speed.
        DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
    } else if (mUpImage != nullptr) {
        DrawButtonImage(g, mUpImage, mUpRect, 0, 0);
    }
    DrawLabel(g, mIsOver ? COLOR_LABEL_HILITE : COLOR_LABEL, x, y);
}

void ButtonWidget::DrawButtonImage(Graphics& g, Image* image, const TRect<int>& source,
                                   int offsetX, int offsetY) {
    if (image == nullptr) return;
    // The position below already contains mX and mY, so the translation must be zero or it would
    // be added on top. It is put back at the end because the label is drawn afterwards in button
    // coordinates.
    const float transX = g.GetTranslationX();
    const float transY = g.GetTranslationY();
    g.SetTranslation(0, 0);

    // A source rectangle of zero width stands for the whole image.
    const bool part = source.mWidth != 0;
    const float width = part ? static_cast<float>(source.mWidth) : image->GetWidthF();
    const float height = part ? static_cast<float>(source.mHeight) : image->GetHeightF();
    // Rotated and scaled about the image's centre, placed on the button's
    // area in its parent's coordinates.
    TesmiTransform2D t = TesmiTransform2D::MakeRotation(mTransform.GetRotation());
    const TesmiVector2 scale = mTransform.GetScale();
    t = t.Multiply(TesmiTransform2D::MakeScale(scale.x, scale.y));
    // This places the image's centre: mX = 200, a width of 80 and an offset of 1 give x = 241.
    t.Translate(mX + offsetX + width * 0.5f, mY + offsetY + height * 0.5f);

    Graphics& target = DrawTarget(g);
    const Color saved = target.GetColor();
    // A tinting caller has set the colour the image is drawn with.
    if (!target.GetTintImages()) target.SetColor(Color(255, 255, 255, 255));
    if (part)
        target.DrawImagePartTransformed(
            image, t,
            TRect<float>(static_cast<float>(source.mX), static_cast<float>(source.mY), width,
                         height),
            0, 0);
    else
        target.DrawImageTransformed(image, t, 0, 0);
    target.SetColor(saved);

    g.SetTranslation(transX, transY);
}

}  // namespace Tesmi
