#pragma once
// The root of the widget tree: decides which widget gets each mouse and
// keyboard event (hit test, pressed widget, pointer-over widget, focus
// widget), keeps the pointer and button state and runs the update passes.
#include <climits>
#include <vector>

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
    // Draws the top-level widgets that asked for a redraw, then the queued overlays.
    void RenderScreen();

    // Overlays: widgets whose DrawOverLayerAt runs after the tree, lowest priority first.
    void QueueOverlay(Widget* w, int priority);
    // Draws and drops the queued overlays whose priority is below the limit.
    void DrawQueuedOverlays(int limit);

    // Modal base: widgets drawn before it get the below-modal masks.
    void SetModalBase(Widget* w, int belowAdd, int belowRemove);
    void PushModalBase(Widget* w, int belowAdd, int belowRemove);
    void PushModalBaseDefault(Widget* w);
    // Restores the state saved when w last pushed, dropping that entry and any above it.
    void PopModalBase(Widget* w);
    // Saved modal states stop referring to a widget that leaves the tree.
    void ForgetSavedModal(const Widget* w);

    // The popup: a press outside it removes it from the root.
    void SetPopup(Widget* w) { mPopup = w; }
    Widget* GetPopup() const { return mPopup; }
    void ClearPopup(const WidgetContainer* w) {
        if (mPopup == w) mPopup = nullptr;
    }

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

    struct Overlay {
        Widget* widget;
        int priority;
    };
    struct SavedModal {
        Widget* pusher;
        Widget* modalBase;
        Widget* focus;
        int belowAdd;
        int belowRemove;
    };

    Graphics* mCurrentGraphics = nullptr;
    TesmiAppBase* mApp = nullptr;
    std::vector<Overlay> mOverlays;
    int mLowestOverlayPriority = INT_MAX;
    bool mAppHasFocus = true;
    Widget* mFocusWidget = nullptr;
    Widget* mLastDownWidget = nullptr;
    Widget* mOverWidget = nullptr;
    Widget* mModalBase = nullptr;
    int mNoFocusFlagsAdd = 0;
    int mNoFocusFlagsRemove = 0;
    int mBelowModalFlagsAdd = 0;
    int mBelowModalFlagsRemove = 0;
    int mDefaultModalFlagsAdd = 0;
    int mDefaultModalFlagsRemove = WIDGETFLAGS_ALLOW_MOUSE | WIDGETFLAGS_ALLOW_FOCUS;
    std::vector<SavedModal> mModalStack;
    Widget* mPopup = nullptr;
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
    // The popup leaves the root when a press lands outside it.
    void DismissPopupUnlessHit(const Widget* hit);
    void DrawOverlay(const Overlay& overlay);
    void DropOverlays(const Widget* w);
};

}  // namespace Tesmi
