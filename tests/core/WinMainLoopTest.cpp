/*
 * Runs the real main loop with a real settings store in a temporary folder, while the application,
 * renderer, input and other services are fakes that write their calls to a shared log. A test
 * normally seeds settings, calls Start, pushes SDL events or sends window messages, calls Step and
 * then reads the log or the window. Settings and changes to the fakes that start-up depends on
 * must be in place before Start, because Init acts on them. The tests of a second start run a
 * disabled test of this program in another process and judge it by its exit code and output.
 */
#include "core/WinMainLoop.h"

#include "FakeServices.h"
#include "core/FileUtils.h"
#include "platform/TestClock.h"
#include "platform/WinKeys.h"
#include "platform/WinMessageBox.h"
#include "profile/ProfileManager.h"
#include "support/FocusReportFilter.h"
#include "support/TestProcess.h"
#include "support/TestSupport.h"
#include "support/TinyWindowManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

using Tesmi::WinMainLoop;

namespace {

using Event = WinMainLoop::WindowEvent;

// Builds an event without a window or lParam, for the queue rules that go by the message alone.
Event Msg(UINT message, WPARAM wParam = 0) {
    return Event{nullptr, message, wParam, 0};
}

// A registry with fakes around a real main loop and a real settings store in
// a temporary data folder, seeded with the given settings.
class WinMainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is set first, so that the settings stores made later read and write in the
        // temporary one.
        Tesmi::SetDataFolder(mDir.Path() + "/");
        mRegistry->mLoop = mLoop;
        mRegistry->Populate();
    }
    void TearDown() override {
        // The registry scope ends while the data folder is still the temporary one; only then is
        // the path cleared for the next test.
        mScope.reset();
        Tesmi::SetDataFolder("");
    }

    // Writes through a store of its own that is gone afterwards, so the loop can get the values
    // only from the file. It has to run before Start, which makes the store the loop uses.
    void Seed(int screenMode, int x, int y) {
        Tesmi::ProfileManager seed;
        seed.SetInt("ScreenMode", screenMode);
        seed.SetInt("PreferredX", x);
        seed.SetInt("PreferredY", y);
        ASSERT_TRUE(seed.Save());
    }

    // The order matters: the configuration goes into the registry, the scope puts the registry in
    // force, and only then can Init find its services. A start-up that is refused throws or ends
    // the process inside Init, so the code after it does not run.
    void Start() {
        mConfig = std::make_shared<Tesmi::ProfileManager>();
        mRegistry->SetConfiguration(mConfig);
        mScope = std::make_unique<Fakes::RegistryScope>(mRegistry);
        mLoop->Init();
        // Moves the start-up calls to mInitLog and leaves mLog empty, so a test sees just what
        // happens after start-up.
        mInitLog.swap(mLog);
    }

    bool Logged(const std::string& entry) const {
        return std::find(mLog.begin(), mLog.end(), entry) != mLog.end();
    }
    long Count(const std::string& entry) const { return std::count(mLog.begin(), mLog.end(), entry); }

    SDL_Window* Window() const { return Platform::GetSdlWindow(mLoop->GetWindow()); }

    // Only queues the key; the next Step handles it. The modifier goes both into the event and
    // into SDL's global state, which keeps it until it is set again, so a test that passes one
    // should reset it.
    void PushKey(SDL_Keycode key, Uint16 mod) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(Window());
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        SDL_SetModState(static_cast<SDL_Keymod>(mod));
        SDL_PushEvent(&event);
    }

    TestSupport::FocusReportFilter mFocusReports;
    TestSupport::TempDir mDir;
    // Stands before mRegistry, which is built with it; members are destroyed in reverse, so the
    // log outlives the registry.
    Fakes::Log mLog;
    Fakes::Log mInitLog;
    std::shared_ptr<WinMainLoop> mLoop = std::make_shared<WinMainLoop>();
    std::shared_ptr<Fakes::Registry> mRegistry = std::make_shared<Fakes::Registry>(mLog);
    std::shared_ptr<Tesmi::ProfileManager> mConfig;
    // Empty until Start or the test itself fills it.
    std::unique_ptr<Fakes::RegistryScope> mScope;
};

}  // namespace

