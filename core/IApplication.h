#pragma once
// The application as the registry and the main loop drive it: arguments,
// preparation before the window, start, frame update and draw, close
// requests, activity, quitting, window size and title, cursor choice.
#include "core/CursorType.h"

#include <string>

namespace Tesmi {

class IApplication {
public:
    virtual ~IApplication() = default;

    virtual bool HandleArguments(int count, char** arguments) = 0;
    virtual void Prepare() = 0;
    virtual void Start() = 0;
    virtual void Shutdown() = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;
    virtual void OnCloseRequest() = 0;
    virtual void ForceQuit() = 0;
    virtual void RequestExit() = 0;
    virtual bool IsQuitting() = 0;
    virtual bool WantsFullscreen() = 0;
    virtual bool IsActive() = 0;
    virtual void SetActive(bool active) = 0;
    virtual void SetMinimized(bool minimized) = 0;
    virtual bool IsRunning() = 0;
    virtual bool BlocksScreenSaver() = 0;
    virtual bool HandlesMonitorPower() = 0;
    virtual bool WantsDefaultCursor() = 0;
    virtual bool IsSingleInstance() = 0;
    virtual std::wstring GetAppNameW() = 0;
    virtual std::wstring GetWindowTitle() = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual void OnTimer() = 0;
    virtual void OnFullscreenChanged(bool fullscreen) = 0;
    virtual void SetFullscreenAllowed(bool allowed) = 0;
    virtual void SetWindowedAllowed(bool allowed) = 0;
    virtual void SetFullscreenWanted(bool wanted) = 0;
    virtual bool MayActivateWindow() = 0;
    virtual bool UsesSystemCursor() = 0;
    virtual CursorType GetCursorType() = 0;
    virtual bool IsLoading() = 0;
    virtual std::string GetCompanyName() = 0;
    virtual std::string GetProductName() = 0;
};

}  // namespace Tesmi
