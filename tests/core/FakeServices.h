/*
 * Replaces the services held by the registry with fakes that write their calls into one shared
 * log, which lets a test check start-up, running and shutdown as a single sequence. Registry
 * overrides the creation steps of Tesmi::System, fills the inherited slots with fakes and keeps
 * plain pointers to some of them for adjusting and inspecting. Destructors log too, so the order
 * of release is visible. The log is held by reference throughout and must outlive the registry and
 * its services.
 */
#pragma once
// Recording fakes of the registry's services, and a registry that holds them.
#include "core/IApplication.h"
#include "core/ICursorManager.h"
#include "core/IMainLoop.h"
#include "core/IZoomManager.h"
#include "core/OSServices.h"
#include "core/FileUtils.h"
#include "core/System.h"
#include "core/Win32InputManager.h"
#include "FakeRenderer.h"
#include "support/SystemScope.h"

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace Fakes {

using Log = std::vector<std::string>;

// Simple getters stay out of the log, so polling them does not clutter the sequence a test
// compares. Public fields set the answers and may be changed while a test runs.
class App : public Tesmi::IApplication {
public:
    explicit App(Log& log) : mLog(log) {}
    ~App() override { mLog.push_back("~app"); }

    // Reads the first argument without checking the count, so callers must pass at least one.
    bool HandleArguments(int count, char** arguments) override {
        mLog.push_back("app.HandleArguments " + std::to_string(count) + " " + arguments[0]);
        return mAcceptArguments;
    }
    void Prepare() override { mLog.push_back("app.Prepare"); }
    void Start() override { mLog.push_back("app.Start"); }
    void Shutdown() override {
        mLog.push_back("app.Shutdown");
        // Runs after the log entry, so whatever the hook records comes behind "app.Shutdown". An
        // unset hook is skipped.
        if (mOnShutdown) mOnShutdown();
    }
    void Update() override { mLog.push_back("app.Update"); }
    void Draw() override { mLog.push_back("app.Draw"); }
    void OnCloseRequest() override { mLog.push_back("app.OnCloseRequest"); }
    // Sets a flag that IsQuitting reports; nothing is logged and nothing stops by itself.
    void ForceQuit() override { mQuit = true; }
    void RequestExit() override {}
    bool IsQuitting() override { return mQuit; }
    // Forbidding windowed mode forces full screen even if full screen is forbidden too. Otherwise
    // it must be both allowed and wanted: with the defaults the answer is false, and
    // SetFullscreenWanted(true) turns it to true.
    bool WantsFullscreen() override { return !mWindowedAllowed || (mFullscreenAllowed && mFullscreenWanted); }
    bool IsActive() override { return mActive; }
    void SetActive(bool active) override { mActive = active; }
    void SetMinimized(bool minimized) override { mLog.push_back(minimized ? "app.SetMinimized 1" : "app.SetMinimized 0"); }
    // Follows the same flag as IsActive, so deactivating the application also makes it report that
    // it is not running.
    bool IsRunning() override { return mActive; }
    bool BlocksScreenSaver() override { return false; }
    bool HandlesMonitorPower() override { return mHandlesMonitorPower; }
    bool WantsDefaultCursor() override { return false; }
    bool IsSingleInstance() override { return true; }
    std::wstring GetAppNameW() override { return mAppName; }
    std::wstring GetWindowTitle() override { return L"Test window"; }
    int GetWidth() override { return 1024; }
    int GetHeight() override { return 768; }
    void OnTimer() override { mLog.push_back("app.OnTimer"); }
    void OnFullscreenChanged(bool) override {}
    void SetFullscreenAllowed(bool allowed) override { mFullscreenAllowed = allowed; }
    void SetWindowedAllowed(bool allowed) override { mWindowedAllowed = allowed; }
    void SetFullscreenWanted(bool wanted) override { mFullscreenWanted = wanted; }
    bool MayActivateWindow() override { return true; }
    bool UsesSystemCursor() override { return true; }
    Tesmi::CursorType GetCursorType() override { return Tesmi::CURSOR_HAND; }
    bool IsLoading() override { return false; }
    std::string GetCompanyName() override { return "Sarnwick"; }
    std::string GetProductName() override { return "Velmorrow"; }

    Log& mLog;
    bool mAcceptArguments = true;
    std::function<void()> mOnShutdown;  // runs inside the shutdown
    bool mQuit = false;
    bool mActive = true;
    bool mHandlesMonitorPower = false;
    bool mFullscreenAllowed = true;
    bool mWindowedAllowed = true;
    bool mFullscreenWanted = false;
    // The process id gives each running test process its own name, so tests running in parallel do
    // not share one.
    std::wstring mAppName = L"TesmiTest" + std::to_wstring(::getpid());
};

class OS : public Tesmi::OSServices {
public:
    explicit OS(Log& log) : mLog(log) {}
    ~OS() override { mLog.push_back("~os"); }
    void Startup() override { mLog.push_back("os.Startup"); }
    void Shutdown() override { mLog.push_back("os.Shutdown"); }
    // Time stands still at zero, so code that waits for this clock to advance would never finish.
    double GetTime() override { return 0.0; }
    int GetScreenWidth() override { return mScreenWidth; }
    int GetScreenHeight() override { return mScreenHeight; }
    std::wstring GetClipboardText() override { return L""; }
    void SetClipboardText(const std::string&) override {}
    void Sleep(int) override {}
    void ShowMessage(const std::string&) override {}
    void IgnoreText(const std::string&) override {}
    // Comes straight from malloc: the caller owns the memory and releases it with free.
    void* Allocate(std::size_t size) override { return std::malloc(size); }
    int GetZero() override { return 0; }

    Log& mLog;
    int mScreenWidth = 1280;
    int mScreenHeight = 1024;
};

class Cursor : public Tesmi::ICursorManager {
public:
    explicit Cursor(Log& log) : mLog(log) {}
    // make_shared<Cursor> remembers the concrete type, so this destructor runs even when the last
    // owner is a pointer to the interface.
    virtual ~Cursor() { mLog.push_back("~cursor"); }
    void Init() override { mLog.push_back("cursor.Init"); }
    void Shutdown() override { mLog.push_back("cursor.Shutdown"); }
    bool IsCursorVisible() override { return true; }
    void ShowCursor() override {}
    void HideCursor() override { mLog.push_back("cursor.Hide"); }
    void SetDefaultCursor() override { mLog.push_back("cursor.Default"); }
    // The type is logged as its number, not its name.
    void SetCursor(Tesmi::CursorType type) override { mLog.push_back("cursor.Set " + std::to_string(type)); }
    Log& mLog;
};

class Zoom : public Tesmi::IZoomManager {
public:
    explicit Zoom(Log& log) : mLog(log) {}
    ~Zoom() override { mLog.push_back("~zoom"); }
    void Init() override { mLog.push_back("zoom.Init"); }
    void Shutdown() override { mLog.push_back("zoom.Shutdown"); }
    // Fixed at the same 1024x768 that App reports; keep the two in step.
    void GetGameSize(int& width, int& height) override { width = 1024, height = 768; }
    void SetSourceSize(int, int) override {}
    // The suffix appears just when expand is set, as in "zoom.SetTargetSize 1280x1024 expand".
    void SetTargetSize(int width, int height, bool expand) override {
        mLog.push_back("zoom.SetTargetSize " + std::to_string(width) + "x" + std::to_string(height) +
                       (expand ? " expand" : ""));
    }
    void SetCenter(float, float) override {}
    void SetZoom(double) override {}
    void Recalculate() override {}
    Log& mLog;
};

class Input : public Tesmi::Win32InputManager {
public:
    explicit Input(Log& log) : mLog(log) {}
    ~Input() override { mLog.push_back("~input"); }
    void Poll() override { mLog.push_back("input.Poll"); }
    void UnfreezeMouse() override { mLog.push_back("input.UnfreezeMouse"); }
    bool IsMouseInside() override { return mMouseInside; }
    void ReleaseAll() override { mLog.push_back("input.ReleaseAll"); }
    // Window messages go into their own list, apart from the log, so tests can compare the values.
    // The parameters arrive with lParam first while Message stores wParam first, hence the changed
    // order in the braces.
    void HandleWindowMessage(UINT message, LPARAM lParam, WPARAM wParam, HWND) override {
        mMessages.push_back({message, wParam, lParam});
    }
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    Log& mLog;
    bool mMouseInside = true;
    std::vector<Message> mMessages;
};

class MainLoop : public Tesmi::IMainLoop {
public:
    explicit MainLoop(Log& log) : mLog(log) {}
    ~MainLoop() override { mLog.push_back("~loop"); }
    void Init() override { mLog.push_back("loop.Init"); }
    // Returns at once instead of looping, so the registry goes straight on to its shutdown. It
    // also notes whether a resource manager exists at this point.
    void Run(int count, char**) override {
        mLog.push_back("loop.Run " + std::to_string(count));
        if (Tesmi::System::GetResourceManager()) mLog.push_back("resource manager present");
    }
    void Shutdown() override { mLog.push_back("loop.Shutdown"); }
    bool IsFullscreen() override { return true; }
    Log& mLog;
};

// A registry whose services are the fakes above (or what a test puts in).
class Registry : public Tesmi::System {
public:
    // The fakes receive the caller's log itself, so they can still write to it when the base class
    // releases them after this class's own members are gone.
    explicit Registry(Log& log) : mLog(log) {}

    void CreatePlatformObjects() override {
        auto os = std::make_shared<OS>(mLog);
        auto input = std::make_shared<Input>(mLog);
        // The plain pointer is taken from the concrete type, since the slot exposes just the
        // interface and not the fake's fields.
        mOS = os.get();
        mInput = input.get();
        mOSServices = os;
        mInputManager = input;
        mCursorManager = std::make_shared<Cursor>(mLog);
        // A loop placed in mLoop beforehand is used as it is. mLoop remains a second owner, so
        // clearing the slot alone does not destroy such a loop.
        mMainLoop = mLoop ? mLoop : std::make_shared<MainLoop>(mLog);
        mZoomManager = std::make_shared<Zoom>(mLog);
        mRenderer = std::make_shared<Renderer>(mLog);
    }

    // Makes the platform objects and the application without running.
    void Populate() {
        // Also sets mOS, mInput and, unless mMakeApp is false, mApp. Calling it again replaces the
        // services and leaves earlier copies of these pointers dangling.
        CreatePlatformObjects();
        CreateApplication();
    }
    void SetConfiguration(std::shared_ptr<Tesmi::IConfiguration> config) { mConfiguration = std::move(config); }

    Log& mLog;
    bool mMakeApp = true;
    bool mAppAcceptsArguments = true;
    // Plain views of the fakes; the slots own them.
    App* mApp = nullptr;
    // Valid only while the matching slot holds the object; do not use it after the services are
    // released.
    OS* mOS = nullptr;
    Input* mInput = nullptr;
    std::shared_ptr<Tesmi::IMainLoop> mLoop;

protected:
    void CreateApplication() override {
        // Leaves both mApplication and mApp as they were, which lets a test follow a start without
        // an application.
        if (!mMakeApp) return;
        auto app = std::make_shared<App>(mLog);
        // Copied before the application is published, so set mAppAcceptsArguments before creation;
        // afterwards change the field on mApp.
        app->mAcceptArguments = mAppAcceptsArguments;
        mApp = app.get();
        mApplication = app;
    }
    void CreateConfiguration() override {
        // Logs the data folder before the base class acts, which shows whether the folder was
        // already set when configuration began. The real creation still runs.
        mLog.push_back("config " + Tesmi::GetDataFolder());
        System::CreateConfiguration();
    }
};

using RegistryScope = TestSupport::SystemScope;

}  // namespace Fakes
