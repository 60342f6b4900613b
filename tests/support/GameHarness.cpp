#include "support/GameHarness.h"
#include "support/HarnessDrawing.h"

#include "core/Crc32.h"
#include "core/FileUtils.h"
#include "core/FrameClock.h"
#include "core/IZoomManager.h"
#include "core/Random.h"
#include "core/System.h"
#include "core/WinMainLoop.h"
#include "core/WinSystem.h"
#include "game/GamesBase.h"
#include "game/Item.h"
#include "game/TakeUseGamesBase.h"
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "graphics/widgets/ButtonEx.h"
#include "platform/CRuntime.h"
#include "platform/WinKeys.h"
#include "platform/WinMouse.h"
#include "platform/WinWindow.h"
#include "platform/WinWindowInternal.h"
#include "platform/d3d9/D3D9.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "resources/ResourceManager.h"
#include "scene/BaseObject.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/EngineDemoScreen.h"
#include "shell/TMenuScreen.h"
#include "shell/TMenuWidget.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TWidgetUpdatable.h"
#include "support/BackBuffer.h"
#include "support/ClickAim.h"
#include "support/FocusReportFilter.h"
#include "support/SystemScope.h"

#include <SDL.h>
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>
#include <cstring>
#include <filesystem>

namespace TestSupport {

namespace {


const char* const kSoundGroups[] = {Tesmi::GameApp::kResourceGroup, Tesmi::GameApp::kCommonGroup,
                                    Tesmi::GameApp::kRoomGroup, Tesmi::GameApp::kShellGroup,
                                    Tesmi::GameApp::kWowScreenGroup,
                                    // The minigames' own groups.
                                    "RotateGame",
                                    "MacroHGame",
                                    "TwoMatchingMinigame",
                                    "TrapMiniGame",
                                    "RiddleMinigame",
                                    "HiddenMatchingElements",
                                    "Labirynth",
                                    "CampGame",
                                    "MacroD2Game",
                                    "MacroD3Game",
                                    "MacroE1",
                                    // Chapter K keeps its sounds in its first scene's group.
                                    "MacroK1",
                                    // So does chapter I.
                                    "MacroI1",
};

// A game screen by its game name, any other screen by its class without namespaces.
std::string ScreenName(Tesmi::Widget& screen) {
    if (auto* game = dynamic_cast<Tesmi::GamesBase*>(&screen)) return game->GetClassName();
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(screen).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(screen).name();
    std::free(demangled);
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

SDL_Window* Window() { return Platform::GetSdlWindow(Tesmi::gWinMainLoop->GetWindow()); }

Uint32 WindowId() { return SDL_GetWindowID(Window()); }

// The cursor the program polls is simulated at the window pixel, so what it
// sees does not wait on the X server; the server's own pointer goes there too.
void MovePointer(int x, int y) {
    HWND window = Tesmi::gWinMainLoop->GetWindow();
    POINT screen{x, y};
    ClientToScreen(window, &screen);
    Platform::SimulateCursor(screen.x, screen.y, window);
    SDL_WarpMouseInWindow(Window(), x, y);
}

// Ends the simulated cursor when the run ends.
class SimulatedCursorScope {
public:
    SimulatedCursorScope() = default;
    ~SimulatedCursorScope() { Platform::StopSimulatingCursor(); }
    SimulatedCursorScope(const SimulatedCursorScope&) = delete;
    SimulatedCursorScope& operator=(const SimulatedCursorScope&) = delete;
};

int Round(float value) { return static_cast<int>(std::lround(value)); }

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

void SeedEverything() {
    Tesmi::SRand(GameHarness::kSeed);
    Tesmi::SeedRandom(GameHarness::kSeed);
    Platform::CrtSrand(GameHarness::kSeed);
    std::srand(GameHarness::kSeed);
    // The glimmer's timer and pool are the program's, so each run starts them afresh.
    Tesmi::TakeUseGamesBase::ResetGlimmer();
}

}  // namespace

// The game's application reporting its screens and sounds. It does not insist
// on being the only instance: other test programs of the product may run.
class GameHarness::ScriptedApp : public Tesmi::GameApp {
public:
    explicit ScriptedApp(GameHarness& harness) : mHarness(harness) {}
    bool IsSingleInstance() override { return false; }
    // Loading threads started by an update finish before its frame is drawn,
    // so every run meets their ends at the same frame.
    void UpdateApplication(float seconds) override {
        GameApp::UpdateApplication(seconds);
        JoinLoadingThread();
        if (Tesmi::IsResourceLoaderBusy()) Tesmi::WaitForResourceLoader();
    }
    std::shared_ptr<Tesmi::SoundInstance> PlaySoundEx(int slot, int pan, float volume, bool looping) override {
        mHarness.RecordSound(slot, volume, looping);
        return GameApp::PlaySoundEx(slot, pan, volume, looping);
    }

protected:
    void OnScreenPushed(Tesmi::Widget& screen) override { mHarness.mScreenLog.push_back("push " + ScreenName(screen)); }
    void OnScreenRemoved(Tesmi::Widget& screen) override {
        mHarness.mScreenLog.push_back("remove " + ScreenName(screen));
    }

private:
    GameHarness& mHarness;
};

// The main loop whose run is the script: the harness steps it frame by frame.
class GameHarness::Loop : public Tesmi::WinMainLoop {
public:
    explicit Loop(GameHarness& harness) : mHarness(harness) {}
    void Run(int, char**) override { mHarness.RunScript(); }

private:
    GameHarness& mHarness;
};

class GameHarness::Registry : public Tesmi::WinSystem {
public:
    explicit Registry(GameHarness& harness) : mHarness(harness) {}

