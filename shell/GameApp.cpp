#include "shell/GameApp.h"

#include "game/PendingWin.h"

#include "core/CommandLineSwitches.h"
#include "core/DebugLog.h"
#include "core/FileUtils.h"
#include "core/IZoomManager.h"
#include "core/LookupLog.h"
#include "core/System.h"
#include "game/ChangeLocationPtr.h"
#include "game/GamesBase.h"
#include "game/HiddenObjectsList.h"
#include "game/Highlighting.h"
#include "game/Inventory.h"
#include "game/MinigamePointer.h"
#include "game/PointerHint.h"
#include "graphics/ImageLib.h"
#include "graphics/widgets/Hint.h"
#include "graphics/widgets/WidgetManager.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "profile/TrophyCatalogue.h"
#include "resources/PakFileApi.h"
#include "resources/PakInterface.h"
#include "resources/ResourceManager.h"
#include "resources/MusicInterface.h"
#include "scene/ActiveObject.h"
#include "shell/Cutscene.h"
#include "shell/DemoRoomScreen.h"
#include "shell/EngineDemoScreen.h"
#include "shell/LoadingScreen.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuScreen.h"
#include "shell/TMenuWidget.h"
#include "shell/TSplashScreen.h"
#include "shell/TTrophyRoom.h"
#include "shell/WowScreen.h"

#include <algorithm>
#include <cfenv>
#include <exception>
#include <filesystem>

