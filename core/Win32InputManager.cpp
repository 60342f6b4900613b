/*
 * Turns window messages and a per-loop cursor poll into the base input manager's key, button,
 * wheel and enter or leave events. Messages carry positions in and buttons after them, while Poll
 * only tracks the cursor and decides whether it is over the view. Calls that move or pin the
 * system cursor go the other way, from game coordinates through the zoom manager to the desktop.
 * Without a zoom manager, polling, warping and clipping do nothing, and message positions are used
 * unconverted.
 */
#include "core/Win32InputManager.h"

#include "core/IApplication.h"
#include "core/IZoomManager.h"
#include "core/System.h"
#include "core/WinServices.h"
#include "platform/WinMouse.h"
#include "platform/WinWindow.h"

namespace Tesmi {

namespace {

constexpr UINT kFirstMouseMessage = 0x200;
constexpr UINT kLastMouseMessage = 0x20A;
constexpr UINT kLeftDoubleClick = 0x203;
constexpr UINT kRightDoubleClick = 0x206;
constexpr UINT kMiddleDoubleClick = 0x209;

// Null when the OS services are missing or are not the Windows kind.
HWND MainWindow() {
    auto services = std::dynamic_pointer_cast<WinServices>(System::GetOSServices());
    return services ? services->GetWindow() : nullptr;
}

// The right and bottom edges are outside: a view at 0 with width 800 holds 799 but not 800.
bool Contains(const RectD& r, double x, double y) {
    return x >= r.mX && x < r.mX + r.mWidth && y >= r.mY && y < r.mY + r.mHeight;
}

// The zoom manager's tracked window point, truncated, on the desktop.
POINT TrackedPointOnDesktop(IZoomManager& zoom) {
    const TesmiVector2& p = zoom.GetTrackedWindowPoint();
    POINT point{static_cast<LONG>(p.x), static_cast<LONG>(p.y)};
    ClientToScreen(MainWindow(), &point);
    return point;
}

}  // namespace

void Win32InputManager::HandleWindowMessage(UINT message, LPARAM lParam, WPARAM wParam, HWND window) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: KeyDown(static_cast<int>(wParam)); return;
        case WM_KEYUP:
        case WM_SYSKEYUP: KeyUp(static_cast<int>(wParam)); return;
        case WM_CHAR: CharInput(static_cast<wchar_t>(wParam)); return;
        default: break;
    }
    if (message >= kFirstMouseMessage && message <= kLastMouseMessage)
        HandleMouseMessage(message, lParam, wParam, window);
}

void Win32InputManager::HandleMouseMessage(UINT message, LPARAM lParam, WPARAM wParam, HWND window) {
    auto app = System::GetApplication();
    if (app && app->WantsDefaultCursor()) return;
    // While frozen, the position in the message is ignored, but its button and wheel events still
    // go through.
    if (!mFrozen) {
        TesmiVector2 point(static_cast<float>(GET_X_LPARAM(lParam)), static_cast<float>(GET_Y_LPARAM(lParam)));
        // Rotation is undone first, in window pixels, and only then is the point scaled into game
        // coordinates.
        if (auto zoom = System::GetZoomManager()) point = zoom->WindowPixelsToGame(zoom->UnrotateWindowPoint(point));
        // The base operation: the system cursor is already where the message says.
        InputManager::SetMousePosition(point.x, point.y);
    }
    // The position is already updated here, so button listeners act at the place of the click.
    switch (message) {
        case WM_LBUTTONDOWN: TakeCapture(window); LeftButtonDown(); break;
        case WM_RBUTTONDOWN: TakeCapture(window); RightButtonDown(); break;
        case WM_MBUTTONDOWN: TakeCapture(window); MiddleButtonDown(); break;
        case kLeftDoubleClick: TakeCapture(window); LeftDoubleClick(); break;
        case kRightDoubleClick: TakeCapture(window); RightDoubleClick(); break;
        case kMiddleDoubleClick: TakeCapture(window); MiddleDoubleClick(); break;
        case WM_LBUTTONUP: LeftButtonUp(); ReleaseCaptureIfIdle(); break;
        case WM_RBUTTONUP: RightButtonUp(); ReleaseCaptureIfIdle(); break;
        case WM_MBUTTONUP: MiddleButtonUp(); ReleaseCaptureIfIdle(); break;
        case WM_MOUSEWHEEL: {
            // The high word is signed, so it must pass through short: 0xFF88 becomes -120 and
            // gives -1 notch, while 60 gives half a notch.
            const short delta = static_cast<short>((wParam >> 16) & 0xFFFF);
            MouseWheel(static_cast<float>(static_cast<double>(delta) / WHEEL_DELTA));
            break;
        }
        default: break;  // a move has no event beyond the position change above
    }
}