    void CreatePlatformObjects() override {
        WinSystem::CreatePlatformObjects();
        auto loop = std::make_shared<Loop>(mHarness);
        mHarness.mLoop = loop.get();
        mMainLoop = loop;
    }

protected:
    void CreateApplication() override {
        auto app = std::make_shared<ScriptedApp>(mHarness);
        mHarness.mApp = app.get();
        mApplication = app;
    }

private:
    GameHarness& mHarness;
};

namespace {
bool sDrawingByDefault = true;
}  // namespace

void SetDrawingByDefault(bool on) { sDrawingByDefault = on; }
bool DrawingByDefault() { return sDrawingByDefault; }

GameHarness::GameHarness() : GameHarness(std::string()) {}

GameHarness::GameHarness(const std::string& dataHome)
    : mDataHome(dataHome.empty() ? mHome.Path() : dataHome), mDrawing(sDrawingByDefault) {
    if (const char* previous = std::getenv("XDG_DATA_HOME")) mPreviousDataHome = previous;
    setenv("XDG_DATA_HOME", mDataHome.c_str(), 1);
    // Only the screen mode is stored, so the window opens at the game's size.
    Tesmi::MakeFolderPath(UserFolder());
    Tesmi::SetDataFolder(UserFolder());
    {
        Tesmi::ProfileManager seed;
        seed.SetInt("ScreenMode", 0);
        seed.Save();
    }
    Tesmi::SetDataFolder("");
    // Damaged files kept aside by tests run before belong to no run of the game.
    Tesmi::TakeKeptAsideFiles();
}

GameHarness::~GameHarness() {
    Tesmi::SetDataFolder("");
    if (mPreviousDataHome.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", mPreviousDataHome.c_str(), 1);
}

int GameHarness::RunFromLaunch(Script script, const std::string& contentFolder, const std::string& arguments) {
    mFromLaunch = true;
    const int code = Run(std::move(script), contentFolder, arguments);
    mFromLaunch = false;
    return code;
}

int GameHarness::Run(Script script, const std::string& contentFolder, const std::string& arguments) {
    mScript = std::move(script);
    mArguments = arguments;
    mFrame = 0;
    mHitFrameLimit = false;
    mScreenLog.clear();
    mSounds.clear();
    // A cutscene named by an earlier run's command line is not this run's.
    Tesmi::gStartCutscene.clear();
    Tesmi::gHasStartCutscene = false;
    SeedEverything();
    // Drawing is a switch of the process's device: back on for whatever runs next.
    D3D9Stand::SetBackBufferDrawing(mDrawing && !mDrawingOnRead);
    struct DrawingScope {
        ~DrawingScope() { D3D9Stand::SetBackBufferDrawing(true); }
    } drawing;
    WorkingFolderScope folder(contentFolder);
    FocusReportFilter reports(true);
    SimulatedCursorScope cursor;
    auto registry = std::make_shared<Registry>(*this);
    SystemScope scope(registry);
    std::string commandLine = mArguments;
    char* argv[] = {commandLine.data()};
    // The program's own log goes to standard output: it is read after the
    // run, printed again, and a callback saved without its function fails the test.
    // A run that ends in an exception still ends the capture and shows its log.
    struct Capture {
        Capture() { testing::internal::CaptureStdout(); }
        ~Capture() {
            if (!taken) std::fputs(testing::internal::GetCapturedStdout().c_str(), stdout);
        }
        std::string Take() {
            taken = true;
            return testing::internal::GetCapturedStdout();
        }
        bool taken = false;
    } capture;
    const int code = registry->Run(1, argv);
    const std::string log = capture.Take();
    std::fputs(log.c_str(), stdout);
    EXPECT_EQ(log.find(kUnsavedCallback), std::string::npos) << "a save wrote a callback as empty:\n" << log;
    mApp = nullptr;
    mLoop = nullptr;
    return code;
}

void GameHarness::RunScript() {
    auto app = Tesmi::System::GetApplication();
    // The application seeded its generator from the clock; the script starts from fixed seeds.
    SeedEverything();
    // The game draws its own cursor: every run starts with it at the same place.
    float x = kPointerHomeX, y = kPointerHomeY;
    GameToWindow(x, y);
    MovePointer(Round(x), Round(y));
    Step();
    MoveMouse(kPointerHomeX, kPointerHomeY);
    if (!mApp->StartsOnEngineDemo() && !mFromLaunch) WaitForMenu();
    if (mScript && !app->IsQuitting()) mScript(*this);
    for (int i = 0; i < kMaxFramesAfterScript && !app->IsQuitting(); ++i) Step();
    if (!app->IsQuitting()) {
        mHitFrameLimit = true;
        app->ForceQuit();
    }
}

void GameHarness::WaitForMenu() {
    constexpr int kMaxSteps = 200;
    Tesmi::TMenuScreen* menu = nullptr;
    // Through the start-up road to the menu, then until it has a profile or asks for a name.
    const auto waiting = [&] {
        menu = dynamic_cast<Tesmi::TMenuScreen*>(mApp->GetTopScreen());
        return !mApp->IsQuitting() && (!menu || (!Profile() && !menu->IsCreateFrameShown()));
    };
    for (int i = 0; i < kMaxSteps && waiting(); ++i) Step(kLongFrameMs);
    if (menu && menu->IsCreateFrameShown() && !Profile()) {
        if (mFirstProfileName.empty()) return;
        TypeText(mFirstProfileName);
        PressKey(VK_RETURN);
    }
    if (!menu || !Profile()) ADD_FAILURE() << "the main menu did not come up with a profile";
}

namespace {

// Fails the test once for a top screen that stays wholly behind its opaque
// fader for longer than any set-up the scripted clock lets a screen take: a
// player would be left on a black screen.
void CheckNotLeftBlack(Tesmi::GameApp* app, int frameMs) {
    constexpr int kLongestBlackMs = 15000;
    static const Tesmi::Widget* sBlackScreen = nullptr;  // the top screen last seen wholly faded out
    static int sBlackMs = 0;                             // for how long
    static bool sBlackReported = false;
    const auto* top = dynamic_cast<const Tesmi::TGameBaseWidget*>(app ? app->GetTopScreen() : nullptr);
    const auto& fader = top ? top->GetScreenFader() : nullptr;
    const bool black = fader && fader->mVisible && fader->GetFade() >= 1.0f;
    if (!black || top != sBlackScreen) {
        sBlackScreen = black ? top : nullptr;
        sBlackMs = 0;
        sBlackReported = false;
        return;
    }
    sBlackMs += frameMs;
    if (sBlackMs > kLongestBlackMs && !sBlackReported) {
        sBlackReported = true;
        const auto* game = dynamic_cast<const Tesmi::GamesBase*>(top);
        ADD_FAILURE() << "the screen " << (game ? game->GetClassName() : std::string("(not a game screen)"))
                      << " stays black behind its fader for " << sBlackMs / 1000 << " s";
    }
}

}  // namespace

void GameHarness::Step(int frameMs) {
    // A loading the script started between two frames is over before the next.
    mApp->JoinLoadingThread();
    if (Tesmi::IsResourceLoaderBusy()) Tesmi::WaitForResourceLoader();
    mLoop->Step();
    ++mFrame;
    mClock.Advance(frameMs);
    CheckNotLeftBlack(mApp, frameMs);
    if (mFrameWatch) {
        // A copy runs, so that the watch may set itself empty.
        const std::function<void()> watch = mFrameWatch;
        watch();
    }
}

void GameHarness::Frames(int count) {
    auto app = Tesmi::System::GetApplication();
    for (int i = 0; i < count && app && !app->IsQuitting(); ++i) Step();
}

void GameHarness::Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds * 1000.0f / kFrameMs))); }

