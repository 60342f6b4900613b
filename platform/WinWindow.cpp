// Window objects over SDL windows. Positions and sizes are client-area ones.
#include "platform/WinWindowInternal.h"

#include "platform/SdlVideo.h"

#include <SDL.h>

#include <algorithm>
#include <map>

namespace {

std::map<std::wstring, WNDCLASSW>& Classes() {
    static std::map<std::wstring, WNDCLASSW> classes;
    return classes;
}

std::vector<HWND>& Windows() {
    static std::vector<HWND> windows;
    return windows;
}

HWND gForeground = nullptr;

// Makes `window` the foreground window; like Windows, the windows losing and
// gaining activation hear of it at once.
void Activate(HWND window) {
    HWND previous = gForeground;
    if (previous == window) return;
    gForeground = window;
    if (previous) SendMessageW(previous, WM_ACTIVATEAPP, 0, 0);
    SendMessageW(window, WM_ACTIVATEAPP, 1, 0);
}

bool IsLive(HWND window) {
    const auto& all = Windows();
    return window && std::find(all.begin(), all.end(), window) != all.end();
}

bool CoversDesktop(int x, int y, int width, int height) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0) return false;
    return x <= bounds.x && y <= bounds.y && x + width >= bounds.x + bounds.w &&
           y + height >= bounds.y + bounds.h;
}

bool IsFramed(HWND window) {
    return (window->style & WS_CAPTION) != 0;
}

// Puts a framed window's client at (x, y). SDL moves the frame by the frame
// sizes it last learnt, which lag behind when the frame has just come back
// (a window manager tells them later): the request makes up the difference
// to the frame the window had, so that a manager putting the frame where it
// is asked leaves the client where it was wanted.
void PlaceClient(HWND window, int x, int y) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right) != 0) top = left = 0;
    SDL_SetWindowPosition(window->sdl, x + left - window->frameLeft, y + top - window->frameTop);
}

// A style with a caption is a framed window; without one the window is
// borderless, and a borderless window covering the desktop is full screen.
// Full screen is asked of the window manager, and where there is none (a
// plain X server) nobody would resize the window: so the window is first
// placed over the desktop at its size, which a window manager then keeps.
void ApplyGeometry(HWND window, int x, int y, int width, int height) {
    const bool framed = IsFramed(window);
    const bool fullscreen = !framed && CoversDesktop(x, y, width, height);
    const bool wasFullscreen = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!fullscreen) SDL_SetWindowFullscreen(window->sdl, 0);
    SDL_SetWindowBordered(window->sdl, framed ? SDL_TRUE : SDL_FALSE);
    if (!fullscreen || !wasFullscreen) {
        SDL_SetWindowSize(window->sdl, width, height);
        if (framed)
            PlaceClient(window, x, y);
        else
            SDL_SetWindowPosition(window->sdl, x, y);
    }
    if (fullscreen) SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
    window->normal = RECT{x, y, x + width, y + height};
    window->wanted = POINT{x, y};
    window->placedBlind = framed && window->frameLeft == 0 && window->frameTop == 0;
}

}  // namespace

namespace Platform {

const std::vector<HWND>& AllWindows() {
    return Windows();
}

HWND WindowFromSdlId(std::uint32_t id) {
    for (HWND window : Windows()) {
        if (window->sdlId == id) return window;
    }
    return nullptr;
}

// A window placed before its frame was known is put where its client was
// wanted as soon as SDL knows the frame (the manager framed it on showing).
void LearnFrame(HWND window) {
    if (!IsFramed(window) || (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN)) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right) != 0 || (top == 0 && left == 0)) return;
    window->frameLeft = left;
    window->frameTop = top;
    if (window->placedBlind && (window->style & WS_VISIBLE)) {
        window->placedBlind = false;
        // SDL moves by the frame it knows now: the client lands as asked.
        SDL_SetWindowPosition(window->sdl, window->wanted.x, window->wanted.y);
    }
}

void RememberNormalRect(HWND window) {
    Uint32 flags = SDL_GetWindowFlags(window->sdl);
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) return;
    int x, y, width, height;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &width, &height);
    window->normal = RECT{x, y, x + width, y + height};
}

bool NoteFocus(HWND window, bool gained) {
    if (gained == (gForeground == window)) return false;
    gForeground = gained ? window : nullptr;
    return true;
}

SDL_Window* GetSdlWindow(HWND window) {
    return IsLive(window) ? window->sdl : nullptr;
}

}  // namespace Platform

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
    auto& classes = Classes();
    if (classes.count(windowClass->lpszClassName)) return 0;
    classes[windowClass->lpszClassName] = *windowClass;
    return static_cast<ATOM>(0xC000 + classes.size());
}

