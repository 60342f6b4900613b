/*
 * Owns the program's window and runs its frames. Init reads the display settings, makes the
 * window, then sets up the renderer and zoom on it; Run repeats Step until the application quits.
 * The window procedure acts at once on a few messages, but puts input, move, size, timer and close
 * messages in mWindowEvents, which Step empties before it updates and draws. mWindowed selects
 * between the two window styles and output sizes, so it has to be right before the window is
 * placed or the output size is applied. Shutdown stores the settings while the window still
 * exists, then destroys it.
 */
#include "core/WinMainLoop.h"

#include "core/IApplication.h"
#include "core/ICursorManager.h"
#include "core/IZoomManager.h"
#include "core/OSServices.h"
#include "core/System.h"
#include "core/Win32InputManager.h"
#include "core/WinServices.h"
#include "core/WinZoomInputListener.h"
#include "game/GamesBase.h"
#include "graphics/Renderer.h"
#include "platform/WinError.h"
#include "platform/WinKeys.h"
#include "platform/WinLibrary.h"
#include "platform/WinMessageBox.h"
#include "platform/WinProcess.h"
#include "platform/WinTime.h"
#include "profile/IConfiguration.h"
#include "resources/SoundManager.h"

#include <cctype>
#include <csignal>
#include <cstdio>

#include <signal.h>

namespace Tesmi {

WinMainLoop* gWinMainLoop = nullptr;

namespace {

const wchar_t* const kWindowClass = L"MainWindow";
const UINT_PTR kTimerId = 100;
const UINT kTimerPeriodMs = 1000;
const int kEdgeMargin = 4;
// There is no sizing border or maximize box, so the player can't drag the client area away from
// the game size. PlaceWindowed and the AdjustWindowRect call must use this same style, or the
// computed frame won't fit the real one.
const DWORD kWindowedStyle = WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
const DWORD kFullscreenStyle = WS_POPUP | WS_VISIBLE;

// The range from WM_MOUSEMOVE to WM_MOUSEWHEEL takes in the button and double-click messages that
// lie between them.
bool IsInputMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP || (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL);
}

// Decides which messages wait for the frame step. HandleMessage deals with the others on the spot,
// so a message added here also needs a case in ProcessWindowEvents to have an effect there.
bool IsQueuedMessage(UINT message) {
    return message == WM_MOVE || message == WM_SIZE || message == WM_CLOSE || message == WM_SYSCOLORCHANGE ||
           message == WM_DISPLAYCHANGE || message == WM_TIMER || message == WM_ACTIVATEAPP ||
           IsInputMessage(message);
}

bool IsDisplayMessage(UINT message) {
    return message == WM_SYSCOLORCHANGE || message == WM_DISPLAYCHANGE;
}

// Set by SIGTERM or SIGINT; the next frame closes the game.
volatile std::sig_atomic_t sStopSignalled = 0;

// A message box up (a start-up error waiting for its OK) closes too, so
// that the code that showed it goes on to its end.
void OnStopSignal(int) {
    // The flag goes up before the boxes close, so code that resumes after a box finds the stop
    // already noted.
    sStopSignalled = 1;
    Platform::CloseMessageBoxesForStop();
}

// What a second start tells before it ends.
constexpr const char* kAlreadyRunningText =
    "The game is already running on this display. Its window has been brought to the front.";

}  // namespace

// The signals that end the program close it as the window's close does,
// without the question: the frame step sees the flag.
struct WinMainLoop::StopSignals {
    struct sigaction oldTerm {};
    struct sigaction oldInt {};

    StopSignals() {
        // A signal left over from an earlier loop must not close this one.
        sStopSignalled = 0;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        // System calls that a signal interrupts are resumed where the system allows it, instead of
        // failing with EINTR in code that doesn't expect it.
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, &oldTerm);
        sigaction(SIGINT, &action, &oldInt);
    }
    ~StopSignals() {
        sigaction(SIGTERM, &oldTerm, nullptr);
        sigaction(SIGINT, &oldInt, nullptr);
    }
};

// The handlers are in place from construction, so a signal that comes during Init is remembered
// and acted on in the first Step.
WinMainLoop::WinMainLoop() : mStopSignals(std::make_unique<StopSignals>()) {
    gWinMainLoop = this;
}

WinMainLoop::~WinMainLoop() {
    // When one loop replaces another, the new one is constructed before the old one is destroyed.
    // The pointer then belongs to the new loop and must stay.
    if (gWinMainLoop == this) gWinMainLoop = nullptr;
}