void GameHarness::Redraw() { Step(0); }

void GameHarness::Wait(float seconds) {
    auto app = Tesmi::System::GetApplication();
    const int count = static_cast<int>(std::ceil(seconds * 1000.0f / kLongFrameMs));
    for (int i = 0; i < count && app && !app->IsQuitting(); ++i) Step(kLongFrameMs);
    // One more frame takes the last stretch.
    Frames(1);
}

// A long frame is the longest the application's frame clock takes whole.
static_assert(GameHarness::kLongFrameMs == static_cast<int>(Tesmi::FrameClock::kMaxFrameTime * 1000 + 0.5f));

void GameHarness::LongFrame() {
    auto app = Tesmi::System::GetApplication();
    if (app && !app->IsQuitting()) Step(kLongFrameMs);
}

bool GameHarness::OpenRoom() {
    // The room sets up once its group is loaded, under the loading screen.
    constexpr int kMaxFrames = 300;
    // New game opens chapter A; the demo room is where the profile continues.
    if (const std::shared_ptr<Tesmi::PlayerProfile> profile = Profile()) profile->SetCurrentLocation("DemoRoomScreen");
    ClickClip(Tesmi::TMenuScreen::kPlayClip);
    // Its fader holds the clicks until the room has faded in.
    const auto open = [this] {
        if (!Room() || !Room()->IsReady()) return false;
        const auto& fader = Room()->GetScreenFader();
        return !fader || !fader->mVisible;
    };
    for (int i = 0; i < kMaxFrames && !open(); ++i) Frames(1);
    if (!open()) return false;
    Frames(1);
    return true;
}

