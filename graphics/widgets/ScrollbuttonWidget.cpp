#include "graphics/widgets/ScrollbuttonWidget.h"

#include "graphics/GuiGraphics.h"

namespace Tesmi {

namespace {

const Color kFace(212, 212, 212);
const Color kShadow(132, 132, 132);
const Color kLight(255, 255, 255);
const Color kDark(0, 0, 0);

void Fill(Graphics& g, const Color& colour, int x, int y, int w, int h) {
    g.SetColor(colour);
    g.FillRect(float(x), float(y), float(w), float(h));
}

}  // namespace

ScrollbuttonWidget::ScrollbuttonWidget(int id, ButtonListener* listener, int arrowType)
    : ButtonWidget(id, listener), mArrowType(arrowType) {}

void ScrollbuttonWidget::Draw(Graphics& g) {
    Graphics& target = mGuiLayer ? *GetGuiGraphics(&g) : g;
    const bool pressed = IsButtonDown();
    DrawFace(target, pressed);
    DrawArrow(target, pressed);
}

// Pressed: a flat face in a shadow outline; otherwise a raised bevel.
void ScrollbuttonWidget::DrawFace(Graphics& g, bool pressed) {
    const int w = mWidth, h = mHeight;
    Fill(g, kFace, 0, 0, w, h);
    if (pressed) {
        g.SetColor(kShadow);
        g.DrawRect(0, 0, float(w - 1), float(h - 1));
        return;
    }
    Fill(g, kLight, 1, 1, w - 2, 1);
    Fill(g, kLight, 1, 1, 1, h - 2);
    Fill(g, kDark, 0, h - 1, w, 1);
    Fill(g, kDark, w - 1, 0, 1, h);
    Fill(g, kShadow, 1, h - 2, w - 2, 1);
    Fill(g, kShadow, w - 2, 1, 1, h - 2);
}

// Four strips of 1, 3, 5 and 7 pixels, shifted by a pixel while pressed.
void ScrollbuttonWidget::DrawArrow(Graphics& g, bool pressed) {
    const int w = mWidth, h = mHeight;
    const int p = pressed ? 1 : 0;
    const bool vertical = !mHorizontal && mArrowType != 3 && mArrowType != 4;
    const Color& colour = mDisabled ? kShadow : kDark;
    for (int k = 0; k < 4; ++k) {
        const int length = 2 * k + 1;
        if (vertical) {
            const bool down = mId != 0 && mArrowType != 1;
            const int y = down ? (h - 4) / 2 + p - k + 3 : (h - 4) / 2 + p + k;
            Fill(g, colour, w / 2 - k - (1 - p), y, length, 1);
        } else {
            const bool right = mId != 0 && mArrowType != 3;
            const int x = right ? (w - 4) / 2 + 3 + p - k : (w - 4) / 2 + p + k;
            Fill(g, colour, x, h / 2 - k - (1 - p), 1, length);
        }
    }
}

}  // namespace Tesmi