namespace Tesmi {

namespace {

// The notebook's chapters and the location codes of each, in order.
const char* const kChapterNames[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
const char* const kChapter1[] = {"A", "B"};
const char* const kChapter2[] = {"C", "D1", "D2", "D3"};
const char* const kChapter3[] = {"E1", "E2", "E3", "E4", "E5"};
const char* const kChapter4[] = {"F", "G1", "G2"};
const char* const kChapter5[] = {"H1", "H2", "H3"};
const char* const kChapter6[] = {"I1", "I2", "I3"};
const char* const kChapter7[] = {"J", "K1", "K2", "K3"};
const char* const kChapter8[] = {"L"};
struct ChapterRow {
    const char* name;
    const char* const* codes;
    int count;
};
const ChapterRow kChapters[] = {{"1", kChapter1, 2}, {"2", kChapter2, 4}, {"3", kChapter3, 5},
                                {"4", kChapter4, 3}, {"5", kChapter5, 3}, {"6", kChapter6, 3},
                                {"7", kChapter7, 4}, {"8", kChapter8, 1}};

// The class names a profile may continue in, ended by a null entry.
const char* const kLocationNames[] = {"TLocationA", "TLocationB", "TMemoBoard", "TLocationD", "TLocationE",
                                      "TLocationF", "TLocationG", "TLocationH", "TLocationI", "TLocationJ",
                                      "TLocationK", "TLocationL", "DemoRoomScreen", nullptr};

// Class-wide values of the constructor.
constexpr int kHiddenListWidth = 710, kHiddenListHeight = 50;
const char* const kPointerArrow = "IMAGE_ARROW";
const char* const kPointerFrame = "IMAGE_GUI_POINTING_FRAME";
const char* const kPointerMice[PointerHint::kMouseImageCount] = {"IMAGE_GUI_MOUSE2", "IMAGE_GUI_MOUSE3",
                                                                 "IMAGE_GUI_MOUSE1"};

// Class-wide values of the loading.
constexpr float kBubbleAnchorX = 0, kBubbleAnchorY = 50, kBubbleAnchorZ = 0;
constexpr float kDescriptionWrapWidth = 600;
// Wrapped bubble texts are centred in their box (left-justified lines would
// start at its middle).
constexpr int kWrappedJustification = 0;
const char* const kPortrait = "IMAGE_GUI_TAVIK_FULL";
const char* const kSpotImage = "IMAGE_HIGHTLIGHT";
const char* const kBubbleFont = "FONT_HINT_FONT";
const char* const kHiddenListFont = "FONT_HIDDEN_LIST";
const char* const kDoneMark = "IMAGE_GUI_CRUSH_LINE";
const char* const kBubbleBorder = "IMAGE_GUI_FRAME_BORDER_UPPER";
const char* const kBubbleCorner = "IMAGE_GUI_FRAME_CORNER_UPPER_RIGHT";
const char* const kCountFont = "FONT_ITEM_COUNT";
const Color kCountBoxColor(255, 255, 100, 255);
const Color kCountTextColor(200, 0, 0, 255);
const char* const kSecondObservableSound = "SND_COMMON_HINT";
const char* const kHotSpotContext = "COMMON_MINIGAME_POINTER_CONTEXT";
constexpr int kMinigameCursor = 13, kLocationCursor = 14;
struct CursorImage {
    int type;
    const char* id;
};
const CursorImage kCursorImages[] = {{0, "IMAGE_GAME_CURSOR"},
                                     {1, "IMAGE_HAND_CURSOR"},
                                     {2, "IMAGE_DRAGGING_CURSOR"},
                                     {13, "IMAGE_GAME_MAGNIFY_CURSOR"},
                                     {14, "IMAGE_GAME_LEGS_CURSOR"}};

bool ContentFileExists(const std::string& path) {
    PFILE* file = p_fopen(path.c_str(), "rb");
    if (!file) return false;
    p_fclose(file);
    return true;
}

// Opens and reads: an entry of an archive whose file has gone opens but cannot be read.
bool ContentFileReadable(const std::string& path) {
    PFILE* file = p_fopen(path.c_str(), "rb");
    if (!file) return false;
    char byte = 0;
    const bool read = p_fread(&byte, 1, 1, file) == 1;
    p_fclose(file);
    return read;
}

// A sound resource's path may leave out the extension. Each form is a probe:
// a sound in none of them is noted missing once, by its name.
bool SoundFileExists(const std::string& path) {
    {
        const LookupLog::Optional probing;
        for (const char* extension : {"", ".ogg", ".wav", ".au"})
            if (ContentFileExists(path + extension)) return true;
    }
    LookupLog::NoteMiss(LookupLog::Kind::File, path);
    return false;
}

// The first file of the group's images, fonts and sounds that cannot be opened; empty when all can.
std::string FindMissingGroupFile(ResourceManager& resources, const std::string& group) {
    for (const std::string& id : resources.GetGroupIds(group)) {
        if (const auto* res = resources.GetRes(ResourceManager::kImage, id))
            if (!ContentFileExists(res->mPath)) return res->mPath;
        if (const auto* res = resources.GetRes(ResourceManager::kFont, id))
            if (!ContentFileExists(res->mPath)) return res->mPath;
        if (const auto* res = resources.GetRes(ResourceManager::kSound, id))
            if (!SoundFileExists(res->mPath)) return res->mPath;
    }
    return {};
}

// The groups of the start-up loading, in loading order.
const char* const kLoadedGroups[] = {GameApp::kWowScreenGroup, GameApp::kCommonGroup, GameApp::kShellGroup};
// The stack is this short at start-up and when the menu opens a location: their music fades.
constexpr std::size_t kShortStack = 3;

ProfileManager* Profiles() { return dynamic_cast<ProfileManager*>(System::GetConfiguration().get()); }

}  // namespace

GameApp::GameApp() {
    // A seed from an earlier run's command line is not this run's.
    TMenuScreen::SeedLocation("");
    mCompanyName = "Sarnwick";
    mProductName = "Velmorrow";
    mWindowTitle = L"Velmorrow";
    mWidth = 1024;
    mHeight = 768;
    // The application starts its loading itself.
    mLoadingThreadEnabled = false;
    mContentFolder = GetCurrentFolder() + "/";
    ActiveObject::sSharedFlag = true;
    HiddenObjectsList::SetAreaSize(kHiddenListWidth, kHiddenListHeight);
    PointerHint::sArrowImageId = kPointerArrow;
    PointerHint::sFrameImageId = kPointerFrame;
    for (int i = 0; i < PointerHint::kMouseImageCount; ++i) PointerHint::sMouseImageIds[i] = kPointerMice[i];
    mNotebook = std::make_unique<NotebookInfo>();
    mNotebook->SetChapterNames(kChapterNames, static_cast<int>(std::size(kChapterNames)));
    for (const ChapterRow& chapter : kChapters)
        mNotebook->AddChapterLocations(chapter.name, chapter.codes, chapter.count);
}

GameApp::~GameApp() = default;

void GameApp::HandleArgument(const std::string& text) {
    TesmiAppBase::HandleArgument(text);
    if (HandleCutsceneOption(text)) return;
    SplitSwitches(text, [this](const std::string& name, const std::string& value) {
        if (name == kEngineDemoSwitch) mEngineDemo = true;
        if (name == TMenuScreen::kSeedLocationSwitch) TMenuScreen::SeedLocation(value);
    });
}

void GameApp::Prepare() {
    MountContent();
    bool common;
    {
        const CpuTally::Scope timing(mContentLoading);
        LoadTextTable(kTeamNamesTable, true);
        common = LoadTextTable(kCommonTextTable, true);
    }
    if (common) {
        mWindowTitle = GetText(kTitleText);
        TesmiAppBase::Prepare();
    }
    if (ContentFileReadable(kResourceLists[0])) return;
    const std::string cannotRead = std::string("cannot read ") + kResourceLists[0] + " in " + mContentFolder + ": ";
    if (!mPackProblem.empty()) throw cannotRead + mPackProblem;
    throw cannotRead + "start the program in its content folder";
}

bool GameApp::MountContentFrom(PakInterface& files, const std::string& folder, std::vector<std::string>& searchPaths,
                               std::string& packProblem, std::string* packPath) {
    packProblem.clear();
    for (const char* place : kPackFolders) {
        const std::string pack = folder + place + kPackName;
        if (!files.AddPakFile(pack, "")) {
            if (packProblem.empty() && !files.RefusedAsMissing()) packProblem = files.ErrorText();
            continue;
        }
        if (packPath) *packPath = pack;
        return true;
    }
    for (const char* place : kPlainFolders)
        if (files.AddSearchPath(folder + place)) searchPaths.push_back(folder + place);
    if (files.AddSearchPath(folder)) searchPaths.push_back(folder);
    return false;
}

// An archive that is there but refused is logged with the reason.
void GameApp::MountContent() {
    auto* files = dynamic_cast<PakInterface*>(GetPakInterface());
    if (!files) throw std::string("no file interface installed");
    mFromPack = MountContentFrom(*files, mContentFolder, mSearchPaths, mPackProblem, &mPackPath);
    if (mPackProblem.empty()) return;
    const char* fallback = mFromPack                            ? "; reading another archive instead"
                           : ContentFileReadable(kResourceLists[0]) ? "; reading the plain folders instead"
                                                                  : "; there are no plain folders to read instead";
    WriteLogLine(kLogWarning, (mPackProblem + fallback).c_str());
}

void GameApp::Start() {
    TesmiAppBase::Start();
    if (IsQuitting()) return;
    LoadStartContent();
    if (mEngineDemo) {
        StartEngineDemo();
        return;
    }
    if (gHasStartCutscene) {
        PushScreen(std::make_shared<Cutscene>(this, gStartCutscene, kCutsceneScene), false);
        return;
    }
    PushScreen(std::make_shared<TSplashScreen>(this), false);
}

void GameApp::LoadStartContent() {
    const CpuTally::Scope timing(mContentLoading);
    for (const char* list : kResourceLists) LoadResourceFile(list);
    for (const char* list : kStartResourceLists) LoadResourceFile(list);
    ResourceManager* resources = GetResourceManager();
    for (const char* atlases : kAtlasSets)
        if (!resources->LoadAtlasSet(atlases)) throw resources->ErrorMessage();
    if (!resources->LoadAtlasSet(kAtlasSet)) throw resources->ErrorMessage();
    // A table that is there but cannot be read would show ids in its texts' place.
    for (const char* table : {kTrophyTextTable, kMenuTextTable, kHudTextTable, kCutsceneTextTable, kTextTable})
        if (!LoadTextTable(table, false)) throw GetTextTableError();
    LoadPropertiesScene(kPointsProperties);
}

void GameApp::StartEngineDemo() {
    ResourceManager* resources = GetResourceManager();
    // A resource of the group that fails to load leaves an error but no failed result.
    for (const char* group : {kResourceGroup, kCommonGroup, kShellGroup})
        if (!resources->LoadGroup(group) || resources->HasError()) throw resources->ErrorMessage();
    if (!resources->LoadResourceManifest(kSecondResourceList)) throw resources->ErrorMessage();
    ApplyLoadingSettings();
    ApplyMainThreadSettings();
    // The engine demo has no menu to choose a profile.
    RestoreLastProfile();
    mScreen = std::make_shared<EngineDemoScreen>(*this);
    PushScreen(mScreen, false);
}

// ---------------------------------------------------------------- the start-up road

void GameApp::OnSplashFinished() {
    ResourceManager* resources = GetResourceManager();
    const bool title = [&] {
        const CpuTally::Scope timing(mContentLoading);
        return resources->LoadGroup(kTitleGroup) && !resources->HasError();
    }();
    if (!title) {
        SetStartupFailed();
        throw std::string("cannot load the title screen: ") + resources->ErrorMessage();
    }
    OnGroupLoadStart(-1);
    int total = 0;
    for (const char* group : kLoadedGroups) total += resources->CountGroupResources(group);
    SetLoadingTotal(total);
    LaunchLoadingThread();
}

void GameApp::LoadContent() {
    const CpuTally::Scope timing(mContentLoading);
    // One set of pixel buffers for all of the groups.
    const ImageLib::PixelBufferReuse reuse;
    ResourceManager* resources = GetResourceManager();
    for (const char* group : kLoadedGroups) {
        if (LoadResourceGroupNow(group, nullptr)) continue;
        if (mLoadError.empty())
            mLoadError = std::string("cannot load the resource group ") + group + ": " + resources->ErrorMessage();
        SetStartupFailed();
    }
    if (HasStartupFailed()) return;
    try {
        if (!resources->LoadResourceManifest(kSecondResourceList)) throw resources->ErrorMessage();
        ApplyLoadingSettings();
    } catch (const std::string& text) {
        mLoadError = text;
    } catch (const std::exception& error) {
        mLoadError = error.what();
    }
    if (!mLoadError.empty()) SetStartupFailed();
}

void GameApp::OnLoadingComplete() {
    if (HasStartupFailed() || !mLoadError.empty()) {
        const std::string reason = mLoadError.empty() ? std::string("the loading was stopped") : mLoadError;
        throw std::string("the game's content cannot be loaded: ") + reason;
    }
    ApplyMainThreadSettings();
    OnGroupLoadEnd();
    GetResourceManager()->DeleteGroup(kTitleGroup);
    ShowWowScreen();
    // Exceptions masked and round to nearest; doubles keep their 53 bits on this platform.
    std::fenv_t previous;
    std::feholdexcept(&previous);
    std::fesetround(FE_TONEAREST);
}

bool GameApp::OnGroupLoadStart(int total) {
    if (mLoadingScreen) return true;
    mLoadingScreen = std::make_shared<LoadingScreen>(total == -1, this);
    mLoadingScreen->Resize(0, 0, mWidth, mHeight);
    ResetLoadedCount();
    SetLoadingTotal(total);
    mLoadingDone = false;
    if (mStack.size() < kShortStack)
        if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface()) music->StopSet(true);
    PushScreen(mLoadingScreen, false);
    return true;
}

void GameApp::ShowWowScreen() {
    auto intro = std::make_shared<WowScreen>(this);
    intro->Resize(0, 0, mWidth, mHeight);
    PushScreen(intro, false);
}

void GameApp::UnloadWowScreenGroup() { GetResourceManager()->DeleteGroup(kWowScreenGroup); }

void GameApp::ApplyLoadingSettings() {
    ResourceManager* resources = GetResourceManager();
    Hint::sFont = resources->RequireFont(kBubbleFont);
    HiddenObjectsList::SetFont(resources->RequireFont(kHiddenListFont));
    Inventory::sCountFont = resources->FindFont(kCountFont);
    Inventory::sCountBoxColor = kCountBoxColor;
    Inventory::sCountTextColor = kCountTextColor;
    HiddenObjectsList::SetDoneMarkImage(kDoneMark);
    Hint::sBackground = nullptr;
    Hint::SetFrameImages(kBubbleBorder, kBubbleCorner);
    GamesBase::SetHintBubbleAnchor(kBubbleAnchorX, kBubbleAnchorY, kBubbleAnchorZ);
    Hint::SetWrappedJustification(kWrappedJustification);
    GamesBase::SetMessagePortrait(resources->GetImage(kPortrait));
    GamesBase::SetMenuSpawner(std::make_shared<TMenuWidgetSpawner>());
    GamesBase::sObservableSound2 = kSecondObservableSound;
    Highlighting::SetSpotImage(resources->GetImage(kSpotImage));
    MinigamePointer::SetCursor(kMinigameCursor);
    ChangeLocationPtr::SetCursor(kLocationCursor);
    MinigamePointer::mContextText = kHotSpotContext;
    PlayerProfile::SetLocationNames(kLocationNames);
    GamesBase::SetDescriptionWrapWidth(kDescriptionWrapWidth);
}

void GameApp::ApplyMainThreadSettings() {
    const CpuTally::Scope timing(mContentLoading);
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface()) music->LoadSetList(kSetList);
    SetCustomCursors(true);
    ResourceManager* resources = GetResourceManager();
    for (const CursorImage& cursor : kCursorImages) SetCursorImage(cursor.type, resources->GetImage(cursor.id));
}

