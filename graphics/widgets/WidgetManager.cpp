/*
 * Routes pointer and keyboard input to single widgets and runs the tree's update and draw passes.
 * A pointer event updates the last position, is hit-tested with the current flags and is then
 * weighed against two remembered widgets, the one under the pointer and the pressed one; keys go
 * straight to the focus widget. App focus and the modal base shape the flags that hit tests and
 * passes start from. The remembered widgets are raw pointers, so a widget has to go through
 * DisableWidget before it dies, and ForgetSavedModal and ClearPopup drop the references
 * DisableWidget leaves.
 */
#include "graphics/widgets/WidgetManager.h"

#include <algorithm>
#include <memory>

#include "core/InputManager.h"
#include "core/System.h"
#include "graphics/Graphics.h"

namespace Tesmi {

namespace {
constexpr int kKeyTab = 9;
constexpr int kKeyControl = 17;

bool ControlHeld() {
    const std::shared_ptr<InputManager> input = System::GetInputManager();
    return input && input->IsKeyDown(kKeyControl);
}
}  // namespace

WidgetManager::WidgetManager(TesmiAppBase* app) : mApp(app) {
    mManager = this;
}

WidgetManager::~WidgetManager() {
    // Leave the children detached rather than pointing at a dead root.
    while (!mChildren.empty()) RemoveWidget(mChildren.front());
}

int WidgetManager::ButtonBit(int code) {
    if (code < 0) return 2;
    if (code == 3) return 4;
    return 1;
}

void WidgetManager::RemoveWidget(Widget* w) {
    // Cleared before the base removal, so a DisableWidget call for w during it finds no pressed
    // widget and sends no button releases.
    if (w == mLastDownWidget) mLastDownWidget = nullptr;
    WidgetContainer::RemoveWidget(w);
}

void WidgetManager::ClearOver() {
    Widget* old = mOverWidget;
    // The pointer is cleared before MouseLeave runs, so a handler that gets back here does not
    // make the same widget leave twice.
    mOverWidget = nullptr;
    if (old != nullptr) LeaveWidget(old);
}

// Drops the references in a fixed order: over, pressed, focus, modal base, overlays. Each pointer
// is cleared before the widget's handler is called, so a handler that calls back into the manager
// no longer finds w in that role.
void WidgetManager::DisableWidget(Widget* w) {
    if (w == nullptr) return;
    if (w == mOverWidget) ClearOver();
    if (w == mLastDownWidget) {
        mLastDownWidget = nullptr;
        SendMouseUps(w, mDownButtons);
        mDownButtons = 0;
    }
    if (w == mFocusWidget) {
        mFocusWidget = nullptr;
        w->OnFocusLost();
    }
    if (w == mModalBase) mModalBase = nullptr;
    DropOverlays(w);
}

void WidgetManager::SetFocus(Widget* w) {
    if (w == mFocusWidget) return;
    if (mFocusWidget != nullptr) mFocusWidget->OnFocusLost();
    // A widget that belongs to another manager, or to none, counts as null and leaves the focus
    // empty. Without app focus the widget is just recorded; AppFocusGained sends its OnFocusGained
    // later.
    mFocusWidget = (w != nullptr && w->mManager == this) ? w : nullptr;
    if (mFocusWidget != nullptr && mAppHasFocus) mFocusWidget->OnFocusGained();
}

int WidgetManager::GetWidgetFlags() const {
    if (mAppHasFocus) return mDefaultFlags;
    // Removal is applied after adding, so a bit set in both masks ends up cleared.
    return (mDefaultFlags | mNoFocusFlagsAdd) & ~mNoFocusFlagsRemove;
}

void WidgetManager::InitFlagsState(WidgetFlagsState& state) const {
    state.overFlags = GetWidgetFlags();
    state.underFlags = (state.overFlags | mBelowModalFlagsAdd) & ~mBelowModalFlagsRemove;
    state.pastModal = mModalBase == nullptr;
}

Widget* WidgetManager::WidgetAtPoint(int x, int y, int* localX, int* localY) {
    int lx = 0, ly = 0;
    Widget* found = GetWidgetAtHelper(x, y, GetWidgetFlags(), &lx, &ly);
    if (localX != nullptr) *localX = lx;
    if (localY != nullptr) *localY = ly;
    return found;
}

Widget* WidgetManager::EnabledWidgetAtPoint(int x, int y, int* localX, int* localY) {
    Widget* found = WidgetAtPoint(x, y, localX, localY);
    return (found != nullptr && found->mDisabled) ? nullptr : found;
}

void WidgetManager::EnterWidget(Widget* w) {
    w->mIsOver = true;
    w->MouseEnter();
    if (w->GetHandCursorOnHover()) w->ShowHandCursor(true);
}

void WidgetManager::LeaveWidget(Widget* w) {
    w->mIsOver = false;
    w->MouseLeave();
    if (w->GetHandCursorOnHover()) w->ShowHandCursor(false);
}

void WidgetManager::MousePosition(int x, int y) {
    // A pointer that stays put still has to be hit-tested, because the widgets may have changed
    // under it. The same widget at the same position gets no second MouseMove; a newly entered one
    // gets a MouseMove even without motion.
    const bool moved = x != mLastMouseX || y != mLastMouseY;
    mLastMouseX = x;
    mLastMouseY = y;
    int lx = 0, ly = 0;
    Widget* w = EnabledWidgetAtPoint(x, y, &lx, &ly);
    if (w != mOverWidget) {
        ClearOver();
        mOverWidget = w;
        if (w != nullptr) EnterWidget(w);
    } else if (!moved) {
        return;
    }
    if (w != nullptr) w->MouseMove(lx, ly);
}

void WidgetManager::RefreshMouseOver() {
    if (mLastDownWidget != nullptr) {
        // While a widget is pressed, a refresh can only take the over state away. Giving it back
        // is left to MouseDrag, so no other widget is entered during a press.
        if (mOverWidget != nullptr &&
            EnabledWidgetAtPoint(mLastMouseX, mLastMouseY, nullptr, nullptr) != mLastDownWidget)
            ClearOver();
        return;
    }
    if (mMouseInWindow) MousePosition(mLastMouseX, mLastMouseY);
}

bool WidgetManager::MouseMove(int x, int y) {
    if (mDownButtons != 0) return MouseDrag(x, y);
    mMouseInWindow = true;
    MousePosition(x, y);
    return true;
}

bool WidgetManager::MouseDrag(int x, int y) {
    mMouseInWindow = true;
    mLastMouseX = x;
    mLastMouseY = y;
    if (mOverWidget != nullptr && mOverWidget != mLastDownWidget) ClearOver();
    if (mLastDownWidget != nullptr) {
        // The pressed widget gets the drag wherever the pointer is, so local coordinates may be
        // negative: with the widget at (100, 50) and the pointer at (130, 45) it receives (30,
        // -5).
        const TPoint<int> abs = mLastDownWidget->GetAbsolutePosition();
        mLastDownWidget->MouseDrag(x - abs.mX, y - abs.mY);
    }
    // While a button is held only the pressed widget can be over.
    Widget* under = EnabledWidgetAtPoint(x, y, nullptr, nullptr);
    if (mLastDownWidget != nullptr && under == mLastDownWidget) {
        if (mOverWidget == nullptr) {
            mOverWidget = mLastDownWidget;
            EnterWidget(mOverWidget);
        }
    } else {
        ClearOver();
    }
    return true;
}

bool WidgetManager::MouseDown(int x, int y, int code) {
    const int bit = ButtonBit(code);
    mActualButtons |= bit;
    MousePosition(x, y);
    int lx = 0, ly = 0;
    // The hit test is repeated because the enter, leave and move handlers run by MousePosition may
    // have changed the tree.
    Widget* w = EnabledWidgetAtPoint(x, y, &lx, &ly);
    DismissPopupUnlessHit(w);
    // A press on another widget first ends the earlier one. With left (1) held on one widget and
    // right (2) pressed on another, the first gets a left release and mDownButtons becomes 2. The
    // mask is zeroed before the releases, so ReleaseMouseButtons called from a handler does
    // nothing.
    if (mLastDownWidget != nullptr && mLastDownWidget != w) {
        Widget* earlier = mLastDownWidget;
        const int held = mDownButtons;
        mDownButtons = 0;
        SendMouseUps(earlier, held);
    }
    mDownButtons |= bit;
    mLastDownWidget = w;
    if (w != nullptr) {
        if (w->AcceptsFocus()) SetFocus(w);
        w->mIsDown = true;
        w->MouseDownCode(lx, ly, code);
    }
    return true;
}

bool WidgetManager::MouseUp(int x, int y, int code) {
    const int bit = ButtonBit(code);
    mActualButtons &= ~bit;
    // The bit is missing when the press was already ended by ReleaseMouseButtons or DisableWidget,
    // so the real release that follows does not reach a widget a second time.
    if (mLastDownWidget != nullptr && (mDownButtons & bit)) {
        Widget* w = mLastDownWidget;
        mDownButtons &= ~bit;
        if (mDownButtons == 0) mLastDownWidget = nullptr;
        w->mIsDown = false;
        w->MouseUpCode(x - ToWidgetPixel(w->mX), y - ToWidgetPixel(w->mY), code);
    } else {
        mDownButtons &= ~bit;
    }
    MousePosition(x, y);
    return true;
}

void WidgetManager::SendMouseUps(Widget* w, int buttons) {
    static const int kBits[3] = {1, 2, 4};
    // The inverse of ButtonBit, index by index: a mask of 5 sends code 1, then code 3.
    static const int kCodes[3] = {1, -1, 3};
    for (int i = 0; i < 3; ++i) {
        if (!(buttons & kBits[i])) continue;
        w->mIsDown = false;
        w->MouseUpCode(mLastMouseX - ToWidgetPixel(w->mX),
                       mLastMouseY - ToWidgetPixel(w->mY), kCodes[i]);
    }
}

bool WidgetManager::MouseLeftWindow() {
    mMouseInWindow = false;
    ClearOver();
    return true;
}

void WidgetManager::MouseWheel(float delta) {
    if (mFocusWidget != nullptr) mFocusWidget->MouseWheel(delta);
}

bool WidgetManager::KeyDown(int key) {
    if (mFocusWidget != nullptr) mFocusWidget->KeyDown(key);
    return true;
}

bool WidgetManager::KeyUp(int key) {
    // Control+Tab is swallowed here and in CharInput but still reported as handled; KeyDown does
    // pass it to the focus widget.
    if (key == kKeyTab && ControlHeld()) return true;
    if (mFocusWidget != nullptr) mFocusWidget->KeyUp(key);
    return true;
}

bool WidgetManager::CharInput(wchar_t c) {
    if (c == kKeyTab && ControlHeld()) return true;
    if (mFocusWidget != nullptr) mFocusWidget->CharInput(c);
    return true;
}

void WidgetManager::AppFocusGained() {
    if (mAppHasFocus) return;
    mAppHasFocus = true;
    if (mFocusWidget != nullptr) mFocusWidget->OnFocusGained();
}

void WidgetManager::AppFocusLost() {
    if (!mAppHasFocus) return;
    mActualButtons = 0;
    mAppHasFocus = false;
    // mFocusWidget is kept, so AppFocusGained can hand the focus back to the same widget.
    if (mFocusWidget != nullptr) mFocusWidget->OnFocusLost();
}

void WidgetManager::ReleaseMouseButtons() {
    if (mLastDownWidget == nullptr || mDownButtons == 0) return;
    Widget* w = mLastDownWidget;
    // Mask and pointer are copied and cleared first, so the handlers run by SendMouseUps already
    // see a manager without a press.
    const int held = mDownButtons;
    mDownButtons = 0;
    mLastDownWidget = nullptr;
    SendMouseUps(w, held);
}

void WidgetManager::RunFrameUpdate() {
    WidgetFlagsState state;
    InitFlagsState(state);
    ++mUpdateCount;
    mLastUpdatePass = mUpdateCount;
    UpdateAll(state);
}

void WidgetManager::RunFrameUpdateElapsed(float seconds) {
    WidgetFlagsState state;
    InitFlagsState(state);
    UpdateElapsedAll(state, seconds);
}

void WidgetManager::SetMouseRects(const TRect<int>& dest, const TRect<int>& source) {
    mDestRect = dest;
    mSourceRect = source;
    mWidth = dest.mWidth + 2 * dest.mX;
    mHeight = dest.mHeight + dest.mY;
}

void WidgetManager::RenderScreen() {
    WidgetFlagsState state;
    InitFlagsState(state);
    const bool anyDirty = std::any_of(mChildren.begin(), mChildren.end(),
                                      [](const Widget* w) { return w->mDirty; });
    // Overlays last for one pass: those left from before are dropped here, and the widgets queue
    // theirs anew while they draw.
    mOverlays.clear();
    mLowestOverlayPriority = INT_MAX;
    Graphics g;
    mCurrentGraphics = &g;
    if (anyDirty) {
        Graphics screen(g);
        // Widget positions are in root coordinates and the target starts at the destination
        // rectangle: with mDestRect.mX at 10, a widget at 30 is drawn at 20.
        screen.Translate(static_cast<float>(-mDestRect.mX), static_cast<float>(-mDestRect.mY));
        // Every top-level widget passes the modal base; only those that asked are drawn.
        const auto all = [](const Widget&) { return true; };
        WalkChildren(state, all, [&state, &screen](Widget& w) {
            if (!w.mDirty || !w.mVisible) return;
            Graphics copy(screen);
            const bool filter = copy.GetLinearFilter();
            copy.SetLinearFilter(true);
            copy.Translate(w.mX, w.mY);
            w.DrawAll(state, copy);
            copy.SetLinearFilter(filter);
            w.mDirty = false;
        });
    }
    DrawQueuedOverlays(INT_MAX);
    mOverlays.clear();
    mLowestOverlayPriority = INT_MAX;
    // The pointer refers to the local g, so it must not outlast this call; DrawQueuedOverlays does
    // nothing while it is null.
    mCurrentGraphics = nullptr;
}

void WidgetManager::QueueOverlay(Widget* w, int priority) {
    if (w == nullptr) return;
    mOverlays.push_back({w, priority});
    mLowestOverlayPriority = std::min(mLowestOverlayPriority, priority);
}

void WidgetManager::DrawOverlay(const Overlay& overlay) {
    Graphics copy(*mCurrentGraphics);
    const TPoint<int> at = overlay.widget->GetAbsolutePosition();
    copy.Translate(static_cast<float>(at.mX - mDestRect.mX),
                   static_cast<float>(at.mY - mDestRect.mY));
    const bool filter = copy.GetLinearFilter();
    copy.SetLinearFilter(true);
    overlay.widget->DrawOverLayerAt(copy, overlay.priority);
    copy.SetLinearFilter(filter);
}

void WidgetManager::DrawQueuedOverlays(int limit) {
    if (mCurrentGraphics == nullptr) return;
    // The limit itself is excluded. With priorities 5, 1, 5 and limit 5, the overlay at 1 is drawn
    // and both at 5 stay queued. The stable partition keeps equal priorities in the order they
    // were queued.
    while (!mOverlays.empty() && mLowestOverlayPriority < limit) {
        // Take the band out first: an overlay may queue further overlays while drawing.
        const int priority = mLowestOverlayPriority;
        std::vector<Overlay> band;
        auto split = std::stable_partition(mOverlays.begin(), mOverlays.end(),
                                           [priority](const Overlay& o) { return o.priority != priority; });
        band.assign(split, mOverlays.end());
        mOverlays.erase(split, mOverlays.end());
        mLowestOverlayPriority = INT_MAX;
        for (const Overlay& o : mOverlays)
            mLowestOverlayPriority = std::min(mLowestOverlayPriority, o.priority);
        for (const Overlay& o : band) DrawOverlay(o);
    }
}

void WidgetManager::DropOverlays(const Widget* w) {
    // mLowestOverlayPriority may now be lower than anything queued. That is harmless:
    // DrawQueuedOverlays then takes an empty band and works out the minimum again.
    mOverlays.erase(std::remove_if(mOverlays.begin(), mOverlays.end(),
                                   [w](const Overlay& o) { return o.widget == w; }),
                    mOverlays.end());
}

void WidgetManager::SetModalBase(Widget* w, int belowAdd, int belowRemove) {
    mModalBase = w;
    mBelowModalFlagsAdd = belowAdd;
    mBelowModalFlagsRemove = belowRemove;
    if (w == nullptr) return;
    // Whatever is drawn below the new base loses its over, pressed or focus state at once, but
    // only where the mask removes the matching flag; otherwise it would keep getting drags or keys
    // from before.
    if (belowRemove & WIDGETFLAGS_ALLOW_MOUSE) {
        if (mOverWidget != nullptr && IsDrawnBelow(mOverWidget, w)) ClearOver();
        if (mLastDownWidget != nullptr && IsDrawnBelow(mLastDownWidget, w)) ReleaseMouseButtons();
    }
    if ((belowRemove & WIDGETFLAGS_ALLOW_FOCUS) && mFocusWidget != nullptr &&
        IsDrawnBelow(mFocusWidget, w))
        SetFocus(nullptr);
}

void WidgetManager::PushModalBase(Widget* w, int belowAdd, int belowRemove) {
    // The focus is saved before SetModalBase, which may take it away.
    mModalStack.push_back(
        {w, mModalBase, mFocusWidget, mBelowModalFlagsAdd, mBelowModalFlagsRemove});
    SetModalBase(w, belowAdd, belowRemove);
}

void WidgetManager::PushModalBaseDefault(Widget* w) {
    PushModalBase(w, mDefaultModalFlagsAdd, mDefaultModalFlagsRemove);
}

void WidgetManager::PopModalBase(Widget* w) {
    for (auto it = mModalStack.rbegin(); it != mModalStack.rend(); ++it) {
        if (it->pusher != w) continue;
        const SavedModal saved = *it;
        // The base of a reverse iterator lies one past its element, so prev gives the entry
        // itself. With pushes by A, B and C, popping B drops B and C and restores what was in
        // force before B. The entry was copied because the erase destroys it.
        mModalStack.erase(std::prev(it.base()), mModalStack.end());
        SetModalBase(saved.modalBase, saved.belowAdd, saved.belowRemove);
        SetFocus(saved.focus);
        return;
    }
}

void WidgetManager::ForgetSavedModal(const Widget* w) {
    for (SavedModal& saved : mModalStack) {
        // The entry stays with null fields, so its pusher can still pop it.
        if (saved.modalBase == w) saved.modalBase = nullptr;
        if (saved.focus == w) saved.focus = nullptr;
    }
}

void WidgetManager::DismissPopupUnlessHit(const Widget* hit) {
    if (mPopup == nullptr) return;
    // Climbs from the hit widget to the root, so a press on the popup's descendants keeps it open.
    // A press that hits nothing dismisses it.
    for (const WidgetContainer* c = hit; c != nullptr && c != this; c = c->mParent)
        if (c == mPopup) return;
    Widget* popup = mPopup;
    mPopup = nullptr;
    RemoveWidget(popup);
}

}  // namespace Tesmi
