#pragma once
// Mouse capture, cursor position and cursor clipping in the shape of the
// Windows calls, over SDL. The state is kept here as well, so it can be read
// back (and driven by tests) without a display; whenever SDL's video is up
// the calls are passed on to SDL.
#include "platform/WinTypes.h"

// Sends every mouse event to `window` until released; returns the window
// that held the capture before.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// The cursor position in desktop coordinates.
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// The program window under a desktop point; null over anything else.
HWND WindowFromPoint(POINT point);
// Between desktop and client-area coordinates of a window.
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);
// Keeps the cursor inside the desktop rectangle; null frees it.
BOOL ClipCursor(const RECT* rect);
// The current clip rectangle; false when the cursor is free.
BOOL GetClipCursor(RECT* rect);

namespace Platform {
// Tests: sets the cursor position and the window reported under it, as if
// the player had moved the mouse there.
void SimulateCursor(int x, int y, HWND windowUnderCursor);
// Tests: the real cursor again.
void StopSimulatingCursor();
}  // namespace Platform
