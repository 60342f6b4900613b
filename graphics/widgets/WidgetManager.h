#pragma once
// The root of the widget tree: decides which widget gets each mouse and
// keyboard event (hit test, pressed widget, pointer-over widget, focus
// widget), keeps the pointer and button state and runs the update passes.
#include "core/TRect.h"
#include "graphics/widgets/Widget.h"

namespace Tesmi {

class TesmiAppBase;

class WidgetManager : public WidgetContainer {
public:
    explicit WidgetManager(TesmiAppBase* app);
    ~WidgetManager() override;

    void RemoveWidget(Widget* w) override;
    // Forgets a widget that is disabled, removed or detached.
    void DisableWidget(Widget* w) override;
    void SetFocus(Widget* w) override;

    // Input from the input listener, in root coordinates; true = handled.
    bool MouseDown(int x, int y, int code);
    bool MouseUp(int x, int y, int code);
    bool MouseMove(int x, int y);
    bool MouseDrag(int x, int y);
    bool MouseLeftWindow();
    void MouseWheel(float delta);
    bool KeyDown(int key);
    bool KeyUp(int key);
    bool CharInput(wchar_t c);

    // Application hooks.
    void AppFocusGained();
    void AppFocusLost();
    void ReleaseMouseButtons();
    void RunFrameUpdate();
    void RunFrameUpdateElapsed(float seconds);
    void SetMouseRects(const TRect<int>& dest, const TRect<int>& source);

    int GetWidgetFlags() const;
    void InitFlagsState(WidgetFlagsState& state) const;
    Widget* WidgetAtPoint(int x, int y, int* localX, int* localY);
    // As WidgetAtPoint, but null when the widget found is disabled.
    Widget* EnabledWidgetAtPoint(int x, int y, int* localX, int* localY);
    void MousePosition(int x, int y);
    void RefreshMouseOver();
    void EnterWidget(Widget* w);
    void LeaveWidget(Widget* w);
    // Releases the given buttons (bits 1 left, 2 right, 4 middle) on w at the last position.
    void SendMouseUps(Widget* w, int buttons);

    // The button bit of a click code: negative right, 3 middle, otherwise left.
    static int ButtonBit(int code);

    TesmiAppBase* mApp = nullptr;
    bool mAppHasFocus = true;
    Widget* mFocusWidget = nullptr;
    Widget* mLastDownWidget = nullptr;
    Widget* mOverWidget = nullptr;
    Widget* mModalBase = nullptr;
    int mNoFocusFlagsAdd = 0;
    int mNoFocusFlagsRemove = 0;
    int mBelowModalFlagsAdd = 0;
    int mBelowModalFlagsRemove = 0;
    TRect<int> mDestRect;
    TRect<int> mSourceRect;
    bool mMouseInWindow = false;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    int mDownButtons = 0;
    int mActualButtons = 0;
    int mDefaultFlags = WIDGETFLAGS_UPDATE | WIDGETFLAGS_DRAW | WIDGETFLAGS_CLIP |
                        WIDGETFLAGS_ALLOW_MOUSE | WIDGETFLAGS_ALLOW_FOCUS;

private:
    void ClearOver();
};

}  // namespace Tesmi