void GameHarness::PushScreen(std::shared_ptr<Tesmi::Widget> screen) {
    mApp->PushScreen(std::move(screen), false);
    Frames(1);
}

void GameHarness::ClickClip(const std::string& path, int clicks) {
    auto* screen = mApp ? mApp->GetTopGameScreen() : nullptr;
    Tesmi::Scene* scene = screen ? screen->GetScene() : nullptr;
    const boost::shared_ptr<Tesmi::Clip> clip = scene ? scene->FindClip(path) : nullptr;
    const auto controller =
        clip ? boost::dynamic_pointer_cast<Tesmi::TWidgetControler>(clip->GetContent()) : nullptr;
    const boost::shared_ptr<Tesmi::Widget> button = controller ? controller->GetWidget() : nullptr;
    if (!button) {
        ADD_FAILURE() << "the top screen has no button anchored to the clip " << path;
        return;
    }
    const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
    const float x = static_cast<float>(at.mX) + static_cast<float>(button->mWidth) / 2;
    const float y = static_cast<float>(at.mY) + static_cast<float>(button->mHeight) / 2;
    if (clicks == 1) {
        ClickOn(*this, *button, x, y, "the clip " + path);
        return;
    }
    MoveMouse(x, y);
    if (ClickChecks())
        if (const std::string fault = AimFault(*this, *button, x, y); !fault.empty())
            ADD_FAILURE() << "clicks on the clip " << path << " at (" << x << ", " << y << ") miss it: " << fault;
    for (int i = 0; i < clicks; ++i) {
        PushButtonEvent(x, y, true, false);
        PushButtonEvent(x, y, false, false);
    }
    Frames(1);
}