void WinMainLoop::CloseIfSignalled(IApplication& app) {
    if (!sStopSignalled) return;
    // Clearing the flag makes one signal count once. If the application is already quitting,
    // nothing more is done with it.
    sStopSignalled = 0;
    if (app.IsQuitting()) return;
    // The locations and the profile are saved as after a confirmed close.
    app.RequestExit();
    // RequestExit may leave the application running; a signal does not accept that, so the quit is
    // then forced.
    if (!app.IsQuitting()) app.ForceQuit();
}

// Only preferredX marks a missing position; preferredY is ignored in that case. With a work area
// of 1920 x 1040 and a window of 1030 x 800, x is (1920 - 1030) / 2 = 445 and y is 0.382 * 240 =
// 91.68, cut to 91. A stored position of (1900, 0) first becomes (1900, 4); since 1900 + 1030
// passes 1916, x is then pulled back to 886.
POINT WinMainLoop::WindowedPosition(const RECT& workArea, int width, int height, int preferredX, int preferredY) {
    if (preferredX == -1) {
        const int freeHeight = (workArea.bottom - workArea.top) - height;
        return POINT{workArea.left + ((workArea.right - workArea.left) - width) / 2,
                     workArea.top + static_cast<LONG>(0.382 * freeHeight)};
    }
    POINT position{std::max<LONG>(preferredX, workArea.left + kEdgeMargin),
                   std::max<LONG>(preferredY, workArea.top + kEdgeMargin)};
    // The right and bottom limits are applied last, so they win over the left and top ones when
    // the window is too large to meet both.
    if (position.x + width >= workArea.right - kEdgeMargin) position.x = workArea.right - kEdgeMargin - width;
    if (position.y + height >= workArea.bottom - kEdgeMargin) position.y = workArea.bottom - kEdgeMargin - height;
    return position;
}

// The order matters: settings before the window, the window before the renderer, and the zoom's
// source size before ApplyOutputSize gives it a target. The members that Step uses, mApp among
// them, are set at the very end, so Step must not run before Init has returned.
void WinMainLoop::Init() {
    auto app = System::GetApplication();
    if (auto config = System::GetConfiguration()) {
        int screenMode = 1;
        config->GetInt("ScreenMode", &screenMode, 1);
        config->GetInt("PreferredX", &mPreferredX, -1);
        config->GetInt("PreferredY", &mPreferredY, -1);
        // Only a stored 0 means windowed. A missing value reads as 1, and without a configuration
        // mWindowed keeps its initial false, so both start in full screen.
        mWindowed = screenMode == 0;
    }
    mInstance = GetModuleHandleA(nullptr);
    // This comes before any window is made, so a second start ends without having opened a game
    // window.
    EnsureSingleInstance(*app);
    RegisterWindowClass();

    int desktopWidth, desktopHeight;
    GetDesktopSize(desktopWidth, desktopHeight);
    // A game as large as the desktop in either direction leaves no room for a frame: 1024 x 768 on
    // a 1024 x 768 desktop is forced to full screen, on 1920 x 1080 it is not. Without OS services
    // the desktop size is 0 x 0, which forces it too.
    mForcedFullscreen = app->GetWidth() >= desktopWidth || app->GetHeight() >= desktopHeight;
    if (!mForcedFullscreen && mWindowed) {
        app->SetWindowedAllowed(true);
        app->SetFullscreenAllowed(true);
        app->SetFullscreenWanted(false);
    } else {
        mWindowed = false;
        app->SetWindowedAllowed(!mForcedFullscreen);
        app->SetFullscreenAllowed(true);
        app->SetFullscreenWanted(true);
    }

    app->Prepare();
    CreateMainWindow();

    if (auto renderer = System::GetRenderer()) {
        mOsData.mWindow = mWindow;
        // Without a device nothing could be drawn; start-up ends here.
        if (!renderer->Init(&mOsData, app->GetWidth(), app->GetHeight()))
            throw std::string("create device failed");
        renderer->SetVSync(true);
    }

    if (auto zoom = System::GetZoomManager()) {
        zoom->SetSourceSize(app->GetWidth(), app->GetHeight());
        zoom->SetCenter(app->GetWidth() * 0.5f, app->GetHeight() * 0.5f);
        zoom->SetZoom(0.0);
    }
    ApplyOutputSize();
    if (auto zoom = System::GetZoomManager()) {
        zoom->Init();
        // Arrow and plus/minus keys pan and zoom the view; listeners added later follow it.
        if (auto input = System::GetInputManager())
            input->AddListener(std::make_shared<WinZoomInputListener>(zoom.get()));
    }

    GiveServicesTheWindow();
    SetActiveWindow(mWindow);
    SetFocus(mWindow);
    if (auto sound = System::GetSoundManager()) sound->Init();

    app->Start();
    ShowMainWindow();

    mApp = app;
    mCursorManager = System::GetCursorManager();
    mInputManager = System::GetInputManager();
    mWin32Input = std::dynamic_pointer_cast<Win32InputManager>(mInputManager);
}