// Capture keeps mouse messages coming when a drag leaves the window, so the button's release is
// still seen. A second button pressed meanwhile finds it already held.
void Win32InputManager::TakeCapture(HWND window) {
    if (mCaptured) return;
    mCaptured = true;
    SetCapture(window);
}

// Runs after the button-up call so that the released button no longer counts. With left and right
// held, letting go of left keeps the capture until right is up too.
void Win32InputManager::ReleaseCaptureIfIdle() {
    if (IsAnyButtonDown()) return;
    mCaptured = false;
    ReleaseCapture();
}

void Win32InputManager::Poll() {
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    // Needs desktop coordinates, so it comes before ScreenToClient overwrites the point.
    HWND under = WindowFromPoint(cursor);
    HWND main = MainWindow();
    ScreenToClient(main, &cursor);
    const float x = static_cast<float>(cursor.x), y = static_cast<float>(cursor.y);
    auto zoom = System::GetZoomManager();
    if (!zoom) return;
    zoom->TrackWindowPoint(x, y);
    // The window under the cursor must be the main one, so another window covering the view counts
    // as outside. The null test keeps a missing main window from matching an empty spot.
    const bool inside = under != nullptr && under == main && Contains(zoom->GetViewRect(), x, y);
    // Enter and leave are sent only when the state changes, not on each poll.
    if (inside == mMouseInside) return;
    mMouseInside = inside;
    if (inside) {
        MouseEnter();
    } else {
        MouseLeave();
    }
}

void Win32InputManager::SetMousePosition(float x, float y) {
    if (x == mMouse.x && y == mMouse.y) return;
    InputManager::SetMousePosition(x, y);
    WarpCursor();
    // Follows WarpCursor, which hands the zoom manager the new point that the clip is built from.
    if (mFrozen) ClipCursorToPoint();
}

void Win32InputManager::FreezeMouse() {
    mFrozen = true;
    ClipCursorToPoint();
}

void Win32InputManager::UnfreezeMouse() {
    InputManager::UnfreezeMouse();
    UnclipCursor();
}

void Win32InputManager::ResetInput() {
    if (mCaptured) {
        mCaptured = false;
        ReleaseCapture();
    }
    InputManager::ResetInput();
}

void Win32InputManager::WarpCursor() {
    auto zoom = System::GetZoomManager();
    if (!zoom) return;
    zoom->TrackGamePoint(mMouse.x, mMouse.y);
    const POINT point = TrackedPointOnDesktop(*zoom);
    SetCursorPos(point.x, point.y);
}

void Win32InputManager::ClipCursorToPoint() {
    auto zoom = System::GetZoomManager();
    if (!zoom) return;
    const POINT point = TrackedPointOnDesktop(*zoom);
    // An empty rectangle, with equal corners, leaves the cursor no room to move.
    const RECT pin{point.x, point.y, point.x, point.y};
    ClipCursor(&pin);
}

void Win32InputManager::UnclipCursor() {
    ClipCursor(nullptr);
}

}  // namespace Tesmi