bool GameApp::RestoreLastProfile() {
    ProfileManager* profiles = Profiles();
    if (!profiles) return false;
    std::shared_ptr<PlayerProfile> profile;
    std::wstring lastName;
    if (!profiles->ReadLastProfileName(&lastName) || !profiles->LoadProfileByName(&profile, lastName))
        profile.reset();
    if (!profile && !profiles->LoadProfileByName(&profile, kDemoProfileName)) {
        int slot = 0;
        if (!profiles->FindFreeSlot(&slot)) return false;
        profile = std::make_shared<PlayerProfile>();
        profile->SetName(kDemoProfileName);
        profile->SetFileName(FormatProfileStem(slot));
        CreateTrophies(profile);
        if (!profiles->StoreProfile(profile)) {
            WriteLogLine(kLogWarning, "the demo profile could not be stored; playing without one");
            return false;
        }
        profiles->ScanProfiles();
    }
    GamesBase::SetCurrentProfile(profile);
    profiles->StoreCurrentProfilePath();
    return true;
}

void GameApp::Shutdown() {
    // The loading threads end first: they set what is released below.
    JoinLoadingThread();
    if (IsResourceLoaderBusy()) WaitForResourceLoader();
    // Bottom first, out of the widget tree; then the stack lets them go.
    mRequests.clear();
    for (const std::shared_ptr<Widget>& screen : mStack) {
        screen->RemoveFromParent();
        OnScreenRemoved(*screen);
    }
    mStack.clear();
    mScreen.reset();
    mLoadingScreen.reset();
    mCommands.Clear();
    if (ResourceManager* resources = GetResourceManager()) {
        resources->DeleteGroup(kCommonGroup);
        resources->DeleteGroup(kShellGroup);
    }
    // Screens removed during the last frame go too, while the profile they may save is current.
    DeleteQueuedObjects();
    // The class-wide state points into resources that go with the application.
    GamesBase::ReleaseStatics();
    Hint::sFont = nullptr;
    Hint::SetWrappedJustification(Hint::kDefaultWrappedJustification);
    HiddenObjectsList::SetFont(nullptr);
    HiddenObjectsList::SetDoneMarkImagePtr(nullptr);
    Inventory::sCountFont = nullptr;
    Inventory::sCountBoxColor = Inventory::sCountTextColor = Color(255, 255, 255, 255);
    Highlighting::SetSpotImage(nullptr);
    PointerHint::ResetImageIds();
    PlayerProfile::SetLocationNames(nullptr);
    mNotebook.reset();
    TesmiAppBase::Shutdown();
    // The archive and folders are unmounted, so a later start elsewhere in this process reads only its own.
    // Music tracks stream from open files of the archive: they go first, or the archive stays in use.
    if (auto music = System::GetMusicInterface()) music->UnloadAllMusic();
    if (auto* files = dynamic_cast<PakInterface*>(GetPakInterface())) {
        for (const std::string& folder : mSearchPaths) files->RemoveSearchPath(folder);
        if (!mPackPath.empty()) files->RemovePakFile(mPackPath);
    }
    mSearchPaths.clear();
    mPackPath.clear();
}