// Registers a message named after the application, so that copies of the same game agree on its
// number. A nonzero mNotifyMessage also records that the check has been made, which lets this be
// called ahead of Init without a second check there.
void WinMainLoop::EnsureSingleInstance(IApplication& app) {
    if (mNotifyMessage != 0) return;  // this instance was let through already
    mNotifyMessage = RegisterWindowMessageW((L"Notify" + app.GetAppNameW()).c_str());
    // The last error must be read directly after the registration, because another system call in
    // between could overwrite it.
    if (GetLastError() != ERROR_ALREADY_EXISTS || !app.IsSingleInstance()) return;
    // The running instance gets this in HandleMessage, where wParam 0 makes it restore its window.
    // It is posted before the message box, so the window comes up without waiting for the OK. A
    // failed registration gives 0, which must not be broadcast.
    if (mNotifyMessage != 0) PostMessageW(HWND_BROADCAST, mNotifyMessage, 0, 0);
    // Not in silence: the player started it and waits for a window.
    std::fprintf(stderr, "%s\n", kAlreadyRunningText);
    MessageBoxA(nullptr, kAlreadyRunningText, "2D Game Message", MB_OK);
    ExitProcess(0);
}

void WinMainLoop::RegisterWindowClass() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &WinMainLoop::MainWindowProc;
    windowClass.hInstance = mInstance;
    windowClass.hIcon = LoadIconA(mInstance, "IDI_MAIN_ICON");
    // When no icon has that name, the one with the numeric id 101 is tried; the cast passes the
    // number where a name is expected.
    if (!windowClass.hIcon) windowClass.hIcon = LoadIconA(mInstance, reinterpret_cast<LPCSTR>(std::uintptr_t{101}));
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);
}

// CreateMainWindow calls this before Init has set mApp, hence the detour through System.
void WinMainLoop::GetGameSize(int& width, int& height) const {
    if (auto zoom = System::GetZoomManager()) {
        zoom->GetGameSize(width, height);
    } else {
        // Until a zoom manager exists the game is shown unscaled.
        width = mApp ? mApp->GetWidth() : System::GetApplication()->GetWidth();
        height = mApp ? mApp->GetHeight() : System::GetApplication()->GetHeight();
    }
}

void WinMainLoop::GetDesktopSize(int& width, int& height) const {
    auto services = System::GetOSServices();
    width = services ? services->GetScreenWidth() : 0;
    height = services ? services->GetScreenHeight() : 0;
}

// Does nothing when the OS services are of another class. It runs right after each window
// creation, so that the services have the handle before start-up goes on.
void WinMainLoop::GiveServicesTheWindow() {
    if (auto services = std::dynamic_pointer_cast<WinServices>(System::GetOSServices()))
        services->SetWindow(mWindow);
}

// Serves both start-up and a change of display mode. The Place methods create the window if there
// is none and otherwise restyle the existing one, so the handle given to the renderer stays valid.
void WinMainLoop::CreateMainWindow() {
    auto app = System::GetApplication();
    if (mWindowed) {
        int width, height;
        GetGameSize(width, height);
        RECT outer{0, 0, width, height};
        // Grows the client rectangle by the frame and caption, so left and top turn negative. With
        // 3 pixel borders and a 29 pixel top, 1024 x 768 becomes {-3, -29, 1027, 771}, which is
        // 1030 x 800 outside.
        AdjustWindowRect(&outer, kWindowedStyle, FALSE);
        PlaceWindowed(outer.right - outer.left, outer.bottom - outer.top);
    } else {
        PlaceFullscreen();
    }
    // Without a window nothing can be drawn or closed; start-up ends here.
    if (!mWindow) throw std::string("create main window failed");
    ShowWindow(mWindow, SW_SHOWNORMAL);
    UpdateWindow(mWindow);
    // Messages sent during creation arrive while mWindow is still null and fail the comparison in
    // HandleMessage, so the active state is read directly here.
    app->SetActive(GetForegroundWindow() == mWindow);
    mMinimized = false;
    mAppMinimized = false;
    app->OnFullscreenChanged(!mWindowed);
    // Setting a timer with the same window and id replaces the earlier one, so repeated mode
    // changes don't pile up timers.
    SetTimer(mWindow, kTimerId, kTimerPeriodMs, nullptr);
}

