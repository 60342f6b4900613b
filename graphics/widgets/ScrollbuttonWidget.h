#pragma once
// The arrow button at either end of a scroll bar: a bevelled face with a
// small stepped arrow pointing up, down, left or right.
#include "graphics/widgets/ButtonWidget.h"

namespace Tesmi {

// Solid pixel-aligned rectangle in the given colour.
void FillBox(Graphics& g, const Color& colour, int x, int y, int w, int h);
// The grey raised bevel shared by the arrow buttons and the scroll thumb.
void DrawRaisedBox(Graphics& g, int x, int y, int w, int h);

class ScrollbuttonWidget : public ButtonWidget {
public:
    // Button id 0 is the up or left arrow, 1 the down or right one.
    ScrollbuttonWidget(int id, ButtonListener* listener, int arrowType);

    void Draw(Graphics& g) override;

    bool mHorizontal = false;
    int mArrowType;

private:
    void DrawFace(Graphics& g, bool pressed);
    void DrawArrow(Graphics& g, bool pressed);
};

}  // namespace Tesmi
