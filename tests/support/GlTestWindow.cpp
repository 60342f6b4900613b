/*
 * Opens a bare platform window that lives as long as its object, registering the window class on
 * first use; if creation fails the handle stays null, which IsOpen reports and the destructor
 * skips.
 */
#include "support/GlTestWindow.h"

#include "platform/WinWindow.h"

namespace {

const wchar_t* const kClassName = L"GraphicsTestWindow";

LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterTestClass() {
    // The static runs the registration once per process, since registering the same class name
    // again would fail.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.lpszClassName = kClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
}

}  // namespace

GlTestWindow::GlTestWindow(int width, int height) {
    RegisterTestClass();
    mWindow = CreateWindowExW(0, kClassName, L"test", 0, 0, 0, width, height, nullptr, nullptr,
                              nullptr, nullptr);
}

GlTestWindow::~GlTestWindow() {
    if (mWindow != nullptr) DestroyWindow(mWindow);
}