void GameHarness::GameToWindow(float& x, float& y) const {
    if (auto zoom = Tesmi::System::GetZoomManager()) {
        const Tesmi::TesmiVector2 window = zoom->GameToWindowPixels(Tesmi::TesmiVector2(x, y));
        x = window.x;
        y = window.y;
    }
}

bool GameHarness::ObjectCentre(const std::string& name, float& x, float& y) const {
    Tesmi::BaseObject* object = Tesmi::FindBaseObject(name.c_str()).Get();
    const auto button = object ? object->GetButton() : nullptr;
    if (!button) {
        ADD_FAILURE() << "no scene object with a button named " << name;
        return false;
    }
    const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
    x = static_cast<float>(at.mX) + static_cast<float>(button->mWidth) / 2;
    y = static_cast<float>(at.mY) + static_cast<float>(button->mHeight) / 2;
    return true;
}

void GameHarness::MoveMouse(float x, float y) {
    GameToWindow(x, y);
    MovePointer(Round(x), Round(y));
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId();
    event.motion.which = kScriptedMouseId;
    event.motion.x = Round(x);
    event.motion.y = Round(y);
    SDL_PushEvent(&event);
    Frames(1);
}

void GameHarness::PressMouse(float x, float y, bool down, bool right) {
    PushButtonEvent(x, y, down, right);
    Frames(1);
}

void GameHarness::PushButtonEvent(float x, float y, bool down, bool right) {
    GameToWindow(x, y);
    MovePointer(Round(x), Round(y));
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowId();
    event.button.which = kScriptedMouseId;
    event.button.button = right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = Round(x);
    event.button.y = Round(y);
    SDL_PushEvent(&event);
}

void GameHarness::ClickAt(float x, float y) {
    MoveMouse(x, y);
    PressMouse(x, y, true);
    PressMouse(x, y, false);
}

void GameHarness::RightClickAt(float x, float y) {
    MoveMouse(x, y);
    PressMouse(x, y, true, true);
    PressMouse(x, y, false, true);
}

void GameHarness::HoverObject(const std::string& name) {
    float x = 0, y = 0;
    if (ObjectCentre(name, x, y)) MoveMouse(x, y);
}

void GameHarness::PressObject(const std::string& name) {
    float x = 0, y = 0;
    if (ObjectCentre(name, x, y)) PressMouse(x, y, true);
}

void GameHarness::ReleaseObject(const std::string& name) {
    float x = 0, y = 0;
    if (ObjectCentre(name, x, y)) PressMouse(x, y, false);
}

void GameHarness::ClickObject(const std::string& name) {
    float x = 0, y = 0;
    if (!ObjectCentre(name, x, y)) return;
    ClickOn(*this, *Tesmi::FindBaseObject(name.c_str()).Get()->GetButton(), x, y, name);
}