std::shared_ptr<Widget> GameApp::FindScreen(const Widget* screen) const {
    for (const std::shared_ptr<Widget>& entry : mStack)
        if (entry.get() == screen) return entry;
    return nullptr;
}

GamesBase* GameApp::GetTopGameScreen() const { return dynamic_cast<GamesBase*>(GetTopScreen()); }

void GameApp::HandleCloseRequest() {
    Widget* top = GetTopScreen();
    if (!top) return;
    if (auto* menu = dynamic_cast<TMenuScreen*>(top)) {
        menu->OnCloseRequest();
        return;
    }
    if (auto* game = dynamic_cast<GamesBase*>(top)) {
        game->OnCloseRequest();
        game->HandleCloseRequest([this] { RequestExit(); });
        return;
    }
    if (top == mScreen.get()) {
        QuitByUserRequest();
        return;
    }
    mCommands.AddCommand([this] { HandleCloseRequest(); }, 0, kCloseRequestRetry);
}

void GameApp::RequestExit() {
    if (GamesBase* game = GetTopGameScreen()) {
        game->Unpause();
        game->RequestProfileSave();
    }
    // Every location on the stack that is set up saves, the top first: a
    // chapter lying under a minigame won since it was covered writes the win,
    // and so the chapter's state is what the saved game holds last.
    const std::vector<std::shared_ptr<Widget>> stack = mStack;
    // A minigame won by its last move, its end still playing, reports the
    // win first, so that the chapter below saves it.
    PendingWin::ReportAll();
    for (auto at = stack.rbegin(); at != stack.rend(); ++at) {
        auto* game = dynamic_cast<GamesBase*>(at->get());
        if (game && (game->IsReady() || game == GetTopGameScreen())) game->SaveProgress();
    }
    QuitByUserRequest();
}

