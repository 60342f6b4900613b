#pragma once
// Forwards the input manager's events to the widget manager in game
// coordinates. Buttons go out at the position of the last move, truncated to
// whole pixels, with their click code (1 left, -1 right, 3 middle, 2 and -2
// the double clicks).
#include "core/InputListenerInterface.h"

namespace Tesmi {

class WidgetManager;

class WidgManInputListener : public InputListenerInterface {
public:
    explicit WidgManInputListener(WidgetManager* manager) : mWidgetManager(manager) {}

    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnCharInput(wchar_t character) override;
    void OnMouseMove(float x, float y, float viewX, float viewY) override;
    void OnLeftButtonDown() override { Down(1); }
    void OnLeftButtonUp() override { Up(1); }
    void OnMiddleButtonDown() override { Down(3); }
    void OnMiddleButtonUp() override { Up(3); }
    void OnRightButtonDown() override { Down(-1); }
    void OnRightButtonUp() override { Up(-1); }
    void OnLeftDoubleClick() override { Down(2); }
    void OnRightDoubleClick() override { Down(-2); }
    void OnMouseWheel(float notches) override;
    void OnMouseLeave() override;

private:
    void Down(int code);
    void Up(int code);
    int LastX() const { return static_cast<int>(mLastX); }
    int LastY() const { return static_cast<int>(mLastY); }

    WidgetManager* mWidgetManager;
    // The last move, in game coordinates.
    float mLastX = 0, mLastY = 0;
};

}  // namespace Tesmi