void GameHarness::PressKey(int virtualKey) {
    // The SDL key the platform's own mapping turns into that virtual key:
    // characters by their code, other keys by their scancode.
    SDL_Keycode code = SDLK_UNKNOWN;
    for (int c = 1; c < 128 && code == SDLK_UNKNOWN; ++c)
        if (Platform::VirtualKeyOf(c) == static_cast<UINT>(virtualKey)) code = c;
    for (int s = 0; s < SDL_NUM_SCANCODES && code == SDLK_UNKNOWN; ++s) {
        const SDL_Keycode key = SDL_SCANCODE_TO_KEYCODE(static_cast<SDL_Scancode>(s));
        if (Platform::VirtualKeyOf(key) == static_cast<UINT>(virtualKey)) code = key;
    }
    if (code == SDLK_UNKNOWN) {
        ADD_FAILURE() << "no key of the platform gives the virtual-key code " << virtualKey;
        return;
    }
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = WindowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = code;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        SDL_PushEvent(&event);
        Frames(1);
    }
}

void GameHarness::CloseWindow() {
    RequestClose();
    // A game screen's HUD asks first.
    const Tesmi::TMenuWidget* hud = Hud();
    if (hud && hud->IsYesNoVisible()) AnswerHudQuestion(true);
}

void GameHarness::RequestClose() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = WindowId();
    SDL_PushEvent(&event);
    Frames(1);
}

void GameHarness::DropItemOnObject(const std::string& item, const std::string& object) {
    Tesmi::DemoRoomScreen* room = Room();
    const boost::shared_ptr<Tesmi::Item> held = room ? room->GetHeldItem() : nullptr;
    if (!held || held->GetName() != item) {
        ADD_FAILURE() << "dropping " << item << " on " << object << ": " << item << " is not on the cursor";
        return;
    }
    // The held item follows the pointer and its button lies in front, so the
    // press over the object lands on the item and drops it there.
    float x = 0, y = 0;
    if (ObjectCentre(object, x, y)) ClickOn(*this, *Tesmi::FindBaseObject(object.c_str()).Get()->GetButton(), x, y, object);
}

void GameHarness::ClickHudButton(const std::string& name) {
    // The HUD of whichever game screen is on top.
    auto* top = mApp ? dynamic_cast<Tesmi::GamesBase*>(mApp->GetTopScreen()) : nullptr;
    auto* hud = top ? dynamic_cast<Tesmi::TMenuWidget*>(top->GetHud().get()) : nullptr;
    const std::shared_ptr<Tesmi::ButtonEx> button = hud ? hud->FindButton(name) : nullptr;
    if (!button) {
        ADD_FAILURE() << "the top screen's HUD has no button " << name;
        return;
    }
    // The HUD's buttons lie in the unzoomed view; the click goes to the game
    // point under that window pixel.
    Tesmi::TesmiVector2 at(button->mX + static_cast<float>(button->mWidth) / 2,
                           button->mY + static_cast<float>(button->mHeight) / 2);
    if (auto zoom = Tesmi::System::GetZoomManager()) at = zoom->WindowPixelsToGame(zoom->ViewToWindowPixels(at));
    // Not aimed through the checks: a bubble's catcher lets the HUD's buttons take their clicks.
    ClickAt(at.x, at.y);
}

void GameHarness::RecordSound(int slot, float volume, bool looping) {
    std::string id = "#" + std::to_string(slot);
    if (auto resources = Tesmi::System::GetResourceManager()) {
        for (const char* group : kSoundGroups)
            for (const std::string& candidate : resources->GetGroupIds(group))
                if (const auto* res = resources->GetRes(Tesmi::ResourceManager::kSound, candidate))
                    if (static_cast<const Tesmi::ResourceManager::SoundRes*>(res)->mSoundId == slot) id = candidate;
    }
    mSounds.push_back({id, looping, volume, slot});
}

