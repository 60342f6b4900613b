/*
 * Drives the application base class, mainly by calling Start, Update, Draw and Shutdown directly
 * and watching the effects. The fixture makes an AppRegistry the current System, with settings
 * held in memory and a clock the test moves, and MakeApp builds a TestApp on top. The derived
 * classes count or record calls, which shows what reached the application, a widget or the
 * settings store, and on which thread. Start can launch a loading thread that calls into TestApp,
 * so that thread must be joined before the application is destroyed.
 */
#include "core/TesmiAppBase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "animation/ParticleTestSupport.h"
#include "core/FileUtils.h"
#include "core/IMainLoop.h"
#include "core/System.h"
#include "core/Win32InputManager.h"
#include "core/WinServices.h"
#include "core/WinZoomManager.h"
#include "graphics/widgets/Widget.h"
#include "graphics/widgets/WidgetManager.h"
#include "platform/TestClock.h"
#include "platform/WinMessageBox.h"
#include "profile/IConfiguration.h"
#include "resources/DSoundManager.h"
#include "resources/ResourceManager.h"
#include "scene/TapEffect.h"
#include "support/SystemScope.h"
#include "support/TestSupport.h"

using namespace Tesmi;

namespace {

// Settings kept in memory; counts the saves.
class MemoryConfig : public IConfiguration {
public:
    // Keeps a copy from the moment of saving, so that a test can tell what was stored from what
    // was only set.
    bool Save() override {
        ++saves;
        saved = values;
        return true;
    }
    // Strings and booleans are not kept: reads give the default and writes are dropped. The
    // switches the tests look at, such as Muted, pass through the integer calls.
    std::string GetString(const char*, std::string* out, const std::string& def) override { return *out = def; }
    int GetInt(const char* key, int* out, int def) override {
        const auto found = values.find(key);
        return *out = found != values.end() ? found->second : def;
    }
    bool GetBool(const char*, bool* out, bool def) override { return *out = def; }
    void SetString(const char*, const std::string&) override {}
    void SetInt(const char* key, int value) override { values[key] = value; }
    void SetBool(const char*, bool) override {}

    std::map<std::string, int> values;
    std::map<std::string, int> saved;
    int saves = 0;
};

class AppRegistry : public System {
public:
    void CreatePlatformObjects() override {
        mOSServices = std::make_shared<WinServices>();
        mZoomManager = std::make_shared<WinZoomManager>();
        mInputManager = std::make_shared<Win32InputManager>();
        mSoundManager = std::make_shared<DSoundManager>();
        // The same object is held twice: mConfiguration serves the program through the interface,
        // and config gives the tests its maps without a cast.
        config = std::make_shared<MemoryConfig>();
        mConfiguration = config;
    }
    // CreatePlatformObjects makes no resource manager, so a test that loads resources must set one
    // itself.
    void SetResourceManager(std::shared_ptr<ResourceManager> manager) { mResourceManager = std::move(manager); }
    std::shared_ptr<MemoryConfig> config;
};

// A group of `count` resources; calls `onLoad` with the number loaded so far.
class CountingResources : public ResourceManager {
public:
    void StartLoadGroup(const std::string&) override { loaded = 0; }
    bool LoadOneResource() override {
        // False means that the group is finished, not that a load went wrong.
        if (loaded == count) return false;
        ++loaded;
        // Called from inside the load, so a test can act, for example quit, while a resource is
        // being loaded.
        if (onLoad) onLoad(loaded);
        return true;
    }
    int count = 3;
    int loaded = 0;
    std::function<void(int)> onLoad;
};

// Records what the frames hand it.
class TestApp : public TesmiAppBase {
public:
    TestApp() { mUseBackRenderTarget = false; }
    void UpdateApplication(float seconds) override {
        TesmiAppBase::UpdateApplication(seconds);
        // Records the step as the frame clock hands it over, already capped and scaled.
        steps.push_back(seconds);
    }
    void LoadContent() override {
        // Written on the loading thread without a lock, so once that thread was started,
        // loadThread and loads may be read only after JoinLoadingThread.
        loadThread = std::this_thread::get_id();
        ++loads;
    }
    void OnLoadingComplete() override {
        completionThread = std::this_thread::get_id();
        ++completions;
    }
    void RenderScreen() override {
        TesmiAppBase::RenderScreen();
        // Runs after the base class has drawn but still inside Draw.
        if (onRender) onRender();
    }
    // Takes effect only when called before Start, which launches the thread.
    void DisableLoadingThread() { mLoadingThreadEnabled = false; }
    void OnResourceLoaded() override { ++resourcesLoaded; }
    int resourcesLoaded = 0;