// ---------------------------------------------------------------- screen stack

void GameApp::PushScreen(std::shared_ptr<Widget> screen, bool detachPrevious) {
    if (!screen) return;
    if (Widget* top = GetTopScreen()) {
        top->ScreenCovered(screen.get());
        if (detachPrevious) {
            top->RemoveFromParent();
        } else {
            top->SetVisible(false);
            top->SetDisabled(true);
        }
    }
    mStack.push_back(screen);
    OnScreenPushed(*screen);
    screen->Resize(0, 0, mWidth, mHeight);
    FocusTopScreen();
}

void GameApp::FocusTopScreen() {
    if (mStack.empty()) return;
    const std::shared_ptr<Widget> top = mStack.back();
    top->SetDisabled(false);
    top->SetVisible(true);
    const std::shared_ptr<WidgetManager>& manager = GetWidgetManager();
    if (manager && !manager->HasWidget(top.get())) manager->AddWidget(top.get());
    // Its attachment may have pushed another screen, which is now the active one.
    if (mStack.empty() || mStack.back() != top) return;
    if (manager) manager->SetFocus(top.get());
    top->ScreenActivated();
    if (mStack.empty() || mStack.back() != top) return;
    if (std::shared_ptr<IZoomManager> zoom = System::GetZoomManager()) {
        ZoomView view{};
        top->GetZoomView(&view);
        zoom->SetView(view);
        zoom->Recalculate();
    }
}

