/*
 * Carries the application from start-up to shutdown. Start-up reads the settings and the command
 * line, seeds the random numbers and connects input, then content loads on its own thread while
 * frames run. A frame turns the clock into a step, takes over a finished load, updates widgets,
 * music and sound, then draws and frees queued objects. Being active and not minimised makes one
 * running state, which also drives the automatic mute. Services are fetched from System at each
 * use and skipped when absent.
 */
#include "core/TesmiAppBase.h"

#include <cmath>
#include <cstdio>

#include "core/CommandLineSwitches.h"
#include "core/DebugLog.h"
#include "core/IZoomManager.h"
#include "core/InputManager.h"
#include "core/MemoryTracker.h"
#include "core/OSServices.h"
#include "core/Profiler.h"
#include "core/Random.h"
#include "core/StringUtils.h"
#include "core/System.h"
#include "core/TesmiAppInputListener.h"
#include "core/WidgManInputListener.h"
#include "game/GamesBase.h"
#include "graphics/Image.h"
#include "graphics/ImageLib.h"
#include "graphics/Renderer.h"
#include "graphics/widgets/WidgetManager.h"
#include "platform/WinCommandLine.h"
#include "platform/WinProcess.h"
#include "platform/WinTime.h"
#include "profile/IConfiguration.h"
#include "resources/MusicInterface.h"
#include "resources/PakFileApi.h"
#include "resources/PropertiesParser.h"
#include "resources/ResourceManager.h"
#include "resources/SoundManager.h"
#include "scene/Scene.h"
#include "scene/TapEffect.h"

