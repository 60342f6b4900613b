/*
 * Paints the arrow button and supplies the box drawing it shares with the scroll thumb. Draw reads
 * the pressed state once and hands it to both the face and the arrow, so the two agree. Everything
 * is built from filled rectangles in whole pixels.
 */
#include "graphics/widgets/ScrollbuttonWidget.h"

#include "graphics/Graphics.h"

namespace Tesmi {

namespace {

const Color kFace(212, 212, 212);
const Color kShadow(132, 132, 132);
const Color kLight(255, 255, 255);
const Color kDark(0, 0, 0);

}  // namespace

void FillBox(Graphics& g, const Color& colour, int x, int y, int w, int h) {
    g.SetColor(colour);
    g.FillRect(float(x), float(y), float(w), float(h));
}

// The order matters at the corners: shadow strips overwrite the ends of the light ones. At width
// 20 light covers columns 1 to 18, shadow then takes column 18 and dark holds column 19.
void DrawRaisedBox(Graphics& g, int x, int y, int w, int h) {
    FillBox(g, kFace, x, y, w, h);
    FillBox(g, kLight, x + 1, y + 1, w - 2, 1);
    FillBox(g, kLight, x + 1, y + 1, 1, h - 2);
    FillBox(g, kDark, x, y + h - 1, w, 1);
    FillBox(g, kDark, x + w - 1, y, 1, h);
    FillBox(g, kShadow, x + 1, y + h - 2, w - 2, 1);
    FillBox(g, kShadow, x + w - 2, y + 1, 1, h - 2);
}

ScrollbuttonWidget::ScrollbuttonWidget(int id, ButtonListener* listener, int arrowType)
    : ButtonWidget(id, listener), mArrowType(arrowType) {}

void ScrollbuttonWidget::Draw(Graphics& g) {
    Graphics& target = DrawTarget(g);
    const bool pressed = IsButtonDown();
    DrawFace(target, pressed);
    DrawArrow(target, pressed);
}

// Pressed: a flat face in a shadow outline; otherwise a raised bevel.
void ScrollbuttonWidget::DrawFace(Graphics& g, bool pressed) {
    const int w = mWidth, h = mHeight;
    if (!pressed) {
        DrawRaisedBox(g, 0, 0, w, h);
        return;
    }
    FillBox(g, kFace, 0, 0, w, h);
    g.SetColor(kShadow);
    g.DrawRect(0, 0, float(w - 1), float(h - 1));
}

// Four strips of 1, 3, 5 and 7 pixels, shifted by a pixel while pressed.
void ScrollbuttonWidget::DrawArrow(Graphics& g, bool pressed) {
    const int w = mWidth, h = mHeight;
    const int p = pressed ? 1 : 0;
    // Types 3 and 4 force a horizontal arrow whatever mHorizontal says; with type 0 the flag
    // decides.
    const bool vertical = !mHorizontal && mArrowType != 3 && mArrowType != 4;
    const Color& colour = mDisabled ? kShadow : kDark;
    for (int k = 0; k < 4; ++k) {
        const int length = 2 * k + 1;
        if (vertical) {
            const bool down = mId != 0 && mArrowType != 1;
            // Strip k = 0 is the tip, so down arrows count backwards: at height 16 the tip is at
            // row 9 and the widest strip at 6, against 6 and 9 for up.
            const int y = down ? (h - 4) / 2 + p - k + 3 : (h - 4) / 2 + p + k;
            FillBox(g, colour, w / 2 - k - (1 - p), y, length, 1);
        } else {
            const bool right = mId != 0 && mArrowType != 3;
            const int x = right ? (w - 4) / 2 + 3 + p - k : (w - 4) / 2 + p + k;
            FillBox(g, colour, x, h / 2 - k - (1 - p), 1, length);
        }
    }
}

}  // namespace Tesmi
