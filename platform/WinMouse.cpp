#include "platform/WinMouse.h"

#include <SDL.h>

#include "platform/WinWindow.h"
#include "platform/WinWindowInternal.h"

namespace {

struct MouseState {
    HWND capture = nullptr;
    POINT cursor{0, 0};
    HWND underCursor = nullptr;
    bool simulated = false;
    bool clipped = false;
    RECT clip{0, 0, 0, 0};
};

MouseState& State() {
    static MouseState state;
    return state;
}

bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// The client-area origin of a window on the desktop.
POINT ClientOrigin(HWND window) {
    POINT origin{0, 0};
    if (SDL_Window* sdl = Platform::GetSdlWindow(window)) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(sdl, &x, &y);
        origin = POINT{x, y};
    }
    return origin;
}

// Pins or frees the pointer inside the window that has the mouse.
void ApplyClip(const RECT* rect) {
    SDL_Window* window = SDL_GetMouseFocus();
    if (!window) return;
    if (!rect) {
        SDL_SetWindowMouseRect(window, nullptr);
        return;
    }
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    const SDL_Rect area{rect->left - x, rect->top - y, rect->right - rect->left + 1, rect->bottom - rect->top + 1};
    SDL_SetWindowMouseRect(window, &area);
}

// Where the pointer is on the desktop. Over a window of the program, SDL's
// mouse state follows every motion event the window gets, absolute jumps
// included (a warp, a tablet, a remote desktop). Its global state is asked
// only elsewhere: it is refreshed on relative motion alone, so after a jump
// it would still tell the place before it.
POINT PointerOnDesktop() {
    int x = 0, y = 0;
    if (SDL_Window* focus = SDL_GetMouseFocus()) {
        int left = 0, top = 0;
        SDL_GetWindowPosition(focus, &left, &top);
        SDL_GetMouseState(&x, &y);
        return POINT{left + x, top + y};
    }
    SDL_GetGlobalMouseState(&x, &y);
    return POINT{x, y};
}

}  // namespace

HWND SetCapture(HWND window) {
    HWND previous = State().capture;
    State().capture = window;
    if (VideoUp()) SDL_CaptureMouse(SDL_TRUE);
    return previous;
}

BOOL ReleaseCapture() {
    State().capture = nullptr;
    if (VideoUp()) SDL_CaptureMouse(SDL_FALSE);
    return TRUE;
}

HWND GetCapture() { return State().capture; }

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    if (VideoUp() && !State().simulated) State().cursor = PointerOnDesktop();
    *point = State().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    State().cursor = POINT{x, y};
    if (VideoUp() && !State().simulated) SDL_WarpMouseGlobal(x, y);
    return TRUE;
}

HWND WindowFromPoint(POINT point) {
    if (State().simulated || !VideoUp()) return State().underCursor;
    SDL_Window* focus = SDL_GetMouseFocus();
    if (!focus) return nullptr;
    HWND window = Platform::WindowFromSdlId(SDL_GetWindowID(focus));
    if (!window) return nullptr;
    POINT local = point;
    ScreenToClient(window, &local);
    int width = 0, height = 0;
    SDL_GetWindowSize(focus, &width, &height);
    const bool inside = local.x >= 0 && local.y >= 0 && local.x < width && local.y < height;
    return inside ? window : nullptr;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    if (!point) return FALSE;
    const POINT origin = ClientOrigin(window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    if (!point) return FALSE;
    const POINT origin = ClientOrigin(window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
    State().clipped = rect != nullptr;
    if (rect) State().clip = *rect;
    if (VideoUp() && !State().simulated) ApplyClip(rect);
    return TRUE;
}

BOOL GetClipCursor(RECT* rect) {
    if (!State().clipped) return FALSE;
    if (rect) *rect = State().clip;
    return TRUE;
}

namespace Platform {

void SimulateCursor(int x, int y, HWND windowUnderCursor) {
    State().simulated = true;
    State().cursor = POINT{x, y};
    State().underCursor = windowUnderCursor;
}

void StopSimulatingCursor() {
    State().simulated = false;
    State().underCursor = nullptr;
}

}  // namespace Platform
