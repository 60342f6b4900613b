#pragma once
// The framework's application: drives the frame clock, updates and draws
// the widget tree, defers deletions to the end of the frame, tracks
// activity, minimizing, muting and quitting, and offers the game its
// settings, volumes, sound helpers, cursors, command line, text table and
// content loading on a second thread. The game's application derives from it.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/CursorType.h"
#include "core/FrameClock.h"
#include "core/IApplication.h"
#include "core/LoadingThread.h"
#include "core/ScreenManager.h"
#include "core/TextTable.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class Graphics;
class GuiGraphics;
class InputListenerInterface;
class IZoomManager;
class NotebookInfo;
class Image;
class Renderer;
class ResourceManager;
class Scene;
class SoundInstance;
class TapEffect;
class WidgetManager;

class TesmiAppBase : public ScreenManager, public IApplication {
public:
    static constexpr int kCursorImageCount = NUM_CURSORS;

    TesmiAppBase();
    ~TesmiAppBase() override;

    // IApplication
    bool HandleArguments(int count, char** arguments) override;
    void Prepare() override {}
    void Start() override;
    void Shutdown() override;
    void Update() override;
    void Draw() override;
    void OnCloseRequest() override;
    void ForceQuit() override { mForcedQuit = true; }
    void RequestExit() override {}
    bool IsQuitting() override { return mQuit || mForcedQuit; }
    bool WantsFullscreen() override { return !mWindowedAllowed || (mFullscreenAllowed && mFullscreenWanted); }
    bool IsActive() override { return mActive; }
    void SetActive(bool active) override;
    void SetMinimized(bool minimized) override;
    bool IsRunning() override { return mRunning; }
    bool BlocksScreenSaver() override { return false; }
    bool HandlesMonitorPower() override { return false; }
    bool WantsDefaultCursor() override { return mWantsDefaultCursor; }
    bool IsSingleInstance() override { return true; }
    std::wstring GetAppNameW() override;
    std::wstring GetWindowTitle() override { return mWindowTitle; }
    int GetWidth() override { return mWidth; }
    int GetHeight() override { return mHeight; }
    void OnTimer() override {}
    void OnFullscreenChanged(bool) override { OnDisplayModeChanged(); }
    void SetFullscreenAllowed(bool allowed) override { mFullscreenAllowed = allowed; }
    void SetWindowedAllowed(bool allowed) override { mWindowedAllowed = allowed; }
    void SetFullscreenWanted(bool wanted) override { mFullscreenWanted = wanted; }
    bool MayActivateWindow() override { return true; }
    bool UsesSystemCursor() override;
    CursorType GetCursorType() override { return mCursorType; }
    bool IsLoading() override { return mLoadingGroup; }
    std::string GetCompanyName() override { return mCompanyName; }
    std::string GetProductName() override { return mProductName; }

    // Buttons that report to the application itself; nothing here.
    void ButtonClicked(int /*id*/, int /*button*/) override {}

    // Frame and activity
    virtual void UpdateApplication(float seconds);
    virtual void OnDisplayModeChanged() {}
    virtual void OnLoadingComplete() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated();
    // Draws the widget tree and the recorded interface drawing, through the
    // back render target when there is one, scaled into the zoomed view.
    virtual void RenderScreen();
    virtual void HandleCloseRequest() {}
    // The game's notebook data; none in the engine.
    virtual NotebookInfo* GetNotebookInfo() { return nullptr; }
    // Quits, except from another thread, where it only marks start-up as failed.
    virtual void Quit();
    // Records that the user asked to leave, then quits.
    void QuitByUserRequest();
    bool IsQuitByUserRequest() const { return mQuitByUser; }
    // Keeps the object alive until the end of the current frame's drawing.
    virtual void DeleteLater(std::shared_ptr<void> object);
    void DeleteQueuedObjects();

    Renderer* GetRenderer() const;
    const std::shared_ptr<Image>& GetBackRenderTarget() const { return mBackRenderTarget; }
    bool IsWindowedAllowed() const { return mWindowedAllowed; }
    bool IsFullscreenAllowed() const { return mFullscreenAllowed; }
    void ToggleFullscreenWanted() { mFullscreenWanted = !mFullscreenWanted; }
    bool ToggleShowFps() { return mShowFps = !mShowFps; }
    void ToggleSpeedFactor() { mClock.ToggleSpeedFactor(); }
    float GetSpeedFactor() const { return mClock.GetSpeedFactor(); }
    int GetFramesPerSecond() const { return mClock.GetFramesPerSecond(); }
    // Frames found equal to the one shown, and so neither drawn nor presented again.
    long GetFramesUnchanged() const { return mFramesUnchanged; }
    float GetTotalTime() const { return mClock.GetTotalTime(); }

    // Development keys
    void CycleFillMode();
    // Receives diagnostic texts; nothing shows them in this program.
    virtual void DebugTrace(const std::string& /*text*/) {}
    void ToggleProfiler();
    void DumpMemoryInfo();
    void DumpTextures();

