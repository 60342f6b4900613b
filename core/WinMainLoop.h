#pragma once
// The main loop over the platform's windows and messages: one program window,
// a single running instance, windowed or full-screen display, and a queue of
// window events handled at a fixed point of every frame.
#include "core/IMainLoop.h"
#include "core/OsData.h"
#include "platform/WinWindow.h"

#include <deque>
#include <memory>

namespace Tesmi {

class IApplication;
class ICursorManager;
class InputManager;
class Win32InputManager;

class WinMainLoop : public IMainLoop {
public:
    // One window event waiting for the frame step.
    struct WindowEvent {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    WinMainLoop();
    ~WinMainLoop() override;

    // A second instance notifies the first and exits with 0.
    void EnsureSingleInstance(IApplication& app) override;
    void Init() override;
    void Run(int count, char** arguments) override;
    void StoreWindowSettings() override;
    void Shutdown() override;
    bool IsFullscreen() override { return !mWindowed; }

    // One frame: pump, handle the queued events, close the game when SIGTERM
    // or SIGINT came (as a confirmed close of the window does), then update
    // and draw unless paused or minimized. Always true.
    bool Step();
    void SetWindowed(bool windowed);

    // Where a windowed window of the given size goes in the work area: centred
    // horizontally at 0.382 of the free height when no position is stored
    // (x is -1), else the stored position kept 4 pixels inside the edges.
    static POINT WindowedPosition(const RECT& workArea, int width, int height, int preferredX, int preferredY);

    static LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Appends an event under the queueing rules; false when it was dropped.
    bool QueueWindowEvent(const WindowEvent& event);
    void ProcessWindowEvents();

    HWND GetWindow() const { return mWindow; }
    bool IsPaused() const { return mPaused; }
    const std::deque<WindowEvent>& GetWindowEvents() const { return mWindowEvents; }

private:
    struct StopSignals;
    void CloseIfSignalled(IApplication& app);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void RegisterWindowClass();
    void CreateMainWindow();
    void PlaceWindowed(int width, int height);
    void PlaceFullscreen();
    void GiveServicesTheWindow();
    void ShowMainWindow();
    void RestoreWindow();
    void ApplyOutputSize();
    void GetGameSize(int& width, int& height) const;
    void GetDesktopSize(int& width, int& height) const;
    void UpdateCursor(IApplication& app);

    HINSTANCE mInstance = nullptr;
    HWND mWindow = nullptr;
    bool mWindowed = false;
    bool mAppMinimized = false;
    bool mMinimized = false;
    bool mForcedFullscreen = false;
    int mPreferredX = -1;
    int mPreferredY = -1;
    UINT mNotifyMessage = 0;
    OsWinData mOsData{nullptr};  // handed to the renderer's device
    std::deque<WindowEvent> mWindowEvents;
    std::shared_ptr<IApplication> mApp;
    std::shared_ptr<ICursorManager> mCursorManager;
    std::shared_ptr<InputManager> mInputManager;
    std::shared_ptr<Win32InputManager> mWin32Input;
    // The signal handlers of this loop, and those it replaced (restored when it goes).
    std::unique_ptr<StopSignals> mStopSignals;
};

// The one main loop; the window procedure reaches it only through this.
extern WinMainLoop* gWinMainLoop;

}  // namespace Tesmi