namespace Tesmi {

TesmiAppBase* gApp = nullptr;
std::string gStartCutscene;
bool gHasStartCutscene = false;
std::string gStartHOScene;
bool gHasStartHOScene = false;

namespace {

constexpr UINT kResourceErrorExitCode = 1;

// Rounds to the nearest whole per cent, halves away from zero: 0.125 gives 12.5 and is stored as
// 13, where a plain cast would give 12.
int ToPercent(float volume) { return static_cast<int>(std::lround(volume * 100.0f)); }

}  // namespace

TesmiAppBase::TesmiAppBase() {
    gApp = this;
    timeBeginPeriod(1);
    mWidgetManager = std::make_shared<WidgetManager>(this);
    mResourceManager = System::GetResourceManager();
    // The global is a plain pointer; mResourceManager holds the share that keeps it valid.
    // System::Run makes the manager before the application, so it can be fetched here.
    if (mResourceManager) gResourceManager = mResourceManager.get();
    SetResourceLoaderHooks(&mLoaderHooks);
}

TesmiAppBase::~TesmiAppBase() {
    // The loading thread runs LoadContent on this object, so it has to end before the hooks, the
    // listeners and the resource manager go.
    mLoading.Join();
    SetResourceLoaderHooks(nullptr);
    RemoveInputListeners();
    ReleaseResourceManager();
    // Pairs with timeBeginPeriod(1) in the constructor; Windows expects each request to be ended
    // with the same value.
    timeEndPeriod(1);
    if (gApp == this) gApp = nullptr;
}

void TesmiAppBase::ReleaseResourceManager() {
    // Clears the global only while it still points at this application's manager, and compares
    // before the reset empties the member. A second call, from the destructor after Shutdown, does
    // nothing.
    if (mResourceManager && gResourceManager == mResourceManager.get()) gResourceManager = nullptr;
    mResourceManager.reset();
}

// ---------------------------------------------------------------- start and frames

void TesmiAppBase::Start() {
    if (mUseBackRenderTarget) CreateBackRenderTarget();
    Init();
    StartLoading();
}

void TesmiAppBase::Init() {
    // Recorded before the quit check, so Quit can tell the threads apart from here on.
    mMainThread = std::this_thread::get_id();
    if (mQuit) return;
    // Settings come before ApplyVolumes, which passes the loaded values on to the sound and music
    // services.
    LoadSettings();
    if (!mCommandLineParsed) ParseCommandLine();
    if (auto os = System::GetOSServices()) mRandomSeed = static_cast<int>(os->GetTime());
    SRand(static_cast<std::uint32_t>(mRandomSeed));
    ApplyVolumes();
    if (auto input = System::GetInputManager()) {
        // The listeners hold plain pointers to the widget manager and to this object. The list is
        // kept so that RemoveInputListeners can take the same ones out again.
        mInputListeners = {std::make_shared<WidgManInputListener>(mWidgetManager.get()),
                           std::make_shared<TesmiAppInputListener>(this)};
        if (mTapEffect) mInputListeners.push_back(mTapEffect);
        for (const auto& listener : mInputListeners) input->AddListener(listener);
    }
    SetWidgetMouseRects();
}

// The listeners point at the application and its widget manager, which the
// input manager outlives.
void TesmiAppBase::RemoveInputListeners() {
    if (auto input = System::GetInputManager())
        for (const auto& listener : mInputListeners) input->RemoveListener(listener);
    mInputListeners.clear();
}

void TesmiAppBase::SetWidgetMouseRects() {
    const TRect<int> gameArea(0, 0, mWidth, mHeight);
    mWidgetManager->SetMouseRects(gameArea, gameArea);
}

void TesmiAppBase::ApplyVolumes() {
    SetSfxVolume(mSfxVolume);
    SetMusicVolume(mMusicVolume);
    SetMasterVolume(mMasterVolume);
}

void TesmiAppBase::Update() {
    auto os = System::GetOSServices();
    if (!os) return;
    // The clock advances even while the application is inactive, and the zoom animation below
    // still gets its step; only UpdateApplication is held back.
    const float frameTime = mClock.Advance(os->GetTime());
    const float step = mClock.ToStep(frameTime);
    if (mActive) UpdateApplication(step);
    if (auto zoom = System::GetZoomManager()) zoom->UpdateAnimation(step);
}

void TesmiAppBase::UpdateApplication(float seconds) {
    // Taken before the running check, so a load that finishes while the application is active but
    // not running is still completed on this thread.
    if (mLoading.TakeCompletion()) OnLoadingComplete();
    if (!IsRunning()) return;
    if (mWidgetManager) {
        mWidgetManager->RunFrameUpdate();
        mWidgetManager->RunFrameUpdateElapsed(seconds);
    }
    if (mTapEffect) mTapEffect->Update(seconds);
    if (auto music = System::GetMusicInterface()) music->Update(seconds);
    if (auto sound = System::GetSoundManager()) sound->Update(seconds);
}

void TesmiAppBase::Draw() {
    if (mWidgetManager) mWidgetManager->SetAllNeedRedraw();
    RenderScreen();
    // Objects passed to DeleteLater are let go only after the screen is drawn, so they stay alive
    // for the rest of the frame that queued them.
    DeleteQueuedObjects();
}

void TesmiAppBase::DeleteLater(std::shared_ptr<void> object) {
    mDeleteQueue.push_back(std::move(object));
}

void TesmiAppBase::DeleteQueuedObjects() {
    while (!mDeleteQueue.empty()) {
        // The entry is moved out and popped before its share is dropped at the end of the pass. A
        // destructor that calls DeleteLater therefore finds the queue in order, and the loop frees
        // the new entry too.
        std::shared_ptr<void> object = std::move(mDeleteQueue.front());
        mDeleteQueue.pop_front();
    }
}

void TesmiAppBase::OnCloseRequest() {
    // A close request is dropped, not postponed, while LoadResourceGroupNow is working.
    if (mLoadingGroup) return;
    HandleCloseRequest();
}

std::wstring TesmiAppBase::GetAppNameW() {
    return StringToWString(mProductName);
}

// ---------------------------------------------------------------- activity and quitting

void TesmiAppBase::SetActive(bool active) {
    if (active == mActive) return;
    mActive = active;
    UpdateRunningState();
}

void TesmiAppBase::SetMinimized(bool minimized) {
    if (minimized == mMinimized) return;
    mMinimized = minimized;
    UpdateRunningState();
}

void TesmiAppBase::UpdateRunningState() {
    const bool running = mActive && !mMinimized;
    // Acts only on a change, which keeps mutes and unmutes paired. Minimising a running
    // application mutes once; losing activity afterwards leaves the state false and returns here,
    // so one return to running undoes it.
    if (running == mRunning) return;
    mRunning = running;
    if (running) {
        Unmute(true);
        if (mWidgetManager) mWidgetManager->AppFocusGained();
        OnActivated();
    } else {
        Mute(true);
        if (mWidgetManager) mWidgetManager->AppFocusLost();
        OnDeactivated();
        if (mWidgetManager) mWidgetManager->ReleaseMouseButtons();
    }
}

void TesmiAppBase::OnDeactivated() {
    if (auto input = System::GetInputManager()) input->ResetInput();
}

bool TesmiAppBase::IsMainThread() const {
    const std::thread::id main = mMainThread;
    // Before Init has recorded an id, mMainThread is the default id and whichever thread asks
    // counts as the main one.
    return main == std::thread::id() || main == std::this_thread::get_id();
}

void TesmiAppBase::Quit() {
    if (!IsMainThread()) {
        // Off the main thread only the failure is noted and mQuit stays as it was;
        // LoadResourceGroupNow then refuses further groups.
        mStartupFailed = true;
        return;
    }
    mQuit = true;
}

void TesmiAppBase::QuitByUserRequest() {
    mQuitByUser = true;
    Quit();
}

void TesmiAppBase::Shutdown() {
    // Done while the registry still holds the renderer, which System::Shutdown releases last.
    if (mBackRenderTarget) mBackRenderTarget->Unload();
    StopMusicAndSaveSettings();
    DeleteQueuedObjects();
    mLoading.Join();
    // Saved a second time because the loading thread, joined just above, may have changed settings
    // after the first save.
    SaveSettings();
    Quit();
    ReleaseResourceManager();
    // The listeners go before the widget manager, since one of them points at it.
    RemoveInputListeners();
    mWidgetManager.reset();
    mLoading.Join();
    GamesBase::ReleaseStatics();
}

// ---------------------------------------------------------------- settings

void TesmiAppBase::LoadSettings() {
    auto config = System::GetConfiguration();
    if (!config) return;
    int value = 0;
    // A volume out of 0..100 per cent is damage: the default takes its place.
    const auto volume = [&](const char* key) {
        // A stored 70 becomes 0.7; 250 or -5 is replaced by 100 and becomes 1.0.
        const int percent = config->GetInt(key, &value, 100);
        return static_cast<float>((percent >= 0 && percent <= 100 ? percent : 100) / 100.0);
    };
    mMasterVolume = volume("MasterVolume");
    mMusicVolume = volume("MusicVolume");
    mSfxVolume = volume("SfxVolume");
    mMuteCount = config->GetInt("Muted", &value, 0);
    SetCustomCursors(config->GetInt("CustomCursors", &value, 1) != 0);
    // Written to the store at once, so the mark stays 1 if the run ends without reaching
    // SaveSettings, which sets it back to 0.
    config->SetInt("InProgress", 1);
    config->Save();
    mSettingsLoaded = true;
}

void TesmiAppBase::SaveSettings() {
    // Before the stored settings were read, the members hold defaults that
    // would overwrite the player's settings (a start-up that failed early).
    if (!mSettingsLoaded) return;
    auto config = System::GetConfiguration();
    if (!config) return;
    config->SetInt("MasterVolume", ToPercent(mMasterVolume));
    config->SetInt("MusicVolume", ToPercent(mMusicVolume));
    config->SetInt("SfxVolume", ToPercent(mSfxVolume));
    // Automatic mutes are left out: a count of 2 with 1 automatic stores 1, while a count of 1
    // that is automatic stores 0. Closing the program while it is minimised thus does not leave it
    // muted next time.
    config->SetInt("Muted", mMuteCount - mAutoMuteCount > 0 ? 1 : 0);
    config->SetInt("CustomCursors", GetCustomCursors() ? 1 : 0);
    config->SetInt("InProgress", 0);
    config->Save();
}

void TesmiAppBase::StopMusicAndSaveSettings() {
    if (auto music = System::GetMusicInterface()) music->StopAllMusic();
    SaveSettings();
}

// ---------------------------------------------------------------- volumes

void TesmiAppBase::SetMasterVolume(float volume) {
    mMasterVolume = volume;
    // Muting changes only the applied value. mMasterVolume keeps the chosen one, so Mute and
    // Unmute can call this with the member itself and SaveSettings never stores a mute as volume
    // 0.
    const float applied = mMuteCount >= 1 ? 0.0f : volume;
    if (auto sound = System::GetSoundManager()) sound->SetMasterVolume(applied);
    if (auto music = System::GetMusicInterface()) music->SetVolumeScale(applied);
}

void TesmiAppBase::SetMusicVolume(float volume) {
    mMusicVolume = volume;
    if (auto music = System::GetMusicInterface()) music->SetVolume(volume);
}

void TesmiAppBase::SetSfxVolume(float volume) {
    mSfxVolume = volume;
    if (auto sound = System::GetSoundManager()) sound->SetVolume(volume);
}

void TesmiAppBase::Mute(bool automatic) {
    ++mMuteCount;
    if (automatic) ++mAutoMuteCount;
    SetMasterVolume(mMasterVolume);
}

void TesmiAppBase::Unmute(bool automatic) {
    // The count never drops below zero here; an unmute without a mute just applies the volume
    // again.
    if (mMuteCount > 0) {
        --mMuteCount;
        if (automatic) --mAutoMuteCount;
    }
    SetMasterVolume(mMasterVolume);
}

// ---------------------------------------------------------------- sounds

std::shared_ptr<SoundInstance> TesmiAppBase::PlaySoundEx(int slot, int pan, float volume, bool looping) {
    auto sound = System::GetSoundManager();
    if (!sound) return nullptr;
    auto instance = sound->GetSoundInstance(slot);
    if (!instance) return nullptr;
    // Pan and volume are set before Play, so the sound starts with them. The result is null when
    // there is no sound service or no instance for the slot.
    instance->SetPan(pan);
    instance->SetVolume(volume);
    instance->Play(looping, true);
    return instance;
}

std::shared_ptr<SoundInstance> TesmiAppBase::PlaySoundPanned(int slot, int pan, bool looping) {
    auto sound = System::GetSoundManager();
    if (!sound) return nullptr;
    auto instance = sound->GetSoundInstance(slot);
    if (!instance) return nullptr;
    instance->SetPan(pan);
    instance->Play(looping, true);
    return instance;
}

std::shared_ptr<SoundInstance> TesmiAppBase::PlaySound(int slot, bool looping) {
    auto sound = System::GetSoundManager();
    if (!sound) return nullptr;
    auto instance = sound->GetSoundInstance(slot);
    if (!instance) return nullptr;
    instance->Play(looping, true);
    return instance;
}

void TesmiAppBase::PlaySoundByNameEx(const std::string& id, int pan, float volume, bool looping) {
    if (mResourceManager) PlaySoundEx(mResourceManager->FindSoundId(id), pan, volume, looping);
}

void TesmiAppBase::PlaySoundByName(const std::string& id) {
    if (mResourceManager) PlaySound(mResourceManager->FindSoundId(id), false);
}

void TesmiAppBase::DeleteObject(SoundInstance* instance) {
    // Instances are given back through Release, not deleted here.
    if (instance) instance->Release();
}

// ---------------------------------------------------------------- cursors

bool TesmiAppBase::SetCursorImage(int type, Image* image) {
    if (type < 0 || type >= kCursorImageCount) return false;
    // The image is not owned and must outlive its use here. A null clears the type, after which
    // UsesSystemCursor answers true for it while the cursor is shown.
    mCursorImages[type] = image;
    return true;
}

Image* TesmiAppBase::GetCursorImage(int type) const {
    if (type < 0 || type >= kCursorImageCount) return nullptr;
    return mCursorImages[type];
}

bool TesmiAppBase::UsesSystemCursor() {
    if (!mCursorShown) return false;
    return !(GetCustomCursors() && GetCursorImage(mCursorType));
}

// ---------------------------------------------------------------- command line

bool TesmiAppBase::HandleArguments(int count, char** arguments) {
    // Starts at index 0, so the program name passes through as well. The answer is always true
    // here, which lets System::Run go on to the main loop.
    for (int i = 0; i < count; ++i) HandleArgument(arguments[i] ? arguments[i] : "");
    return true;
}

void TesmiAppBase::HandleArgument(const std::string& text) {
    if (text == "-atlas_only") mAtlasOnly = true;
    // "-show_test_screen" carries a test-screen number that nothing uses.
}

void TesmiAppBase::ParseCommandLine() {
    ParseCommandLine(GetCommandLineA());
}

void TesmiAppBase::ParseCommandLine(const std::string& commandLine) {
    std::string arguments;
    if (ArgumentsAfterProgramName(commandLine, arguments)) ParseArgumentString(arguments);
    // Set only after parsing succeeds, and it keeps Init from parsing again when a caller has
    // already supplied a command line.
    mCommandLineParsed = true;
}

void TesmiAppBase::ParseArgumentString(const std::string& text) {
    // A text taken by one of these options is not split into switches, and /cutscene is tried
    // before /HO.
    if (HandleCutsceneOption(text) || HandleHOOption(text)) return;
    SplitSwitches(text, [this](const std::string& name, const std::string& value) {
        ApplyCommandLineSwitch(name, value);
    });
}

bool TesmiAppBase::HandleCutsceneOption(const std::string& text) {
    if (!TakeNamedOption(text, "/cutscene", gStartCutscene)) return false;
    gHasStartCutscene = true;
    return true;
}

bool TesmiAppBase::HandleHOOption(const std::string& text) {
    if (!TakeNamedOption(text, "/HO", gStartHOScene)) return false;
    gHasStartHOScene = true;
    return true;
}

void TesmiAppBase::ApplyCommandLineSwitch(const std::string& name, const std::string& /*value*/) {
    // "-crash" exercises the fatal-error path; "-changedir" and
    // "-debug_console" are accepted and have no effect here.
    if (name == "-crash") throw std::string("crash requested by -crash");
}

// ---------------------------------------------------------------- texts and messages

bool TesmiAppBase::LoadTextTable(const std::string& file, bool required) {
    PropertiesParser parser([this](const std::string& id, const std::wstring& text) { SetText(id, text); });
    if (parser.ParseFile(file)) return true;
    mTextTableError = parser.ErrorMessage();
    // A missing optional file counts as success, though mTextTableError still holds the parser's
    // message. Only a file that was found but failed to parse gets the longer text and a log line.
    if (!parser.FileFound()) return !required;
    mTextTableError = "The text table cannot be read: " + mTextTableError;
    WriteLogLine(kLogError, mTextTableError.c_str());
    return false;
}

void TesmiAppBase::LoadPropertiesScene(const std::string& name) {
    const std::string path = "properties/" + name + ".xml";
    // Opened only to learn whether the file exists. When it does not, the scene loaded earlier, if
    // there is one, stays in place.
    PFILE* file = p_fopen(path.c_str(), "rb");
    if (!file) return;
    p_fclose(file);
    mPropertiesScene = CreateScene();
    mPropertiesScene->Load(path);
}

int TesmiAppBase::GetPropertyInt(const std::string& name) const {
    // With no properties scene loaded, each property reads as 1.
    if (!mPropertiesScene) return 1;
    int value = 0;
    mPropertiesScene->GetVarInt(name.c_str(), value, -66);
    return value;
}

void TesmiAppBase::ShowMessage(const std::string& text) {
    if (auto os = System::GetOSServices()) os->ShowMessage(text);
}

// ---------------------------------------------------------------- development keys

void TesmiAppBase::CycleFillMode() {
    // Solid, wire frame and points in turn.
    if (Renderer* renderer = GetRenderer()) renderer->SetFillMode((renderer->GetFillMode() + 1) % 3);
}

void TesmiAppBase::ToggleProfiler() {
    if (!ProfilerIsRunning()) {
        ProfilerStart();
        return;
    }
    // Stopped before the report is built, so building and showing it is not measured.
    ProfilerStop();
    ShowMessage(ProfilerBuildReport());
}

void TesmiAppBase::DumpMemoryInfo() {
    FILE* file = std::fopen("Dump.txt", "wb");
    if (!file) return;
    // The qualified name is needed: inside the class, the member of the same name hides the free
    // function.
    Tesmi::DumpMemoryInfo(file);
    if (mResourceManager) mResourceManager->WriteMemoryReport(file);
    std::fclose(file);
}

void TesmiAppBase::DumpTextures() {
    if (mResourceManager) mResourceManager->DumpTextures("./DumpTex/");
}

// ---------------------------------------------------------------- loading

void TesmiAppBase::StartLoading() {
    if (mQuit) return;
    if (mLoadingThreadEnabled) LaunchLoadingThread();
}

void TesmiAppBase::LaunchLoadingThread() {
    // Completion is picked up later by UpdateApplication through TakeCompletion. The lambda holds
    // a plain pointer to this object, hence the joins in Shutdown and the destructor.
    mLoading.Launch([this] { LoadContent(); });
}

bool TesmiAppBase::LoadResourceGroupNow(const std::string& group, const ResourceGroupCallback& callback) {
    // mStartupFailed is never cleared here, so after one failed group later calls return false at
    // once.
    if (mStartupFailed || !mResourceManager) return false;
    mLoadingGroup = true;
    mResourceManager->StartLoadGroup(group);
    // Lives until the function returns, so it spans the whole loading loop.
    const ImageLib::PixelBufferReuse reuse;
    while (mResourceManager->LoadOneResource()) {
        mLoading.CountLoaded();
        if (mQuit) return false;  // the program is ending; the loading flag stays set
        OnResourceLoaded();
    }
    mLoadingGroup = false;
    // The callback runs only when the group loaded without an error; an empty callback counts as
    // success, and one that answers false fails the group.
    if (mResourceManager->HasError() || (callback && !callback(mResourceManager.get()))) {
        OnResourceError(false);
        mStartupFailed = true;
        return false;
    }
    return true;
}

ResourceGroupHandle TesmiAppBase::GetResourceGroup(const std::string& group) {
    return mResourceGroups.Get(group.c_str());
}

void TesmiAppBase::LoadResourceFile(const std::string& file) {
    // A manifest that cannot be loaded is fatal: OnResourceError shows the message and ends the
    // process.
    if (!mResourceManager || !mResourceManager->LoadResourceManifest(file)) OnResourceError(true);
}

std::string TesmiAppBase::OnResourceError(bool fatal) {
    std::string text = mResourceManager ? mResourceManager->ErrorMessage() : "no resource manager";
    // A failure never shows an empty box.
    if (text.empty()) text = "The game's content cannot be read";
    if (fatal) {
        // Printed first, because ShowMessage does nothing when there are no OS services.
        std::fprintf(stderr, "%s\n", text.c_str());
        ShowMessage(text);
        ExitProcess(kResourceErrorExitCode);
    }
    return text;
}

}  // namespace Tesmi