HICON LoadIconA(HINSTANCE, LPCSTR) {
    return nullptr;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU, HINSTANCE, void*) {
    auto found = Classes().find(className ? className : L"");
    if (found == Classes().end() || !Platform::EnsureSdlVideo()) return nullptr;
    SDL_Window* sdl = SDL_CreateWindow(Platform::Utf16ToUtf8(title ? title : L"").c_str(), x, y,
                                       std::max(width, 1), std::max(height, 1),
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!sdl) return nullptr;
    HWND window = new HWND__();
    window->sdl = sdl;
    window->sdlId = SDL_GetWindowID(sdl);
    window->proc = found->second.lpfnWndProc;
    window->style = style;
    window->exStyle = exStyle;
    Windows().push_back(window);
    ApplyGeometry(window, x, y, width, height);
    if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
    // SDL keeps the screen saver off; the window procedure decides, as it
    // would when the screen saver asked to start.
    SDL_DisableScreenSaver();
    SendMessageW(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    return window;
}

BOOL DestroyWindow(HWND window) {
    if (!IsLive(window)) return FALSE;
    SendMessageW(window, WM_DESTROY, 0, 0);
    auto& all = Windows();
    all.erase(std::find(all.begin(), all.end(), window));
    Platform::ForgetWindowMessages(window);
    if (gForeground == window) gForeground = nullptr;
    SDL_DestroyWindow(window->sdl);
    delete window;
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return IsLive(window) ? TRUE : FALSE;
}

LONG SetWindowLongW(HWND window, int index, LONG value) {
    if (!IsLive(window)) return 0;
    DWORD& field = index == GWL_STYLE ? window->style : window->exStyle;
    if (index != GWL_STYLE && index != GWL_EXSTYLE) return 0;
    LONG previous = static_cast<LONG>(field);
    field = static_cast<DWORD>(value);
    return previous;
}

LONG GetWindowLongW(HWND window, int index) {
    if (!IsLive(window)) return 0;
    if (index == GWL_STYLE) return static_cast<LONG>(window->style);
    if (index == GWL_EXSTYLE) return static_cast<LONG>(window->exStyle);
    return 0;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
    if (!IsLive(window)) return FALSE;
    const RECT& r = window->normal;
    if (flags & SWP_NOMOVE) {
        x = r.left;
        y = r.top;
    }
    if (flags & SWP_NOSIZE) {
        width = r.right - r.left;
        height = r.bottom - r.top;
    }
    ApplyGeometry(window, x, y, width, height);
    if (flags & SWP_SHOWWINDOW) ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER);
}

BOOL ShowWindow(HWND window, int command) {
    if (!IsLive(window)) return FALSE;
    BOOL wasVisible = (window->style & WS_VISIBLE) ? TRUE : FALSE;
    switch (command) {
        case SW_HIDE:
            SDL_HideWindow(window->sdl);
            window->style &= ~WS_VISIBLE;
            return wasVisible;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
            SDL_ShowWindow(window->sdl);
            SDL_MinimizeWindow(window->sdl);
            break;
        case SW_SHOWMAXIMIZED:
            SDL_ShowWindow(window->sdl);
            SDL_MaximizeWindow(window->sdl);
            break;
        case SW_RESTORE:
            SDL_ShowWindow(window->sdl);
            SDL_RestoreWindow(window->sdl);
            break;
        default:
            SDL_ShowWindow(window->sdl);
            break;
    }
    window->style |= WS_VISIBLE;
    Platform::LearnFrame(window);
    return wasVisible;
}

BOOL UpdateWindow(HWND window) {
    return IsLive(window) ? TRUE : FALSE;
}

BOOL IsIconic(HWND window) {
    return IsLive(window) && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
    if (!IsLive(window) || !placement) return FALSE;
    Uint32 flags = SDL_GetWindowFlags(window->sdl);
    placement->flags = 0;
    placement->showCmd = (flags & SDL_WINDOW_MINIMIZED)   ? SW_SHOWMINIMIZED
                         : (flags & SDL_WINDOW_MAXIMIZED) ? SW_SHOWMAXIMIZED
                                                          : SW_SHOWNORMAL;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    Platform::RememberNormalRect(window);
    placement->rcNormalPosition = window->normal;
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    if (!IsLive(window) || !rect) return FALSE;
    int x, y, width, height;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &width, &height);
    *rect = RECT{x, y, x + width, y + height};
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    if (!IsLive(window) || !rect) return FALSE;
    int width, height;
    SDL_GetWindowSize(window->sdl, &width, &height);
    *rect = RECT{0, 0, width, height};
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL) {
    return rect ? TRUE : FALSE;
}

BOOL SystemParametersInfoW(UINT action, UINT, void* data, UINT) {
    if (action != SPI_GETWORKAREA || !data || !Platform::EnsureSdlVideo()) return FALSE;
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(0, &area) != 0) return FALSE;
    *static_cast<RECT*>(data) = RECT{area.x, area.y, area.x + area.w, area.y + area.h};
    return TRUE;
}

HWND GetForegroundWindow() {
    return gForeground;
}

BOOL SetForegroundWindow(HWND window) {
    if (!IsLive(window)) return FALSE;
    SDL_RaiseWindow(window->sdl);
    Activate(window);
    return TRUE;
}

HWND SetActiveWindow(HWND window) {
    HWND previous = gForeground;
    if (IsLive(window)) Activate(window);
    return previous;
}

HWND SetFocus(HWND window) {
    HWND previous = gForeground;
    if (IsLive(window)) {
        Activate(window);
    }
    return previous;
}

HDC BeginPaint(HWND, PAINTSTRUCT* paint) {
    if (paint) *paint = PAINTSTRUCT{};
    return nullptr;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*) {
    return TRUE;
}
