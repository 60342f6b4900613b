#pragma once
// The framework's own smallest application: a window with the game's names and
// size that draws nothing and quits when the window is closed. The program
// runs it until the game's application takes its place.
#include "core/IApplication.h"

namespace Tesmi {

class FrameworkApp : public IApplication {
public:
    bool HandleArguments(int, char**) override { return true; }
    void Prepare() override {}
    void Start() override {}
    void Shutdown() override { mQuit = true; }
    void Update() override {}
    // Without a renderer nothing paces the frames; a short pause keeps the
    // loop from spinning a processor core.
    void Draw() override;
    void OnCloseRequest() override { mQuit = true; }
    void ForceQuit() override { mQuit = true; }
    void RequestExit() override {}
    bool IsQuitting() override { return mQuit; }
    bool WantsFullscreen() override { return !mWindowedAllowed || (mFullscreenAllowed && mFullscreenWanted); }
    bool IsActive() override { return mActive; }
    void SetActive(bool active) override { mActive = active; }
    void SetMinimized(bool) override {}
    bool IsRunning() override { return mActive; }
    bool BlocksScreenSaver() override { return false; }
    bool HandlesMonitorPower() override { return false; }
    bool WantsDefaultCursor() override { return false; }
    bool IsSingleInstance() override { return true; }
    std::wstring GetAppNameW() override { return L"Velmorrow"; }
    std::wstring GetWindowTitle() override { return L"Velmorrow"; }
    int GetWidth() override { return 1024; }
    int GetHeight() override { return 768; }
    void OnTimer() override {}
    void OnFullscreenChanged(bool) override {}
    void SetFullscreenAllowed(bool allowed) override { mFullscreenAllowed = allowed; }
    void SetWindowedAllowed(bool allowed) override { mWindowedAllowed = allowed; }
    void SetFullscreenWanted(bool wanted) override { mFullscreenWanted = wanted; }
    bool MayActivateWindow() override { return true; }
    bool UsesSystemCursor() override { return true; }
    CursorType GetCursorType() override { return CURSOR_POINTER; }
    bool IsLoading() override { return false; }
    std::string GetCompanyName() override { return "Sarnwick"; }
    std::string GetProductName() override { return "Velmorrow"; }

private:
    bool mQuit = false;
    bool mActive = true;
    bool mFullscreenAllowed = true;
    bool mWindowedAllowed = true;
    bool mFullscreenWanted = false;
};

}  // namespace Tesmi