    std::vector<float> steps;
    std::function<void()> onRender;
    std::thread::id loadThread, completionThread;
    int loads = 0;
    int completions = 0;
};

// Counts what the widget tree hands a top-level widget.
class CountingWidget : public Widget {
public:
    CountingWidget() {
        // Large enough to lie under the press at (50, 50) that the widget test sends.
        Resize(0, 0, 100, 100);
        mAcceptsFocus = true;
    }
    void Update() override {
        Widget::Update();
        ++updates;
    }
    void UpdateElapsed(float seconds) override { elapsed += seconds; }
    void MouseDownCode(int, int, int) override { ++downs; }
    void MouseUpCode(int, int, int) override { ++ups; }
    void OnFocusLost() override { ++focusLosses; }
    int updates = 0, downs = 0, ups = 0, focusLosses = 0;
    float elapsed = 0;
};

// Counts the releases the input manager hands it.
class CountingTap : public TapEffect {
public:
    void OnLeftButtonUp() override { ++releases; }
    int releases = 0;
};

class TesmiAppBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry = std::make_shared<AppRegistry>();
        mScope.emplace(registry);
        registry->CreatePlatformObjects();
        config = registry->config.get();
    }
    void TearDown() override {
        // As the program's shutdown does: the loading thread calls into the
        // derived application, so it ends before destruction starts.
        if (app) app->JoinLoadingThread();
        // The application goes before the scope ends, while System can still hand out the
        // services.
        app.reset();
        mScope.reset();
    }
    TestApp& MakeApp() {
        app = std::make_unique<TestApp>();
        app->ParseCommandLine("game");
        return *app;
    }
    // What the sound manager really applies, which is 0 while muted. The application's own
    // GetMasterVolume keeps the user's setting.
    float AppliedMasterVolume() { return System::GetSoundManager()->GetMasterVolume(); }

    // Counts in milliseconds. As the first member it is in place before the other fixture members
    // are built.
    Platform::TestClock clock{5000};
    std::shared_ptr<AppRegistry> registry;
    MemoryConfig* config = nullptr;
    std::unique_ptr<TestApp> app;

private:
    // Optional, so that SetUp can open the scope once the registry exists and TearDown can close
    // it at a chosen point.
    std::optional<TestSupport::SystemScope> mScope;
};

}  // namespace

TEST_F(TesmiAppBaseTest, PropertiesSceneGivesIntegerTunables) {
    TestApp& a = MakeApp();
    EXPECT_EQ(1, a.GetPropertyInt("Points"));  // nothing loaded yet
    const std::filesystem::path saved = std::filesystem::current_path();
    TestSupport::TempDir dir;
    // The scene is looked up as properties/Game.xml under the current directory. That directory
    // belongs to the whole process, so it is put back at the end.
    std::filesystem::current_path(dir.Path());
    a.LoadPropertiesScene("Missing");
    // A missing file leaves things as before any load, where the lookup gives 1.
    EXPECT_EQ(1, a.GetPropertyInt("Points"));
    TestSupport::WriteFile(dir.File("properties/Game.xml"),
                           "<scene><root/><variables><var name=\"Points\" value=\"250\"/></variables></scene>");
    a.LoadPropertiesScene("Game");
    EXPECT_EQ(250, a.GetPropertyInt("Points"));
    // Once a scene is loaded, an unknown name gives -66 instead of 1. Names are case-sensitive, so
    // points is unknown.
    EXPECT_EQ(-66, a.GetPropertyInt("points"));
    std::filesystem::current_path(saved);
}