void GameApp::Release(const std::shared_ptr<Widget>& screen) {
    screen->RemoveFromParent();
    // It may be the screen whose update or input is running: it goes after the frame.
    DeleteLater(screen);
}

void GameApp::RemoveScreen(std::shared_ptr<Widget> screen) {
    if (!screen) return;
    Release(screen);
    for (auto at = mStack.end(); at != mStack.begin();) {
        --at;
        if (*at != screen) continue;
        at = mStack.erase(at);
        OnScreenRemoved(*screen);
    }
    FocusTopScreen();
}

void GameApp::PopScreen() {
    if (mStack.empty()) return;
    const std::shared_ptr<Widget> top = mStack.back();
    Release(top);
    mStack.pop_back();
    OnScreenRemoved(*top);
    FocusTopScreen();
}

void GameApp::RemoveScreenLater(std::shared_ptr<Widget> screen) {
    mRequests.insert(mRequests.begin(), [this, screen] { RemoveScreen(screen); });
}

void GameApp::PopScreenLater() {
    mRequests.insert(mRequests.begin(), [this] { PopScreen(); });
}

void GameApp::PopToFirstScreenLater() {
    for (std::size_t i = 1; i < mStack.size(); ++i) PopScreenLater();
}

void GameApp::PushScreenLater(std::shared_ptr<Widget> screen) {
    mRequests.insert(mRequests.begin(), [this, screen] { PushScreen(screen, false); });
}

