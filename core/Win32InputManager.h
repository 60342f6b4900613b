#pragma once
// The input manager fed by the main loop's queued window messages: maps
// mouse positions from window pixels into game coordinates through the zoom
// manager, holds the mouse capture while a button is down, follows the
// cursor in and out of the game view each poll, and can move, freeze and
// clip the system cursor.
#include "core/InputManager.h"
#include "platform/WinTypes.h"

namespace Tesmi {

class Win32InputManager : public InputManager {
public:
    // A keyboard or mouse message taken from the main loop's event queue.
    virtual void HandleWindowMessage(UINT message, LPARAM lParam, WPARAM wParam, HWND window);

    void Poll() override;
    // Also moves the system cursor there, and pins it there while frozen.
    void SetMousePosition(float x, float y) override;
    void FreezeMouse() override;
    void UnfreezeMouse() override;
    void ResetInput() override;

    bool HasCapture() const { return mCaptured; }

private:
    void HandleMouseMessage(UINT message, LPARAM lParam, WPARAM wParam, HWND window);
    void TakeCapture(HWND window);
    void ReleaseCaptureIfIdle();
    void WarpCursor();
    void ClipCursorToPoint();
    void UnclipCursor();

    bool mCaptured = false;
};

}  // namespace Tesmi