// A 1024x768 window in a 1280x1000 area leaves 256x232 free. An x of -1 asks for centring and the
// stored y is then ignored: x is 256 / 2 = 128 and y is 0.382 * 232 = 88.6, cut to 88. Other
// positions are kept between 4 and 252 across and between 4 and 228 down.
TEST(WinMainLoopPlacementTest, WindowedPositionCentresOrClampsIntoTheWorkArea) {
    const RECT work{0, 0, 1280, 1000};
    const struct {
        int x, y;
        LONG expectedX, expectedY;
    } cases[] = {
        {-1, 7, 128, 88},         // centred, 0.382 of the free height (232)
        {100, 120, 100, 120},     // inside: kept
        {-5000, -5000, 4, 4},     // far left and above
        {5000, 5000, 252, 228},   // far right and below: 4 px inside
        {252, 228, 252, 228},     // just inside stays
    };
    for (const auto& c : cases) {
        POINT p = WinMainLoop::WindowedPosition(work, 1024, 768, c.x, c.y);
        EXPECT_EQ(c.expectedX, p.x) << c.x;
        EXPECT_EQ(c.expectedY, p.y) << c.y;
    }
    // The same size of area, moved by (100, 50), moves the result with it: 100 + 128 = 228. This
    // catches arithmetic that takes the area to begin at 0.
    POINT offset = WinMainLoop::WindowedPosition(RECT{100, 50, 1380, 1050}, 1024, 768, -1, -1);
    EXPECT_EQ(228, offset.x);
    EXPECT_EQ(50 + 88, offset.y);
}

// A timer is dropped only when the last queued event is a timer too, so the one after the key
// stays. A queued display change also absorbs a later colour change or display change, even with a
// key in between. Once a close is queued nothing more is taken.
TEST(WinMainLoopQueueTest, QueueRules) {
    const struct {
        const char* name;
        std::vector<Event> offered;
        std::vector<UINT> kept;
    } cases[] = {
        {"timers collapse", {Msg(WM_TIMER), Msg(WM_TIMER), Msg(WM_KEYDOWN), Msg(WM_TIMER)},
         {WM_TIMER, WM_KEYDOWN, WM_TIMER}},
        {"display changes de-duplicate", {Msg(WM_DISPLAYCHANGE), Msg(WM_KEYDOWN), Msg(WM_SYSCOLORCHANGE), Msg(WM_DISPLAYCHANGE)},
         {WM_DISPLAYCHANGE, WM_KEYDOWN}},
        {"nothing after a close", {Msg(WM_MOVE), Msg(WM_CLOSE), Msg(WM_CLOSE), Msg(WM_KEYDOWN), Msg(WM_TIMER)},
         {WM_MOVE, WM_CLOSE}},
        {"first always queued", {Msg(WM_CLOSE)}, {WM_CLOSE}},
    };
    for (const auto& c : cases) {
        // A fresh loop for each case starts with an empty queue; queueing works without Init or a
        // window.
        WinMainLoop loop;
        for (const Event& event : c.offered) loop.QueueWindowEvent(event);
        std::vector<UINT> kept;
        for (const Event& event : loop.GetWindowEvents()) kept.push_back(event.message);
        EXPECT_EQ(c.kept, kept) << c.name;
    }
}

