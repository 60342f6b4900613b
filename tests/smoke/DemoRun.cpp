#include "DemoRun.h"
#include "PointerJump.h"

#include "core/FileUtils.h"
#include "core/WinMainLoop.h"
#include "core/WinSystem.h"
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "platform/WinWindow.h"
#include "platform/d3d9/D3D9.h"
#include "support/BackBuffer.h"
#include "support/FocusReportFilter.h"
#include "support/SystemScope.h"

#include <SDL.h>

#include <cstring>
#include <memory>

namespace Smoke {

// The game's application, reporting each drawn frame. It does not insist on
// being the only instance: other test programs of the same product may run.
class DemoRun::ScriptedApp : public Tesmi::GameApp {
public:
    explicit ScriptedApp(DemoRun& run) : mRun(run) {}
    void Draw() override {
        GameApp::Draw();
        mRun.OnFrameDrawn();
    }
    bool IsSingleInstance() override { return false; }

private:
    DemoRun& mRun;
};

// The platform registry making the scripted application.
class DemoRun::Registry : public Tesmi::WinSystem {
public:
    explicit Registry(DemoRun& run) : mRun(run) {}

protected:
    void CreateApplication() override {
        auto app = std::make_shared<ScriptedApp>(mRun);
        mRun.mApp = app.get();
        mApplication = app;
    }

private:
    DemoRun& mRun;
};

namespace {

// Puts the working folder back after the registry moved to the program's.
class WorkingFolderScope {
public:
    explicit WorkingFolderScope(const std::string& folder) : mPrevious(Tesmi::GetCurrentFolder()) {
        Tesmi::ChangeDir(folder);
    }
    ~WorkingFolderScope() { Tesmi::ChangeDir(mPrevious); }

private:
    std::string mPrevious;
};

SDL_Window* Window() { return Platform::GetSdlWindow(Tesmi::gWinMainLoop->GetWindow()); }

Uint32 WindowId() { return SDL_GetWindowID(Window()); }

// The X server's own pointer is moved to where a scripted event points, so a
// crossing or motion event it sends late (after a window is remapped, say)
// reports the same place instead of where the pointer happened to rest.
void MovePointer(int x, int y) { SDL_WarpMouseInWindow(Window(), x, y); }

}  // namespace

int DemoRun::Run(const std::string& contentFolder, FrameScript script, const std::string& arguments) {
    mScript = std::move(script);
    mFrame = 0;
    mFramesPastLoading = 0;
    mHitFrameLimit = false;
    WorkingFolderScope folder(contentFolder);
    TestSupport::FocusReportFilter focusReports;
    auto registry = std::make_shared<Registry>(*this);
    TestSupport::SystemScope scope(registry);
    std::string commandLine = arguments;
    char* argv[] = {commandLine.data()};
    const int code = registry->Run(1, argv);
    mApp = nullptr;
    return code;
}

void DemoRun::OnFrameDrawn() {
    ++mFrame;
    // The loading thread runs in real time while frames that show nothing new
    // take next to none: frames drawn while it runs do not count against the limit.
    if (!mApp->IsLoading()) ++mFramesPastLoading;
    if (mScript) mScript(*this, mFrame);
    if (mFramesPastLoading >= kMaxFrames && !mApp->IsQuitting()) {
        mHitFrameLimit = true;
        mApp->ForceQuit();
    }
    mClock.Advance(kFrameMs);
}

std::vector<std::uint32_t> DemoRun::ReadFrame(int& width, int& height) const {
    return TestSupport::ReadBackBuffer(width, height);
}

void DemoRun::PointAt(int x, int y) const {
    MovePointer(x, y);
    MoveMouse(x, y);
}

bool DemoRun::JumpPointer(int x, int y) const {
    int left = 0, top = 0;
    SDL_GetWindowPosition(Window(), &left, &top);
    return JumpPointerOnDesktop(left + x, top + y);
}

void DemoRun::MoveMouse(int x, int y) const {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId();
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

void DemoRun::PressMouse(int x, int y, bool down) const {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowId();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void DemoRun::TypeText(const char* utf8) const {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = WindowId();
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
}

void DemoRun::CloseWindow() const {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = WindowId();
    SDL_PushEvent(&event);
}

}  // namespace Smoke