TEST_F(TesmiAppBaseTest, FrameClockStepsAreCappedAndScaled) {
    TestApp& a = MakeApp();
    a.Start();
    a.Update();
    clock.Advance(350);
    a.Update();
    a.ToggleSpeedFactor();
    clock.Advance(350);
    a.Update();
    ASSERT_EQ(a.steps.size(), 3u);
    // The clock has not moved since Start, so the first step is 0.
    EXPECT_EQ(a.steps[0], 0.0f);
    EXPECT_FLOAT_EQ(a.steps[1], 0.1f);
    // The cap comes before the speed factor: 350 ms is cut to 0.1 s, then 0.1 * 0.11 = 0.011.
    // Scaling first would give 0.0385.
    EXPECT_FLOAT_EQ(a.steps[2], 0.011f);
    // The total adds the capped steps without the speed factor: 0 + 0.1 + 0.1.
    EXPECT_FLOAT_EQ(a.GetTotalTime(), 0.2f);

    // Updates alone never change the frame rate; drawn frames do, per second.
    a.Draw();
    a.Draw();
    clock.Advance(400);
    a.Update();
    // The clock has moved 350 + 350 + 400 = 1100 ms since Start, past a full second, and two
    // frames were drawn in that time.
    EXPECT_EQ(a.GetFramesPerSecond(), 2);
}

TEST_F(TesmiAppBaseTest, DeferredDeletionOutlivesTheDrawOnly) {
    TestApp& a = MakeApp();
    auto object = std::make_shared<int>(7);
    std::weak_ptr<int> watch = object;
    // Ownership moves to the application, and only the weak pointer is left here to observe the
    // object. It must survive the screen drawing and be gone when Draw returns.
    a.DeleteLater(std::move(object));
    bool aliveWhileDrawing = false;
    a.onRender = [&] { aliveWhileDrawing = !watch.expired(); };
    a.Draw();
    EXPECT_TRUE(aliveWhileDrawing);
    EXPECT_TRUE(watch.expired());
}

TEST_F(TesmiAppBaseTest, DeleteObjectReleasesTheSoundAtOnce) {
    // The sound lives on the stack and its Release only counts, so DeleteObject must call Release
    // and must not delete the pointer.
    struct CountedSound : ParticleTest::FakeSoundInstance {
        CountedSound() : FakeSoundInstance(std::make_shared<ParticleTest::SoundLog>(), 0) {}
        void Release() override { ++releases; }
        int releases = 0;
    } sound;
    TestApp& a = MakeApp();
    // A null object is allowed and ignored.
    a.DeleteObject(nullptr);
    a.DeleteObject(&sound);
    EXPECT_EQ(sound.releases, 1);
}

TEST_F(TesmiAppBaseTest, SettingsAreReadAppliedAndStored) {
    // Volumes are stored in whole per cent, so 60 is read as 0.6.
    config->values = {{"Muted", 1}, {"MasterVolume", 60}};
    TestApp& a = MakeApp();
    a.Start();
    EXPECT_EQ(AppliedMasterVolume(), 0.0f);  // muted from the first frame
    EXPECT_FLOAT_EQ(a.GetMasterVolume(), 0.6f);
    // Start stores 1 and Shutdown stores 0, so a run that never reaches Shutdown leaves the 1
    // behind.
    EXPECT_EQ(config->saved["InProgress"], 1);

    a.Unmute(false);
    EXPECT_FLOAT_EQ(AppliedMasterVolume(), 0.6f);
    // Stored as the nearest whole per cent: 0.53 is a hair under 0.53 as a
    // float, and is still stored as 53.
    a.SetMasterVolume(0.857f);
    a.SetMusicVolume(0.5f);
    a.SetSfxVolume(0.53f);
    a.Shutdown();
    // 0.857 is 85.7 per cent, which rounds up to 86.
    EXPECT_EQ(config->saved["MasterVolume"], 86);
    EXPECT_EQ(config->saved["MusicVolume"], 50);
    EXPECT_EQ(config->saved["SfxVolume"], 53);
    EXPECT_EQ(config->saved["Muted"], 0);
    EXPECT_EQ(config->saved["CustomCursors"], 1);
    EXPECT_EQ(config->saved["InProgress"], 0);
    EXPECT_TRUE(a.IsQuitting());
}

