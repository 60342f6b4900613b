#pragma once
// A small hidden SDL window with GL attributes set, for tests that create the
// device and read pixels back (under Xvfb in the test run).
#include "platform/WinTypes.h"

struct SDL_Window;

class GlTestWindow {
public:
    GlTestWindow(int width = 64, int height = 64);
    ~GlTestWindow();
    GlTestWindow(const GlTestWindow&) = delete;
    GlTestWindow& operator=(const GlTestWindow&) = delete;

    bool IsOpen() const { return mWindow != nullptr; }
    HWND Handle() const;

private:
    SDL_Window* mWindow = nullptr;
};