// The requests of this pass run in order; those they make wait for the next.
void GameApp::RunRequests() {
    std::vector<std::function<void()>> requests;
    requests.swap(mRequests);
    for (const std::function<void()>& request : requests) request();
}

void GameApp::UpdateApplication(float seconds) {
    // A loading screen is drawn at least once: one pushed during this update
    // stays until the next, however fast its loading ends.
    const LoadingScreen* present = mLoadingScreen.get();
    TesmiAppBase::UpdateApplication(seconds);
    if (!IsRunning()) return;
    if (mLoadingRedraw.exchange(false) && mLoadingScreen) mLoadingScreen->SetNeedsRedraw();
    if (mLoadingDone && mLoadingScreen && mLoadingScreen.get() == present) {
        const std::shared_ptr<Widget> screen = mLoadingScreen;
        mLoadingScreen.reset();
        mLoadingDone = false;
        RemoveScreen(screen);
    }
    RunRequests();
    if (mStack.empty()) Quit();
    mCommands.Update(seconds);
}

// ---------------------------------------------------------------- the demo room

bool GameApp::PrepareDemoRoom() {
    mRoomError.clear();
    ResourceManager* resources = GetResourceManager();
    // Loaded resources keep their paths without the extension: the files are looked at only before.
    if (!mRoomLoaded) {
        std::string missing = FindMissingGroupFile(*resources, kRoomGroup);
        for (const std::string& file : DemoRoomScreen::ContentFiles())
            if (missing.empty() && !ContentFileExists(file)) missing = file;
        if (!missing.empty()) {
            ReportRoomError("the demo room cannot start: missing content file " + missing);
            return false;
        }
    }
    // The group is read here, where a failure can still be reported, also when
    // the last room let it go; the room then queues it as locations do.
    if (!resources->LoadGroup(kRoomGroup) || (!mRoomLoaded && !LoadTextTable(kRoomTextTable, true))) {
        ReportRoomError("the demo room cannot start: " + resources->ErrorMessage());
        return false;
    }
    mRoomLoaded = true;
    return true;
}

bool GameApp::OpenDemoRoom() {
    if (!PrepareDemoRoom()) return false;
    PushScreen(std::make_shared<DemoRoomScreen>(this), true);
    return true;
}

void GameApp::OpenTrophyRoom() { PushScreen(std::make_shared<TTrophyRoom>(this), false); }

void GameApp::ReportRoomError(const std::string& text) {
    mRoomError = text;
    WriteLogLine(kLogError, text.c_str());
}

}  // namespace Tesmi