// A settings file with volumes out of 0..100 per cent: each takes its default.
TEST_F(TesmiAppBaseTest, DamagedVolumesInTheSettingsTakeTheirDefault) {
    // The smallest int is written as a subtraction because 2147483648 by itself does not fit in an
    // int. 101 lies just outside the range and 0 just inside it.
    config->values = {{"MasterVolume", -2147483647 - 1}, {"MusicVolume", 101}, {"SfxVolume", 0}};
    TestApp& a = MakeApp();
    a.Start();
    EXPECT_FLOAT_EQ(a.GetMasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(a.GetMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(a.GetSfxVolume(), 0.0f) << "the edge of the range is kept";
    EXPECT_FLOAT_EQ(AppliedMasterVolume(), 1.0f);
    a.Shutdown();
}

namespace {

// A program run whose main loop fails before the application starts, as a
// missing display does; the settings store starts out holding `stored`.
class FailingStartRegistry : public AppRegistry {
public:
    // Init throws before Run could start the application. The other members only complete the
    // interface.
    class FailingLoop : public IMainLoop {
    public:
        void Init() override { throw std::string("create main window failed"); }
        void Run(int, char**) override {}
        void Shutdown() override {}
        bool IsFullscreen() override { return true; }
    };

    void CreatePlatformObjects() override {
        AppRegistry::CreatePlatformObjects();
        // The base class has just created the store, so it can be filled only after that call, and
        // before the run reads from it.
        config->values = stored;
        mMainLoop = std::make_shared<FailingLoop>();
    }
    void CreateApplication() override { mApplication = std::make_shared<TestApp>(); }
    // Keeps the in-memory store in use during Run, so the test can look into the same object
    // afterwards.
    void CreateConfiguration() override { mConfiguration = config; }

    std::map<std::string, int> stored;
};

}  // namespace

TEST_F(TesmiAppBaseTest, StartUpFailingBeforeStartLeavesTheStoredSettingsAlone) {
    TestSupport::TempDir dataHome;
    // Run creates its data folder below this directory, so the test points it at a temporary one.
    setenv("XDG_DATA_HOME", dataHome.Path().c_str(), 1);
    auto failing = std::make_shared<FailingStartRegistry>();
    // An application that never started has not read these values. If it saved on the way out, it
    // would replace them with its own, for example a master volume of 40 with its default.
    failing->stored = {{"MasterVolume", 40}, {"MusicVolume", 30}, {"SfxVolume", 20},
                       {"Muted", 1},         {"CustomCursors", 0}, {"InProgress", 0}};
    {
        TestSupport::SystemScope scope(failing);
        char argument[] = "game";
        char* arguments[] = {argument};
        EXPECT_THROW(failing->Run(1, arguments), std::string);
    }
    // The data folder is global and would otherwise go on naming the temporary directory after it
    // is deleted.
    SetDataFolder("");
    EXPECT_EQ(failing->stored, failing->config->values);
    EXPECT_EQ(0, failing->config->saves);
}

TEST_F(TesmiAppBaseTest, FocusLossMutesWithoutTouchingTheStoredMute) {
    TestApp& a = MakeApp();
    a.Start();
    EXPECT_FLOAT_EQ(AppliedMasterVolume(), 1.0f);
    a.SetActive(false);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(a.IsMuted());
    EXPECT_EQ(AppliedMasterVolume(), 0.0f);
    // Saving while the focus is lost must store the user's own choice, not the silence in effect
    // at that moment.
    a.SaveSettings();
    EXPECT_EQ(config->saved["Muted"], 0);

    // Inactive and minimized are two separate reasons to pause, and sound returns only when both
    // are gone.
    a.SetMinimized(true);
    a.SetActive(true);
    EXPECT_TRUE(a.IsMuted());  // still minimized
    a.SetMinimized(false);
    EXPECT_TRUE(a.IsRunning());
    EXPECT_FALSE(a.IsMuted());
    EXPECT_FLOAT_EQ(AppliedMasterVolume(), 1.0f);

    // A user mute survives focus changes.
    a.Mute(false);
    a.SetActive(false);
    a.SetActive(true);
    EXPECT_TRUE(a.IsMuted());
    a.SaveSettings();
    EXPECT_EQ(config->saved["Muted"], 1);
}

TEST_F(TesmiAppBaseTest, CommandLineNamesAndSwitches) {
    TestApp& a = MakeApp();
    a.ParseCommandLine("\"C:/Games/game.exe\" /cutscene Intro");
    EXPECT_TRUE(gHasStartCutscene);
    // The value may follow its switch after a space or an equals sign, and it is stored in lower
    // case.
    EXPECT_EQ(gStartCutscene, "intro");
    a.ParseCommandLine("game.exe /HO=Attic");
    EXPECT_EQ(gStartHOScene, "attic");
    // An unclosed quote around the program name parses nothing, not even -crash.
    EXPECT_NO_THROW(a.ParseCommandLine("\"game.exe -crash"));
    EXPECT_NO_THROW(a.ParseCommandLine("game.exe -changedir -debug_console name=\"x y\""));
    // The switch throws a string on purpose. That makes it a probe: the unclosed quote above is
    // known to have stopped the parsing because nothing was thrown.
    EXPECT_THROW(a.ParseCommandLine("game.exe -crash"), std::string);

    char atlasOnly[] = "-atlas_only";
    char* arguments[] = {atlasOnly};
    EXPECT_FALSE(a.IsAtlasOnly());
    // The array holds no program name, so the switch must be recognized at index 0.
    EXPECT_TRUE(a.HandleArguments(1, arguments));
    EXPECT_TRUE(a.IsAtlasOnly());
}

TEST_F(TesmiAppBaseTest, QuitFromAnotherThreadOnlyMarksStartupFailed) {
    TestApp& a = MakeApp();
    a.Start();
    std::thread other([&] { a.Quit(); });
    // Joining first makes the other thread's writes visible to the checks below.
    other.join();
    EXPECT_FALSE(a.IsQuitting());
    EXPECT_TRUE(a.HasStartupFailed());
    a.Quit();
    EXPECT_TRUE(a.IsQuitting());
}

TEST_F(TesmiAppBaseTest, LoadingCompletesOnceOnTheMainThread) {
    TestApp& a = MakeApp();
    a.Start();
    // LoadContent is certain to have finished after this. Without the join, whether the next
    // Update completes the loading would depend on timing.
    a.JoinLoadingThread();
    EXPECT_EQ(a.loads, 1);
    EXPECT_NE(a.loadThread, std::this_thread::get_id());

    a.SetActive(false);
    a.Update();  // not updated while inactive
    EXPECT_EQ(a.completions, 0);
    a.SetActive(true);
    a.Update();
    a.Update();
    EXPECT_EQ(a.completions, 1);
    EXPECT_EQ(a.completionThread, std::this_thread::get_id());
}

TEST_F(TesmiAppBaseTest, DisabledLoadingThreadStartsNothing) {
    TestApp& a = MakeApp();
    a.DisableLoadingThread();
    a.Start();
    a.Update();
    EXPECT_EQ(a.loads, 0);
    EXPECT_EQ(a.GetLoadingProgress(), 0.0f);
}

TEST_F(TesmiAppBaseTest, GlobalKeysAndDevelopmentKeys) {
    TestApp& a = MakeApp();
    a.Start();
    auto input = System::GetInputManager();
    // Presses the held keys, strikes one key and releases everything, so no key stays down for the
    // next chord.
    auto press = [&](std::initializer_list<int> held, int key) {
        for (int k : held) input->KeyDown(k);
        input->KeyDown(key);
        input->KeyUp(key);
        for (int k : held) input->KeyUp(k);
    };
    press({18}, 13);  // Alt+Enter works with the development keys off
    EXPECT_TRUE(a.WantsFullscreen());
    press({}, 114);  // F3 does nothing yet
    // The toggle returns the new state: true shows that F3 had not switched the display on. The
    // second toggle puts it back.
    EXPECT_TRUE(a.ToggleShowFps());
    a.ToggleShowFps();

    press({17, 18}, 68);  // Ctrl+Alt+D
    press({17}, 115);     // Ctrl+F4
    EXPECT_FLOAT_EQ(a.GetSpeedFactor(), 0.11f);
    press({17, 18}, 68);  // off again
    press({17}, 115);
    // An unchanged factor shows that the second Ctrl+F4 was ignored, as a working one would have
    // toggled it back.
    EXPECT_FLOAT_EQ(a.GetSpeedFactor(), 0.11f);
}

TEST_F(TesmiAppBaseTest, CursorImagesAndSystemCursorChoice) {
    TestApp& a = MakeApp();
    auto* image = reinterpret_cast<Image*>(&a);  // only stored and compared, never used
    // 16 lies outside the range of cursor types: storing is refused and reading gives null.
    EXPECT_FALSE(a.SetCursorImage(16, image));
    EXPECT_EQ(a.GetCursorImage(16), nullptr);
    EXPECT_TRUE(a.UsesSystemCursor());
    ASSERT_TRUE(a.SetCursorImage(CURSOR_HAND, image));
    a.SetCursorType(CURSOR_HAND);
    // The system cursor gives way only while the current type has an image and custom cursors are
    // on. A hidden cursor does not count as the system's either.
    EXPECT_FALSE(a.UsesSystemCursor());
    a.SetCustomCursors(false);
    EXPECT_TRUE(a.UsesSystemCursor());
    a.SetCursorVisible(false);
    EXPECT_FALSE(a.UsesSystemCursor());
}

TEST_F(TesmiAppBaseTest, GroupLoadingCountsEveryResourceAndStopsOnFailure) {
    auto resources = std::make_shared<CountingResources>();
    registry->SetResourceManager(resources);
    TestApp& a = MakeApp();
    a.SetLoadingTotal(6);
    EXPECT_TRUE(a.LoadResourceGroupNow("Common", nullptr));
    EXPECT_EQ(a.GetLoadedCount(), 3);
    EXPECT_EQ(a.resourcesLoaded, 3);
    EXPECT_FALSE(a.IsLoading());

    // A callback that returns false marks the start as failed even though the group's resources
    // did load.
    EXPECT_FALSE(a.LoadResourceGroupNow("Menu", [](ResourceManager*) { return false; }));
    EXPECT_TRUE(a.HasStartupFailed());
    EXPECT_FALSE(a.LoadResourceGroupNow("Common", nullptr));  // refused at once from now on
    // Three from Common and three from Menu. The refused third call adds none.
    EXPECT_EQ(a.GetLoadedCount(), 6);
}

TEST_F(TesmiAppBaseTest, QuitDuringGroupLoadingStopsAfterTheCurrentResource) {
    auto resources = std::make_shared<CountingResources>();
    registry->SetResourceManager(resources);
    TestApp& a = MakeApp();
    // Quits inside the second load. That resource still counts as loaded, giving 2, but
    // OnResourceLoaded is no longer called for it, leaving 1.
    resources->onLoad = [&](int loaded) {
        if (loaded == 2) a.Quit();
    };
    EXPECT_FALSE(a.LoadResourceGroupNow("Common", nullptr));
    EXPECT_EQ(a.GetLoadedCount(), 2);
    EXPECT_EQ(a.resourcesLoaded, 1);
    // The group was left unfinished, so the loading state is never cleared.
    EXPECT_TRUE(a.IsLoading());
    a.OnCloseRequest();  // ignored while a group loads
}

TEST_F(TesmiAppBaseTest, FatalResourceListErrorReportsAndExitsNonZero) {
    // The child process is started afresh and runs the test again up to the death check, which
    // suits a program with threads better than a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    registry->SetResourceManager(std::make_shared<ResourceManager>());
    TestApp& a = MakeApp();
    // The message box would wait for a click in the child; it echoes its text instead.
    auto echoBox = [](HWND, const std::string& text, const std::string&, UINT) {
        std::fprintf(stderr, "box: %s\n", text.c_str());
        return IDOK;
    };
    // The child must exit with 1, and the name of the list must stand on the same line as "box:",
    // since the pattern allows no line feed between them.
    EXPECT_EXIT(
        {
            Platform::SetMessageBoxHandler(echoBox);
            a.LoadResourceFile("properties/NoSuchList.xml");
        },
        ::testing::ExitedWithCode(1), "box: [^\n]*NoSuchList");
}

TEST_F(TesmiAppBaseTest, WidgetTreeIsUpdatedFedInputAndReleasedOnFocusLoss) {
    TestApp& a = MakeApp();
    a.Start();
    CountingWidget widget;
    WidgetManager& manager = *a.GetWidgetManager();
    EXPECT_EQ(manager.GetRect().mWidth, 1024);
    EXPECT_EQ(manager.GetRect().mHeight, 768);
    manager.AddWidget(&widget);

    a.Update();
    clock.Advance(50);
    a.Update();
    EXPECT_EQ(widget.updates, 2);
    // The first update gives a step of 0 and the second 50 ms.
    EXPECT_FLOAT_EQ(widget.elapsed, 0.05f);
    // Cleared by hand, so that the flag checked below can only have been set by Draw.
    widget.mDirty = false;
    a.Draw();
    EXPECT_TRUE(widget.mDirty);  // every frame redraws the whole tree

    // The input manager's press reaches the widget; losing the focus releases it.
    auto input = System::GetInputManager();
    // The press itself carries no position, so the pointer must be moved over the widget first.
    input->MouseMove(50, 50, 50, 50);
    input->LeftButtonDown();
    EXPECT_EQ(widget.downs, 1);
    a.SetActive(false);
    // No release came from the input manager. Losing the focus sends one in its place, so the
    // widget is not left pressed.
    EXPECT_EQ(widget.ups, 1);
    EXPECT_EQ(widget.focusLosses, 1);
    a.Update();
    EXPECT_EQ(widget.updates, 2);  // not while inactive

    // The widget is a local and dies before TearDown destroys the application, so it has to leave
    // the tree first.
    manager.RemoveWidget(&widget);
    a.Shutdown();
    // The widget manager is gone after Shutdown, so the reference taken above must not be used
    // from here on.
    EXPECT_FALSE(a.GetWidgetManager());
    // The input manager outlives the widget manager; its events no longer reach it.
    input->MouseMove(60, 60, 60, 60);
    input->KeyDown(65);
}

TEST_F(TesmiAppBaseTest, TapEffectListensAfterTheApplicationsOwnListeners) {
    TestApp& a = MakeApp();
    auto tap = std::make_shared<CountingTap>();
    a.SetTapEffect(tap);
    a.Start();
    // The release goes to the input manager alone, so a count of 1 shows that the effect was
    // registered there as a listener.
    System::GetInputManager()->LeftButtonUp();
    EXPECT_EQ(tap->releases, 1);
    a.Update();  // nothing fired yet: the update has nothing to advance
    EXPECT_FALSE(tap->GetLastSystem());
}
