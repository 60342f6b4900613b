/*
 * Keeps an on/off state that flips on a mouse press and draws it in one of three ways. A press or
 * SetChecked stores the state first, then calls the listener if there is one, then asks for a
 * redraw, so the listener already finds the new value in place. Draw falls back to the plain box
 * only when both images are null.
 */
#include "graphics/widgets/Checkbox.h"

#include "graphics/Graphics.h"

namespace Tesmi {

namespace {

TRect<float> ToFloatRect(const TRect<int>& r) {
    return TRect<float>(float(r.mX), float(r.mY), float(r.mWidth), float(r.mHeight));
}

}  // namespace

Checkbox::Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener)
    : mListener(listener), mId(id), mUncheckedImage(uncheckedImage), mCheckedImage(checkedImage) {
    mHandCursorOnHover = true;
}

void Checkbox::MouseDown(int x, int y, int button, int clicks) {
    Widget::MouseDown(x, y, button, clicks);
    mChecked = !mChecked;
    if (mListener != nullptr) mListener->CheckboxChanged(mId, mChecked);
    SetNeedsRedraw();
}

void Checkbox::SetChecked(bool ticked, bool notify) {
    mChecked = ticked;
    if (notify && mListener != nullptr) mListener->CheckboxChanged(mId, mChecked);
    SetNeedsRedraw();
}

// With only one of the two images and no parts, nothing is drawn.
void Checkbox::Draw(Graphics& g) {
    Graphics& target = DrawTarget(g);
    if (mUncheckedImage == nullptr && mCheckedImage == nullptr) {
        DrawPlainBox(target);
        return;
    }
    // Pictures are drawn in their own colours, whatever colour the last drawing left.
    target.SetColor(Color(255, 255, 255, 255));
    // The width of mCheckedRect alone selects drawing by parts: both states then come from
    // mUncheckedImage, and mCheckedImage is not looked at.
    if (mCheckedRect.mWidth != 0) {
        if (mUncheckedImage != nullptr)
            target.DrawImagePart(mUncheckedImage, 0, 0,
                                 ToFloatRect(mChecked ? mCheckedRect : mUncheckedRect));
    } else if (mUncheckedImage != nullptr && mCheckedImage != nullptr) {
        target.DrawImage(mChecked ? mCheckedImage : mUncheckedImage, 0, 0);
    }
}

void Checkbox::DrawPlainBox(Graphics& g) {
    const int w = mWidth, h = mHeight;
    g.SetColor(mFrameColor);
    g.FillRect(0, 0, float(w), float(h));
    g.SetColor(mFaceColor);
    // The face lies one pixel inside the frame fill, so a 16 by 16 box gets a 14 by 14 face.
    g.FillRect(1, 1, float(w - 2), float(h - 2));
    if (!mChecked) return;
    g.SetColor(mCheckColor);
    g.DrawLine(1, 1, w - 2, h - 2);
    g.DrawLine(w - 1, 1, 1, h - 2);
}

}  // namespace Tesmi