TEST_F(WinMainLoopTest, WithoutSettingsStartsFullScreen) {
    Start();
    EXPECT_TRUE(mLoop->IsFullscreen());
    EXPECT_TRUE(mRegistry->mApp->WantsFullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST_F(WinMainLoopTest, SmallDesktopForcesFullScreen) {
    Seed(0, 10, 10);
    // A desktop no larger than the 1024x768 window overrides the stored windowed mode, and a later
    // SetWindowed(true) has no effect either. The size must be set before Start, since the
    // decision is made in Init.
    mRegistry->mOS->mScreenWidth = 1024;
    mRegistry->mOS->mScreenHeight = 768;
    Start();
    EXPECT_TRUE(mLoop->IsFullscreen());
    EXPECT_FALSE(mRegistry->mApp->mWindowedAllowed);
    mLoop->SetWindowed(true);
    EXPECT_TRUE(mLoop->IsFullscreen());
}

TEST_F(WinMainLoopTest, OpensWindowedFromSettingsAndStoresThemOnShutdown) {
    Seed(0, 100, 120);
    Start();
    ASSERT_FALSE(mLoop->IsFullscreen());
    int x, y, width, height;
    SDL_GetWindowPosition(Window(), &x, &y);
    SDL_GetWindowSize(Window(), &width, &height);
    EXPECT_EQ(1024, width);
    EXPECT_EQ(768, height);
    // The position is read again after a pass of the loop, because the window may have been moved
    // since it was opened; that later place is the one Shutdown must store.
    mLoop->Step();
    SDL_GetWindowPosition(Window(), &x, &y);
    mLoop->Shutdown();
    EXPECT_EQ(nullptr, mLoop->GetWindow());

    // A new store reads the file back. The defaults, 1 and -1, differ from the expected values, so
    // a setting that was not written fails the check.
    Tesmi::ProfileManager stored;
    int value = -7;
    EXPECT_EQ(0, stored.GetInt("ScreenMode", &value, 1));
    EXPECT_EQ(x, stored.GetInt("PreferredX", &value, -1));
    EXPECT_EQ(y, stored.GetInt("PreferredY", &value, -1));
}

// A start-up that ended before the window was made (refused arguments, no
// display) has no placement of its own to store.
TEST_F(WinMainLoopTest, ShutdownWithoutAWindowLeavesTheStoredPlacementAlone) {
    Seed(0, 100, 120);
    const std::string before = TestSupport::ReadFile(mDir.File("globalcfg.xml"));
    // Guards the comparison at the end, which two empty reads would pass.
    ASSERT_FALSE(before.empty());
    mConfig = std::make_shared<Tesmi::ProfileManager>();
    mRegistry->SetConfiguration(mConfig);
    mScope = std::make_unique<Fakes::RegistryScope>(mRegistry);
    // Init is left out on purpose, so Shutdown finds no window. The file must stay the same byte
    // for byte.
    mLoop->Shutdown();
    EXPECT_EQ(before, TestSupport::ReadFile(mDir.File("globalcfg.xml")));
}

TEST_F(WinMainLoopTest, FailedDeviceEndsStartUpBeforeTheApplicationStarts) {
    mRegistry->SetConfiguration(std::make_shared<Tesmi::ProfileManager>());
    mScope = std::make_unique<Fakes::RegistryScope>(mRegistry);
    // The fake can be fetched only once the scope is in force, and must be told to fail before
    // Init runs. That is why this test does not use Start.
    auto renderer = std::dynamic_pointer_cast<Fakes::Renderer>(Tesmi::System::GetRenderer());
    ASSERT_TRUE(renderer);
    renderer->mInitSucceeds = false;
    std::string error;
    try {
        mLoop->Init();
    } catch (const std::string& text) {
        error = text;
    }
    EXPECT_EQ("create device failed", error);
    EXPECT_FALSE(Logged("app.Start"));
    // Shutdown must also cope with a start-up that stopped halfway.
    mLoop->Shutdown();
}

// Compares whole logs, so the order counts as much as the calls. On start-up the renderer is
// initialised before the sizes and the display mode are set, and the application starts last. A
// later switch sets the sizes anew for the 1280x1024 desktop and finishes by releasing held input,
// so that no key or button stays down across the change.
TEST_F(WinMainLoopTest, OutputFollowsTheDisplayMode) {
    Seed(0, 100, 120);
    Start();
    const Fakes::Log windowed = {"app.Prepare",
                                 "renderer.Init 1024x768",
                                 "renderer.SetVSync 1",
                                 "zoom.SetTargetSize 1024x768",
                                 "renderer.SetViewport 1024x768",
                                 "renderer.ChangeDisplayMode windowed 1024x768",
                                 "zoom.Init",
                                 "app.Start"};
    EXPECT_EQ(windowed, mInitLog);

    mLoop->SetWindowed(false);
    const Fakes::Log fullscreen = {"zoom.SetTargetSize 1280x1024 expand", "renderer.SetViewport 1280x1024",
                                   "renderer.ChangeDisplayMode full 1280x1024", "input.ReleaseAll"};
    EXPECT_EQ(fullscreen, mLog);
    EXPECT_TRUE(mLoop->IsFullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST_F(WinMainLoopTest, SdlEventsArriveAsWindowMessages) {
    Seed(0, 100, 120);
    Start();
    PushKey(SDLK_a, KMOD_NONE);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = SDL_GetWindowID(Window());
    // The two bytes are UTF-8 for U+00E9: (0x03 << 6) | 0x29 = 0xE9, which must arrive as one
    // WM_CHAR.
    std::strcpy(text.text.text, "\xC3\xA9");
    SDL_PushEvent(&text);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = SDL_GetWindowID(Window());
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 300;
    click.button.y = 200;
    SDL_PushEvent(&click);
    mLoop->Step();

    const auto& got = mRegistry->mInput->mMessages;
    // At least three, not exactly three, since the window may receive messages of its own; for the
    // same reason each one is looked up by its type.
    ASSERT_GE(got.size(), 3u);
    auto find = [&](UINT message) {
        return std::find_if(got.begin(), got.end(), [&](const auto& m) { return m.message == message; });
    };
    ASSERT_NE(got.end(), find(WM_KEYDOWN));
    // SDL reports the key as lower-case 'a' (97), while the window message carries the virtual key
    // code 'A' (65).
    EXPECT_EQ(WPARAM{'A'}, find(WM_KEYDOWN)->wParam);
    ASSERT_NE(got.end(), find(WM_CHAR));
    EXPECT_EQ(WPARAM{0xE9}, find(WM_CHAR)->wParam);
    ASSERT_NE(got.end(), find(WM_LBUTTONDOWN));
    // x sits in the low word and y in the high word: 200 * 65536 + 300.
    EXPECT_EQ(MAKELPARAM(300, 200), find(WM_LBUTTONDOWN)->lParam);
}

TEST_F(WinMainLoopTest, CloseRequestsReachTheApplication) {
    Seed(0, 100, 120);
    Start();
    PushKey(SDLK_F4, KMOD_LALT);
    mLoop->Step();
    // SDL would otherwise go on reporting Alt as held for the events that follow.
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(1, Count("app.OnCloseRequest")) << "Alt+F4";
    EXPECT_TRUE(Logged("input.UnfreezeMouse"));

    mLog.clear();
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(Window());
    // Both closes are queued before the loop runs, so the second meets the first still waiting and
    // is dropped by the queue rule.
    SDL_PushEvent(&close);
    SDL_PushEvent(&close);
    mLoop->Step();
    EXPECT_EQ(1, Count("app.OnCloseRequest")) << "a second close while one is queued adds nothing";
    EXPECT_NE(nullptr, mLoop->GetWindow()) << "the close message itself is swallowed";
}

TEST_F(WinMainLoopTest, MinimizedSkipsUpdateAndDrawAndTellsTheApplicationOnce) {
    Seed(0, 100, 120);
    Start();
    // With the clock in the test's hands, time moves only through the loop's own sleeps: two
    // minimized passes take it from 5000 to 5002.
    Platform::TestClock clock(5000);
    SendMessageW(mLoop->GetWindow(), WM_SIZE, SIZE_MINIMIZED, 0);
    mLoop->Step();
    // A repeated minimize message changes nothing, so the application is still told just once.
    SendMessageW(mLoop->GetWindow(), WM_SIZE, SIZE_MINIMIZED, 0);
    mLoop->Step();
    EXPECT_EQ(1, Count("app.SetMinimized 1"));
    EXPECT_FALSE(Logged("app.Update"));
    EXPECT_FALSE(Logged("app.Draw"));
    EXPECT_EQ(DWORD{5002}, timeGetTime()) << "each minimized pass sleeps 1 ms";

    SendMessageW(mLoop->GetWindow(), WM_SIZE, SIZE_RESTORED, 0);
    mLoop->Step();
    EXPECT_EQ(1, Count("app.SetMinimized 0"));
    EXPECT_TRUE(Logged("app.Update"));
    EXPECT_TRUE(Logged("app.Draw"));
}

// Input is polled and the game updated only while the application is active; drawing goes on
// regardless. The cursor falls back to the default while inactive and is set to the game's own
// again afterwards.
TEST_F(WinMainLoopTest, InactiveWindowIsDrawnButNotUpdated) {
    Seed(0, 100, 120);
    Start();
    mRegistry->mApp->mActive = false;
    mLoop->Step();
    EXPECT_TRUE(Logged("app.Draw"));
    EXPECT_FALSE(Logged("app.Update"));
    EXPECT_FALSE(Logged("input.Poll"));
    EXPECT_TRUE(Logged("cursor.Default"));

    mLog.clear();
    mRegistry->mApp->mActive = true;
    mLoop->Step();
    EXPECT_TRUE(Logged("input.Poll"));
    EXPECT_TRUE(Logged("app.Update"));
    EXPECT_TRUE(Logged("cursor.Set 1"));
}

// Without a window manager a window shown takes the keyboard focus, as a
// window of another test program on the shared display does at any moment;
// this test's window goes on being updated.
TEST_F(WinMainLoopTest, AnotherWindowTakingTheFocusLeavesTheTestsWindowActive) {
    Seed(0, 100, 120);
    Start();
    mLoop->Step();
    SDL_Window* other = SDL_CreateWindow("other", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(nullptr, other);
    SDL_ShowWindow(other);
    SDL_GetGlobalMouseState(nullptr, nullptr);  // a round trip: the server's reports are in by then
    // Clears what the first pass logged, so that the update found below must come from a pass
    // after the other window took the focus.
    mLog.clear();
    mLoop->Step();
    mLoop->Step();
    EXPECT_TRUE(Logged("app.Update"));
    SDL_DestroyWindow(other);
}

TEST_F(WinMainLoopTest, WindowTimerTicksOncePerSecondWithoutBacklog) {
    // The clock is replaced before Start, so the timer's first second begins at 1000. Nothing is
    // due at 1999, one tick is due at 2000, and the jump to 7000 brings one more tick instead of
    // five.
    Platform::TestClock clock(1000);
    Start();
    mLoop->Step();
    EXPECT_FALSE(Logged("app.OnTimer"));
    clock.Advance(999);
    mLoop->Step();
    EXPECT_FALSE(Logged("app.OnTimer"));
    clock.Advance(1);
    mLoop->Step();
    EXPECT_EQ(1, Count("app.OnTimer"));
    clock.Advance(5000);  // a stalled frame
    mLoop->Step();
    EXPECT_EQ(2, Count("app.OnTimer"));
}

TEST_F(WinMainLoopTest, MonitorPowerPausesOnlyWhenTheApplicationHandlesIt) {
    Seed(0, 100, 120);
    Start();
    // In this system command the last value is 2 when the display is being shut off and -1 when it
    // is powering on. The loop pauses only if the application says it handles the message; while
    // paused, Step does not draw.
    SendMessageW(mLoop->GetWindow(), WM_SYSCOMMAND, SC_MONITORPOWER, 2);
    EXPECT_FALSE(mLoop->IsPaused());
    mRegistry->mApp->mHandlesMonitorPower = true;
    SendMessageW(mLoop->GetWindow(), WM_SYSCOMMAND, SC_MONITORPOWER, 2);
    EXPECT_TRUE(mLoop->IsPaused());
    mLoop->Step();
    EXPECT_FALSE(Logged("app.Draw"));
    SendMessageW(mLoop->GetWindow(), WM_SYSCOMMAND, SC_MONITORPOWER, static_cast<LPARAM>(-1));
    EXPECT_FALSE(mLoop->IsPaused());
}

// The second start is a fresh process of this program that runs the test
// named: it takes the first instance's application name and data folder from
// these variables.
constexpr const char* kFirstInstanceName = "TESMI_TEST_FIRST_INSTANCE";
constexpr const char* kFirstInstanceData = "TESMI_TEST_FIRST_INSTANCE_DATA";

TEST_F(WinMainLoopTest, SecondInstanceNotifiesTheFirstAndExitsWithZero) {
    Seed(0, 100, 120);
    Start();
    const std::string before = TestSupport::ReadFile(mDir.File("globalcfg.xml"));
    // Minimized and out of the foreground, the window can pass the last check only if the second
    // start's notice brings it back.
    SDL_MinimizeWindow(Window());
    SetForegroundWindow(nullptr);
    const std::wstring name = mRegistry->mApp->GetAppNameW();
    std::string told;
    // Exit code 0 means that the other process ended inside Init: had Init returned, the
    // ADD_FAILURE there would have made the code nonzero.
    EXPECT_EQ(0, TestSupport::RunTestProcess("WinMainLoopTest.DISABLED_StartsAsASecondInstance",
                                             {{kFirstInstanceName, std::string(name.begin(), name.end())},
                                              {kFirstInstanceData, mDir.Path() + "/"}},
                                             &told));
    EXPECT_EQ(before, TestSupport::ReadFile(mDir.File("globalcfg.xml")));
    // Not in silence: on standard error, and in a box to the player.
    const std::string line = "The game is already running on this display.";
    // The notice must begin a line of its own, at the very start or after a newline. The copy
    // behind "box: " does not count here and is checked separately.
    EXPECT_TRUE(told.compare(0, line.size(), line) == 0 || told.find("\n" + line) != std::string::npos) << told;
    EXPECT_NE(told.find("box: " + line), std::string::npos) << told;

    // The notice arrives as a message, so the running loop needs a pass to act on it.
    mLoop->Step();
    EXPECT_EQ(mLoop->GetWindow(), GetForegroundWindow()) << "the notice raises the running window";
}

// A second start's box, told on standard error instead of waiting for a click.
static void TellSecondStartBoxes() {
    // Answers at once with IDOK; a real box would keep the other process waiting for a click
    // nobody makes.
    Platform::SetMessageBoxHandler([](HWND, const std::string& text, const std::string&, UINT) {
        std::fprintf(stderr, "box: %s\n", text.c_str());
        return IDOK;
    });
}

// Run by the test above as the second instance: a start that reaches the end
// of the loop's set-up fails.
TEST_F(WinMainLoopTest, DISABLED_StartsAsASecondInstance) {
    TellSecondStartBoxes();
    const char* name = std::getenv(kFirstInstanceName);
    const char* data = std::getenv(kFirstInstanceData);
    ASSERT_TRUE(name && data);
    // Replaces the temporary folder from SetUp with the first instance's, so that both processes
    // share one settings file.
    Tesmi::SetDataFolder(data);
    // The name has to match the first instance's before Start, since that is how the second start
    // recognises it.
    mRegistry->mApp->mAppName.assign(name, name + std::strlen(name));
    Start();
    ADD_FAILURE() << "a second instance ends inside Init";
}

// A second start, here with a data folder of its own, ends before it makes
// any folder there.
TEST_F(WinMainLoopTest, RefusedSecondStartMakesNoFolders) {
    Seed(0, 100, 120);
    Start();
    SetForegroundWindow(nullptr);
    TestSupport::TempDir otherHome;
    const std::wstring name = mRegistry->mApp->GetAppNameW();
    // Goes through the registry's Run instead of the loop's Init alone. XDG_DATA_HOME points to an
    // empty folder, so anything created before the refusal would show up there.
    EXPECT_EQ(0, TestSupport::RunTestProcess("WinMainLoopTest.DISABLED_RunsAsASecondStart",
                                             {{kFirstInstanceName, std::string(name.begin(), name.end())},
                                              {"XDG_DATA_HOME", otherHome.Path()}}));
    EXPECT_TRUE(std::filesystem::is_empty(otherHome.Path()));
    mLoop->Step();
    EXPECT_EQ(mLoop->GetWindow(), GetForegroundWindow()) << "the second start reached the first";
}

// Run by the test above as the second start.
TEST_F(WinMainLoopTest, DISABLED_RunsAsASecondStart) {
    TellSecondStartBoxes();
    const char* name = std::getenv(kFirstInstanceName);
    ASSERT_TRUE(name);
    mRegistry->mApp->mAppName.assign(name, name + std::strlen(name));
    mRegistry->mMakeApp = false;  // keeps the application with the first instance's name
    // Run takes the place of Start here, so the scope is set up by hand.
    Fakes::RegistryScope scope(mRegistry);
    // Run takes writable strings as main does; the single empty argument stands in the program
    // name's place.
    char argument[] = "";
    char* arguments[] = {argument};
    mRegistry->Run(1, arguments);
    ADD_FAILURE() << "a second start ends inside Run";
}

// With a window manager that puts the frame where the client asked to be
// (the client then stands a title bar lower), the client still stands where
// the settings place it, also after each switch to full screen and back, and
// that place is what is stored.
TEST(WinMainLoopFramedTest, AFramedWindowKeepsItsPlaceAcrossFullScreenAndBack) {
    // The display must outlive RunTest, which runs the disabled test below as a client of it.
    TestSupport::ManagedDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "a private X server with the window manager";
    EXPECT_TRUE(display.RunTest("WinMainLoopTest.DISABLED_FramedWindowKeepsItsPlace"));
}

// Run by the test above on its display.
TEST_F(WinMainLoopTest, DISABLED_FramedWindowKeepsItsPlace) {
    Seed(0, 100, 120);
    Start();
    ASSERT_FALSE(mLoop->IsFullscreen());
    // The window manager is another process: the loop runs until the window
    // has stood still for 100 ms (3 s at most), so that every answer is in.
    const auto settled = [this] {
        std::pair<int, int> last{-1, -1};
        for (int i = 0, still = 0; i < 300 && still < 10; ++i) {
            mLoop->Step();
            SDL_Delay(10);
            std::pair<int, int> now;
            SDL_GetWindowPosition(Window(), &now.first, &now.second);
            still = now == last ? still + 1 : 0;
            last = now;
        }
        return last;
    };
    EXPECT_EQ(std::make_pair(100, 120), settled());
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(Window(), &top, &left, &bottom, &right);
    // Without a frame the position checks would pass without testing anything.
    EXPECT_EQ(TestSupport::kTinyTitleBar, top) << "the window is framed";
    // Two rounds, because a title bar's height added on each switch would push the window further
    // down every time.
    for (int round = 1; round <= 2; ++round) {
        mLoop->SetWindowed(false);
        // Waits for the full-screen change to finish, so that a late answer from the window
        // manager cannot mix with the switch back. The position itself is not needed.
        settled();
        mLoop->SetWindowed(true);
        EXPECT_EQ(std::make_pair(100, 120), settled()) << "back to a window, time " << round;
    }
    mLoop->Shutdown();
    Tesmi::ProfileManager stored;
    int value = 0;
    // The stored place equals the seeded one, so the next start opens where this one did, without
    // the title bar's height added.
    EXPECT_EQ(100, stored.GetInt("PreferredX", &value, -1));
    EXPECT_EQ(120, stored.GetInt("PreferredY", &value, -1));
}