    // Settings
    virtual void LoadSettings();
    virtual void SaveSettings();
    virtual void StopMusicAndSaveSettings();

    // Volumes and mute; every setter stores, then passes the value on.
    virtual float GetMasterVolume() { return mMasterVolume; }
    virtual float GetMusicVolume() { return mMusicVolume; }
    virtual float GetSfxVolume() { return mSfxVolume; }
    virtual bool IsMuted() { return mMuteCount > 0; }
    virtual void SetMasterVolume(float volume);
    virtual void SetMusicVolume(float volume);
    virtual void SetSfxVolume(float volume);
    virtual void Mute(bool automatic);
    virtual void Unmute(bool automatic);

    // Sound helpers; each instance releases itself when it ends.
    virtual std::shared_ptr<SoundInstance> PlaySoundEx(int slot, int pan, float volume, bool looping);
    virtual std::shared_ptr<SoundInstance> PlaySoundPanned(int slot, int pan, bool looping);
    virtual std::shared_ptr<SoundInstance> PlaySound(int slot, bool looping);
    virtual void PlaySoundByNameEx(const std::string& id, int pan, float volume, bool looping);
    virtual void PlaySoundByName(const std::string& id);
    // Tells the instance to release itself at once; nothing for null.
    virtual void DeleteObject(SoundInstance* instance);

    // Cursors
    void SetCursorType(CursorType type) { mCursorType = type; }
    void SetCursorVisible(bool visible) { mCursorShown = visible; }
    virtual void SetCustomCursors(bool on) { mCustomCursors = on; }
    virtual bool GetCustomCursors() { return mCustomCursors; }
    // False (nothing stored) for a type outside 0..15.
    bool SetCursorImage(int type, Image* image);
    Image* GetCursorImage(int type) const;

    // Command line
    virtual void HandleArgument(const std::string& text);
    virtual void ParseCommandLine();
    void ParseCommandLine(const std::string& commandLine);
    virtual void ParseArgumentString(const std::string& text);
    virtual void ApplyCommandLineSwitch(const std::string& name, const std::string& value);
    virtual bool HandleCutsceneOption(const std::string& text);
    virtual bool HandleHOOption(const std::string& text);
    bool IsAtlasOnly() const { return mAtlasOnly; }

    // Text table
    // Enters the table's rows. A missing table fails only when required; a
    // table that is there but cannot be read whole always fails, named with
    // its line in the log and in GetTextTableError (its missing rows would
    // show as ids).
    bool LoadTextTable(const std::string& file, bool required);
    const std::string& GetTextTableError() const { return mTextTableError; }
    void SetText(const std::string& id, const std::wstring& text) { mTexts.Set(id, text); }
    bool TryGetText(const std::string& id, std::wstring& out) const { return mTexts.TryGet(id, out); }
    bool LookupText(const std::string& id, std::wstring& out) const { return mTexts.TryGet(id, out); }
    std::wstring GetText(const std::string& id) const { return mTexts.Get(id); }
    std::wstring GetTextOr(const std::string& id, const std::string& fallback) const {
        return mTexts.GetOr(id, fallback);
    }

    // Integer tunables of the properties scene "properties/<name>.xml": 1
    // before one is loaded, -66 for a variable it does not define. A missing
    // file loads nothing.
    void LoadPropertiesScene(const std::string& name);
    int GetPropertyInt(const std::string& name) const;

    virtual void ShowMessage(const std::string& text);

    // Loading
    virtual void StartLoading();
    virtual void LoadContent() {}
    void LaunchLoadingThread();
    void JoinLoadingThread() { mLoading.Join(); }
    virtual float GetLoadingProgress() { return mLoading.GetProgress(); }
    void SetLoadingTotal(int total) { mLoading.SetTotal(total); }
    int GetLoadedCount() const { return mLoading.GetLoaded(); }
    int GetLoadingTotal() const { return mLoading.GetTotal(); }
    void ResetLoadedCount() { mLoading.ResetLoaded(); }
    bool IsLoadingThreadEnabled() const { return mLoadingThreadEnabled; }
    bool HasStartupFailed() const { return mStartupFailed; }
    void SetStartupFailed() { mStartupFailed = true; }
    virtual bool OnGroupLoadStart(int /*total*/) { return true; }
    virtual void OnGroupLoadEnd() {}
    virtual void OnResourceLoaded() {}
    // Loads a group resource by resource on the calling thread, counting
    // progress; false (and start-up failed) when it fails or a quit stops it.
    bool LoadResourceGroupNow(const std::string& group, const ResourceGroupCallback& callback);
    virtual ResourceGroupHandle GetResourceGroup(const std::string& group);
    // Reads a resource list; a failure is fatal.
    void LoadResourceFile(const std::string& file);
    // Takes the resource manager's error text; when fatal, reports it and
    // ends the program with a non-zero exit code.
    std::string OnResourceError(bool fatal);
    ResourceManager* GetResourceManager() const { return mResourceManager.get(); }

