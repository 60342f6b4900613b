#pragma once
// A small hidden window of the platform layer, for tests that create the
// device and read pixels back (under Xvfb in the test run).
#include "platform/WinTypes.h"

class GlTestWindow {
public:
    GlTestWindow(int width = 64, int height = 64);
    ~GlTestWindow();
    GlTestWindow(const GlTestWindow&) = delete;
    GlTestWindow& operator=(const GlTestWindow&) = delete;

    bool IsOpen() const { return mWindow != nullptr; }
    HWND Handle() const { return mWindow; }

private:
    HWND mWindow = nullptr;
};