void WinMainLoop::PlaceWindowed(int width, int height) {
    RECT workArea{0, 0, 0, 0};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    POINT position = WindowedPosition(workArea, width, height, mPreferredX, mPreferredY);
    if (!mWindow) {
        mWindow = CreateWindowExW(0, kWindowClass, System::GetApplication()->GetWindowTitle().c_str(),
                                  kWindowedStyle, position.x, position.y, width, height, nullptr, nullptr,
                                  mInstance, nullptr);
        GiveServicesTheWindow();
    } else {
        SetWindowLongW(mWindow, GWL_STYLE, static_cast<LONG>(kWindowedStyle));
        SetWindowLongW(mWindow, GWL_EXSTYLE, 0);
        // SWP_FRAMECHANGED is needed for the new style to take effect; without it the window would
        // keep its old frame.
        SetWindowPos(mWindow, HWND_NOTOPMOST, position.x, position.y, width, height,
                     SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    }
}

void WinMainLoop::PlaceFullscreen() {
    int width, height;
    GetDesktopSize(width, height);
    if (!mWindow) {
        mWindow = CreateWindowExW(0, kWindowClass, System::GetApplication()->GetWindowTitle().c_str(),
                                  kFullscreenStyle, 0, 0, width, height, nullptr, nullptr, mInstance, nullptr);
        GiveServicesTheWindow();
    } else {
        SetWindowLongW(mWindow, GWL_STYLE, static_cast<LONG>(kFullscreenStyle));
        SetWindowLongW(mWindow, GWL_EXSTYLE, static_cast<LONG>(WS_EX_APPWINDOW));
        SetWindowPos(mWindow, nullptr, 0, 0, width, height, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    }
}

// In a window the output is the game size, in full screen the whole desktop. Zoom and renderer get
// the same numbers and must stay in step, so call this after each change of mWindowed.
void WinMainLoop::ApplyOutputSize() {
    int width, height;
    if (mWindowed) {
        GetGameSize(width, height);
    } else {
        GetDesktopSize(width, height);
    }
    if (auto zoom = System::GetZoomManager()) zoom->SetTargetSize(width, height, !mWindowed);
    if (auto renderer = System::GetRenderer()) {
        renderer->SetViewport(0, 0, width, height);
        renderer->ChangeDisplayMode(!mWindowed, width, height);
    }
}

void WinMainLoop::ShowMainWindow() {
    if (System::GetApplication()->MayActivateWindow()) {
        ShowWindow(mWindow, SW_SHOW);
        SetForegroundWindow(mWindow);
    } else {
        // Shows the window without taking the focus from the program the player is using.
        ShowWindow(mWindow, SW_SHOWNA);
    }
}

void WinMainLoop::RestoreWindow() {
    if (!mWindow) return;
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement needs the length filled in beforehand.
    placement.length = sizeof placement;
    GetWindowPlacement(mWindow, &placement);
    if (placement.showCmd == SW_SHOWMINIMIZED) ShowWindow(mWindow, SW_RESTORE);
    SetForegroundWindow(mWindow);
}

// Forced full screen turns a request for a window into one for full screen, which then usually
// ends at the equality test. mWindowed has to change before CreateMainWindow and ApplyOutputSize,
// as both read it.
void WinMainLoop::SetWindowed(bool windowed) {
    if (mForcedFullscreen) windowed = false;
    if (windowed == mWindowed) return;
    mWindowed = windowed;
    CreateMainWindow();
    ApplyOutputSize();
    if (auto zoom = System::GetZoomManager()) zoom->Recalculate();
    ShowMainWindow();
    if (auto input = System::GetInputManager()) input->ReleaseAll();
}

void WinMainLoop::Run(int, char**) {
    auto app = System::GetApplication();
    while (!app->IsQuitting()) {
        // The application only states its wish; the switch is made here, between frames. When full
        // screen is forced, the second test may hold in each pass, but SetWindowed then returns
        // without a change.
        if (mWindowed && app->WantsFullscreen()) SetWindowed(false);
        if (!mWindowed && !app->WantsFullscreen()) SetWindowed(true);
        if (app->IsLoading()) Sleep(2);
        if (!Step()) break;
    }
}

bool WinMainLoop::Step() {
    MSG message;
    // Empties the whole message queue before the frame goes on. Dispatching runs MainWindowProc,
    // which fills mWindowEvents for the call below.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    ProcessWindowEvents();
    if (mApp) CloseIfSignalled(*mApp);
    // Messages were handled above, so the one that ends the pause or restores the window still
    // gets through. The short sleep keeps the idle loop from using a full processor core.
    if (mPaused || mMinimized) {
        Sleep(1);
        return true;
    }
    // An inactive game stands still but is still drawn, so a visible window in the background
    // keeps its picture.
    if (mApp->IsActive()) {
        if (mInputManager) mInputManager->Poll();
        mApp->Update();
    }
    UpdateCursor(*mApp);
    mApp->Draw();
    return true;
}

void WinMainLoop::UpdateCursor(IApplication& app) {
    if (!mCursorManager) return;
    // Without an input manager the mouse counts as outside, which leads to the default cursor.
    const bool overGame = mInputManager && mInputManager->IsMouseInside();
    if (app.IsActive() && !app.WantsDefaultCursor() && overGame) {
        if (app.UsesSystemCursor()) {
            mCursorManager->SetCursor(app.GetCursorType());
        } else {
            mCursorManager->HideCursor();
        }
    } else {
        mCursorManager->SetDefaultCursor();
    }
}

void WinMainLoop::StoreWindowSettings() {
    // Without a window the display mode and position are still defaults or
    // unconfirmed; storing them would overwrite the player's settings.
    auto config = System::GetConfiguration();
    if (!mWindow || !config) return;
    config->SetInt("ScreenMode", mWindowed ? 0 : 1);
    config->SetInt("PreferredX", mPreferredX);
    config->SetInt("PreferredY", mPreferredY);
}

void WinMainLoop::Shutdown() {
    mApp.reset();
    mCursorManager.reset();
    mInputManager.reset();
    mWin32Input.reset();
    // Remembered because mWindow is null by the time the configuration is saved.
    // StoreWindowSettings also needs the window, so it runs before the window is destroyed.
    const bool hadWindow = mWindow != nullptr;
    StoreWindowSettings();
    if (mWindow) {
        ShowWindow(mWindow, SW_HIDE);
        DestroyWindow(mWindow);
        mWindow = nullptr;
    }
    // Writes only what the application's shutdown has not written already.
    auto config = System::GetConfiguration();
    if (hadWindow && config) config->Save();
    GamesBase::ReleaseStatics();
}

// A close stays the last entry, since nothing is accepted behind it until the queue is emptied.
// Timers merge only when adjacent: after [TIMER] another is dropped, after [TIMER, MOVE] it is
// added. The two display messages count as one kind wherever they stand, so [SYSCOLORCHANGE, MOVE]
// drops a DISPLAYCHANGE.
bool WinMainLoop::QueueWindowEvent(const WindowEvent& event) {
    if (!mWindowEvents.empty()) {
        const UINT last = mWindowEvents.back().message;
        if (last == WM_CLOSE) return false;
        if (event.message == WM_TIMER && last == WM_TIMER) return false;
        if (IsDisplayMessage(event.message)) {
            for (const WindowEvent& queued : mWindowEvents) {
                if (IsDisplayMessage(queued.message)) return false;
            }
        }
    }
    mWindowEvents.push_back(event);
    return true;
}

void WinMainLoop::ProcessWindowEvents() {
    while (!mWindowEvents.empty()) {
        // The event is copied and removed before it is handled, because a handler can cause new
        // window messages that append to the queue. The loop also takes those in the same pass.
        const WindowEvent event = mWindowEvents.front();
        mWindowEvents.pop_front();
        const bool mainWindow = event.window == mWindow;
        switch (event.message) {
            case WM_MOVE:
                // Positions in full screen or while minimized are not taken over, so the player's
                // last windowed position survives them.
                if (mainWindow && mWindowed) {
                    WINDOWPLACEMENT placement{};
                    placement.length = sizeof placement;
                    // The placement gives the corner of the outer frame, which is what window
                    // creation takes; the message itself carries the corner of the client area.
                    if (GetWindowPlacement(mWindow, &placement) &&
                        (placement.showCmd == SW_SHOWNORMAL || placement.showCmd == SW_SHOW)) {
                        mPreferredX = placement.rcNormalPosition.left;
                        mPreferredY = placement.rcNormalPosition.top;
                    }
                }
                break;
            case WM_SIZE:
                if (mainWindow) {
                    const bool minimized = event.wParam == SIZE_MINIMIZED;
                    // The application hears only of changes, not of each resize.
                    if (minimized != mAppMinimized) {
                        mAppMinimized = minimized;
                        System::GetApplication()->SetMinimized(minimized);
                    }
                }
                break;
            case WM_CLOSE:
                if (mainWindow) {
                    if (auto input = System::GetInputManager()) input->UnfreezeMouse();
                    System::GetApplication()->OnCloseRequest();
                }
                break;
            case WM_TIMER:
                System::GetApplication()->OnTimer();
                break;
            default:
                // Display and activation messages also end up here and are dropped. Input is
                // dropped too until Init has set mWin32Input. Note that lParam is passed ahead of
                // wParam.
                if (IsInputMessage(event.message) && mWin32Input)
                    mWin32Input->HandleWindowMessage(event.message, event.lParam, event.wParam, event.window);
                break;
        }
    }
}

LRESULT WinMainLoop::MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages can arrive while no loop or application exists; they get the system's default
    // handling.
    if (!gWinMainLoop || !System::GetApplication()) return DefWindowProcW(window, message, wParam, lParam);
    return gWinMainLoop->HandleMessage(window, message, wParam, lParam);
}

LRESULT WinMainLoop::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto app = System::GetApplication();
    // Acts at once rather than through the queue, so the state changes even when QueueWindowEvent
    // drops the event.
    if (message == WM_ACTIVATEAPP && window == mWindow) app->SetActive(wParam != 0);
    if (IsQueuedMessage(message)) {
        QueueWindowEvent(WindowEvent{window, message, wParam, lParam});
        switch (message) {
            case WM_SIZE:
                // Set here and not from the queued event, so Step sees it even if the event was
                // dropped behind a close. mAppMinimized separately tracks what the application was
                // last told.
                mMinimized = wParam == SIZE_MINIMIZED;
                break;
            case WM_SYSKEYDOWN:
                // Only Alt+F4 reaches the default handling, which asks to close.
                if (wParam != VK_F4) return 0;
                break;
            case WM_CLOSE:
                // The default handling would destroy the window. Leaving it out lets the
                // application decide when the queued event reaches OnCloseRequest.
                return -1;
            default:
                break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
        // A message box owned by this window disables it while open, so the game is inactive until
        // the box is closed.
        case WM_ENABLE:
            app->SetActive(wParam != 0);
            break;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // The pair marks the window as painted, though nothing is drawn here. Without it
            // WM_PAINT would keep coming and the message loop in Step would not run dry.
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_QUERYOPEN:
            // Returning 0 keeps a minimized window from being opened.
            if (!app->MayActivateWindow()) return 0;
            break;
        case WM_ERASEBKGND:
        case WM_SETCURSOR:
            // The default handling would erase the picture or put back the class cursor, against
            // the frame's drawing and UpdateCursor.
            return 1;
        case WM_ENDSESSION:
            app->ForceQuit();
            break;
        case WM_SYSCHAR: {
            const int character = std::tolower(static_cast<int>(wParam & 0xFF));
            // Swallows Alt+Enter and Alt+R, which the default handling would look up as menu keys.
            // Upper case is folded first, so 'R' matches as 'r'.
            if ((wParam & ~WPARAM{0xFF}) == 0 && (character == '\r' || character == 'r')) return 0;
            break;
        }
        case WM_SYSCOMMAND:
            // The system uses the low four bits of wParam itself, so they are masked off: 0xF172
            // still matches SC_MONITORPOWER, 0xF170. In lParam, -1 means the display is turning
            // on, 1 low power and 2 off.
            if ((wParam & 0xFFF0) == SC_MONITORPOWER && app->HandlesMonitorPower()) {
                if (lParam == -1) mPaused = false;
                if (lParam == 1 || lParam == 2) mPaused = true;
                return 0;
            }
            if ((wParam & 0xFFF0) == SC_SCREENSAVE && app->BlocksScreenSaver()) return 0;
            break;
        default:
            // The number is known only at run time, so it can't be a case label. The broadcast
            // reaches other windows as well; only the main one responds.
            if (message == mNotifyMessage && mNotifyMessage != 0 && window == mWindow) {
                if (wParam == 0) RestoreWindow();
                return 0;
            }
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace Tesmi