std::vector<std::string> GameHarness::AfterRoad(const std::vector<std::string>& rest) {
    // The title loading screen leaves when its loading ends, while the intro plays.
    std::vector<std::string> log = {"push TSplashScreen", "push LoadingScreen", "remove TSplashScreen",
                                    "push WowScreen",     "remove LoadingScreen", "push TMenuScreen",
                                    "remove WowScreen"};
    log.insert(log.end(), rest.begin(), rest.end());
    return log;
}

bool GameHarness::SoundStarted(const std::string& id) const {
    return std::any_of(mSounds.begin(), mSounds.end(), [&](const SoundStart& s) { return s.id == id; });
}

long GameHarness::SoundCount(const std::string& id) const {
    return std::count_if(mSounds.begin(), mSounds.end(), [&](const SoundStart& s) { return s.id == id; });
}

Tesmi::DemoRoomScreen* GameHarness::Room() const {
    return mApp ? dynamic_cast<Tesmi::DemoRoomScreen*>(mApp->GetTopScreen()) : nullptr;
}

Tesmi::TMenuWidget* GameHarness::Hud() const {
    Tesmi::GamesBase* screen = TopScreen();
    return screen ? dynamic_cast<Tesmi::TMenuWidget*>(screen->GetHud().get()) : nullptr;
}

std::string GameHarness::HoverText() const { return Room() ? Room()->GetHoverText() : std::string(); }
std::string GameHarness::DescriptionText() const { return Room() ? Room()->GetDescriptionText() : std::string(); }
std::string GameHarness::MessageText() const { return Room() ? Room()->GetMessageText() : std::string(); }

std::shared_ptr<Tesmi::PlayerProfile> GameHarness::Profile() const { return Tesmi::GamesBase::GetCurrentProfile(); }

std::string GameHarness::UserFolder() const { return mDataHome + "/Sarnwick/Velmorrow/"; }

std::vector<std::string> GameHarness::UserFiles() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(UserFolder(), ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void GameHarness::DrawCurrentFrame() {
    // As a step before its drawing: what the script started loading is in.
    mApp->JoinLoadingThread();
    if (Tesmi::IsResourceLoaderBusy()) Tesmi::WaitForResourceLoader();
    struct DeviceScope {
        const bool drawing = D3D9Stand::BackBufferDrawing();
        const bool pacing = D3D9Stand::PresentPacing();
        DeviceScope() {
            D3D9Stand::SetBackBufferDrawing(true);
            D3D9Stand::SetPresentPacing(false);
        }
        ~DeviceScope() {
            D3D9Stand::SetPresentPacing(pacing);
            D3D9Stand::SetBackBufferDrawing(drawing);
        }
    } device;
    mApp->Draw();
}

std::vector<std::uint32_t> GameHarness::ReadFrame(int& width, int& height) {
    width = height = 0;
    if (!mDrawing) {
        ADD_FAILURE() << "the harness draws nothing into the window (SetDrawing(false)): a test that reads "
                         "the frame keeps drawing or draws on read (SetDrawingOnRead)";
        return {};
    }
    if (mDrawingOnRead) {
        if (!mApp || !mLoop) {
            ADD_FAILURE() << "a frame is read outside a run";
            return {};
        }
        // A paused loop draws no frame, and the last one it drew is not kept.
        if (mLoop->IsPaused()) {
            ADD_FAILURE() << "drawing on read, a frame of a paused game cannot be read";
            return {};
        }
        DrawCurrentFrame();
    }
    return ReadBackBuffer(width, height);
}

std::uint32_t GameHarness::FrameChecksum() {
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = ReadFrame(width, height);
    return Tesmi::UpdateCrc32(pixels.size() * sizeof(std::uint32_t), 0xFFFFFFFFu, pixels.data());
}

}  // namespace TestSupport