    // The root of the widget tree; empty after shutdown.
    const std::shared_ptr<WidgetManager>& GetWidgetManager() const { return mWidgetManager; }
    // The optional tap effect, updated and drawn every frame while set; Init
    // adds it to the input listeners after the application's own.
    void SetTapEffect(std::shared_ptr<TapEffect> effect) { mTapEffect = std::move(effect); }
    const std::shared_ptr<TapEffect>& GetTapEffect() const { return mTapEffect; }

    virtual void Init();

protected:
    void UpdateRunningState();
    void CreateBackRenderTarget();
    void DrawFrame(Renderer& renderer, const IZoomManager& zoom);
    // Sums the frame up through the renderer's frame check; true when it
    // equals the frame last drawn and shown.
    bool FrameUnchanged(Renderer& renderer, const IZoomManager& zoom);
    void DrawIntoBackBuffer(Renderer& renderer, GuiGraphics& gui, const IZoomManager& zoom);
    void DrawThroughBackRenderTarget(Renderer& renderer, GuiGraphics& gui, const IZoomManager& zoom);
    bool ShowsGameAreaUnscaled(Renderer& renderer, const IZoomManager& zoom) const;
    void DrawUnscaledIntoBackBuffer(Renderer& renderer, GuiGraphics& gui);
    void DrawFrameRate(Graphics& g, Renderer& renderer);
    void DrawCustomCursor(Renderer& renderer, const IZoomManager& zoom);
    void SetWidgetMouseRects();
    void RemoveInputListeners();
    void ReleaseResourceManager();
    void ApplyVolumes();
    bool IsMainThread() const;

    std::string mTextTableError;
    std::string mCompanyName;
    std::string mProductName = "Product";
    std::wstring mWindowTitle = L"TesmiApp";
    int mWidth = 1024;
    int mHeight = 768;
    bool mUseBackRenderTarget = true;
    bool mLoadingThreadEnabled = true;
    bool mWantsDefaultCursor = false;

private:
    // Hands the resource loader's calls to the application.
    class LoaderHooks : public ResourceLoaderHooks {
    public:
        explicit LoaderHooks(TesmiAppBase& app) : mApp(app) {}
        bool OnGroupLoadStart(int total) override { return mApp.OnGroupLoadStart(total); }
        void OnGroupLoadEnd() override { mApp.OnGroupLoadEnd(); }
        void LoadResourceGroupNow(const std::string& group, ResourceGroupCallback callback) override {
            mApp.LoadResourceGroupNow(group, callback);
        }

    private:
        TesmiAppBase& mApp;
    };

    std::shared_ptr<Image> mBackRenderTarget;
    // The sum of the frame last drawn, when it stood for its picture.
    std::uint64_t mShownFrameSum = 0;
    bool mShownFrameSummed = false;
    long mFramesUnchanged = 0;
    // The renderer's statistics of the previous frame, for the overlay.
    int mMemoryStat = 0;
    int mAtlasStat = 0;
    Image* mCursorImages[kCursorImageCount] = {};
    CursorType mCursorType = CURSOR_POINTER;
    bool mCursorShown = true;
    bool mCustomCursors = true;
    bool mAtlasOnly = false;

    std::atomic<bool> mLoadingGroup{false};
    bool mActive = true;
    bool mMinimized = false;
    bool mRunning = true;
    int mRandomSeed = 0;

    float mMasterVolume = 1.0f;
    float mMusicVolume = 0.85f;
    float mSfxVolume = 0.85f;
    int mMuteCount = 0;
    int mAutoMuteCount = 0;
    bool mSettingsLoaded = false;  // saving waits until the stored settings were read

    bool mCommandLineParsed = false;
    std::atomic<std::thread::id> mMainThread{};
    std::atomic<bool> mQuit{false};
    bool mQuitByUser = false;
    std::atomic<bool> mForcedQuit{false};
    std::atomic<bool> mStartupFailed{false};

    FrameClock mClock;
    std::deque<std::shared_ptr<void>> mDeleteQueue;
    bool mShowFps = false;
    LoadingThread mLoading;
    TextTable mTexts;
    boost::shared_ptr<Scene> mPropertiesScene;
    std::shared_ptr<ResourceManager> mResourceManager;
    ResourceGroupRegistry mResourceGroups;
    LoaderHooks mLoaderHooks{*this};
    std::shared_ptr<WidgetManager> mWidgetManager;
    std::shared_ptr<TapEffect> mTapEffect;
    std::vector<std::shared_ptr<InputListenerInterface>> mInputListeners;

    bool mFullscreenAllowed = true;
    bool mWindowedAllowed = true;
    bool mFullscreenWanted = false;
};

// The one application object, set by its constructor.
extern TesmiAppBase* gApp;

// The cutscene and hidden-object scene named on the command line.
extern std::string gStartCutscene;
extern bool gHasStartCutscene;
extern std::string gStartHOScene;
extern bool gHasStartHOScene;

}  // namespace Tesmi
