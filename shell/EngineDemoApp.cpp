/*
 * Runs the demo from mounting its content to shutting down, and keeps the stack of screens it
 * shows. Prepare mounts the archive or the plain folder and reads the first text table. Start then
 * loads the resources, passes the images and fonts among them to the game classes as shared
 * settings, selects a profile and pushes the first screen. Screens are pushed at once, while
 * removals asked for during a frame wait in a queue that is emptied after drawing. Shutdown takes
 * down the screens first, then the class-wide pointers, the base application and the mounted
 * folder.
 */
#include "shell/EngineDemoApp.h"

#include "core/DebugLog.h"
#include "core/FileUtils.h"
#include "core/System.h"
#include "game/GamesBase.h"
#include "graphics/widgets/Hint.h"
#include "graphics/widgets/WidgetManager.h"
#include "profile/ProfileManager.h"
#include "profile/TrophyCatalogue.h"
#include "shell/TMenuWidget.h"
#include "shell/TTrophyRoom.h"
#include "resources/PakFileApi.h"
#include "resources/PakInterface.h"
#include "resources/ResourceManager.h"
#include "shell/DemoRoomScreen.h"
#include "game/HiddenObjectsList.h"
#include "shell/EngineDemoScreen.h"
#include "shell/NotebookInfo.h"
#include "game/ChangeLocationPtr.h"
#include "game/Highlighting.h"
#include "game/MinigamePointer.h"

#include <algorithm>
#include <filesystem>

namespace Tesmi {

namespace {

// What the game's application sets while it loads.
constexpr float kBubbleAnchorX = 0, kBubbleAnchorY = 50, kBubbleAnchorZ = 0;
constexpr float kDescriptionWrapWidth = 600;
const char* const kPortrait = "IMAGE_GUI_TAVIK_FULL";
const char* const kSpotImage = "IMAGE_HIGHTLIGHT";
const char* const kBubbleFont = "FONT_HINT_FONT";
const char* const kSecondObservableSound = "SND_COMMON_HINT";
const char* const kHotSpotContext = "COMMON_MINIGAME_POINTER_CONTEXT";
constexpr int kMinigameCursor = 13, kLocationCursor = 14;
struct CursorImage {
    int type;
    const char* id;
};
// Types 13 and 14 repeat kMinigameCursor and kLocationCursor above. A number changed in one place
// has to change in the other, or the hot spots ask for a cursor that gets no image here.
const CursorImage kCursorImages[] = {{0, "IMAGE_GAME_CURSOR"},
                                     {1, "IMAGE_HAND_CURSOR"},
                                     {2, "IMAGE_DRAGGING_CURSOR"},
                                     {13, "IMAGE_GAME_MAGNIFY_CURSOR"},
                                     {14, "IMAGE_GAME_LEGS_CURSOR"}};

// Opens through the pak layer, so files inside the archive are found as well as plain ones; a
// check on the disk alone would miss the former.
bool ContentFileExists(const std::string& path) {
    PFILE* file = p_fopen(path.c_str(), "rb");
    if (!file) return false;
    p_fclose(file);
    return true;
}

// A sound resource's path may leave out the extension.
bool SoundFileExists(const std::string& path) {
    // The empty extension comes first, so a path that is already complete matches at once.
    // "sounds/hum" is tried as it stands, then as "sounds/hum.ogg" and so on.
    for (const char* extension : {"", ".ogg", ".wav", ".au"})
        if (ContentFileExists(path + extension)) return true;
    return false;
}

// The first file of the group's images, fonts and sounds that cannot be opened; empty when all can.
std::string FindMissingGroupFile(ResourceManager& resources, const std::string& group) {
    // An id does not tell its kind, so each one is looked up as an image, a font and a sound, and
    // a null result skips that check.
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

}  // namespace

EngineDemoApp::EngineDemoApp() {
    mCompanyName = "Sarnwick";
    mProductName = "Velmorrow";
    mWindowTitle = L"Velmorrow";
    mWidth = 1024;
    mHeight = 768;
    // The demo's content is small: it loads on the main thread at start.
    mLoadingThreadEnabled = false;
    // The added slash lets file names be appended directly: "C:/demo" becomes "C:/demo/", and the
    // archive is then "C:/demo/Game.pak".
    mContentFolder = GetCurrentFolder() + "/";
    const char* chapters[] = {kNotebookChapter};
    const char* locations[] = {kRoomLocation};
    mNotebook = std::make_unique<NotebookInfo>();
    // The counts passed here and below are the lengths of the two arrays and must grow with them.
    mNotebook->SetChapterNames(chapters, 1);
    mNotebook->AddChapterLocations(kNotebookChapter, locations, 1);
}

// Defined here because the header only forward-declares NotebookInfo, and the unique_ptr needs the
// complete type to delete it.
EngineDemoApp::~EngineDemoApp() = default;

void EngineDemoApp::Prepare() {
    MountContent();
    // The text table doubles as the test that the mounted content is usable. Both throws below
    // carry a std::string, so a handler for std::exception does not catch them.
    if (LoadTextTable(kTextTable, true)) return;
    const std::string cannotRead = std::string("cannot read ") + kTextTable + " in " + mContentFolder + ": ";
    if (!mPackProblem.empty()) throw cannotRead + mPackProblem;
    throw cannotRead + "start the program in its content folder";
}

// The archive when the start folder holds one, else that folder's plain
// files. An archive that is there but refused is logged with the reason.
void EngineDemoApp::MountContent() {
    auto* files = dynamic_cast<PakInterface*>(GetPakInterface());
    if (!files) throw std::string("no file interface installed");
    const std::string pack = mContentFolder + kPackName;
    mFromPack = files->AddPakFile(pack, "");
    mPackProblem.clear();
    // With the archive mounted, the folder is not added as a search path and mMountedFolder stays
    // false, which leaves Shutdown nothing to unmount.
    if (mFromPack) return;
    // The error_code overload keeps exists from throwing; a path that cannot be examined counts as
    // no archive.
    std::error_code ignored;
    const bool refused = std::filesystem::exists(pack, ignored);
    if (refused) mPackProblem = files->ErrorText();
    mMountedFolder = files->AddSearchPath(mContentFolder);
    if (refused) {
        // This test has to follow AddSearchPath, since only then can the table be found among the
        // plain files.
        const char* fallback = ContentFileExists(kTextTable) ? "; reading the plain folders instead"
                                                             : "; there are no plain folders to read instead";
        WriteLogLine(kLogWarning, (mPackProblem + fallback).c_str());
    }
}

void EngineDemoApp::Start() {
    TesmiAppBase::Start();
    // When the base start has already led to quitting, no content is loaded and no screen is made,
    // so GetScreen returns null.
    if (IsQuitting()) return;
    LoadDemoContent();
    ApplyLoadingSettings();
    SelectDemoProfile();
    ShowScreen();
}

void EngineDemoApp::LoadDemoContent() {
    LoadResourceFile(kResourceList);
    // Only the list is read here; the room's group itself is loaded by OpenDemoRoom when the room
    // is first opened.
    LoadResourceFile(kRoomResourceList);
    LoadResourceFile(kTrophyResourceList);
    LoadTextTable(kTrophyTextTable, false);
    LoadPropertiesScene(kPointsProperties);
    ResourceManager* resources = GetResourceManager();
    // A resource of the group that fails to load leaves an error but no failed result.
    if (!resources->LoadAtlasSet(kAtlasSet) || !resources->LoadGroup(kResourceGroup) ||
        !resources->LoadGroup(kCommonGroup) || resources->HasError())
        throw resources->ErrorMessage();
}

void EngineDemoApp::ApplyLoadingSettings() {
    ResourceManager* resources = GetResourceManager();
    GamesBase::SetHintBubbleAnchor(kBubbleAnchorX, kBubbleAnchorY, kBubbleAnchorZ);
    GamesBase::SetDescriptionWrapWidth(kDescriptionWrapWidth);
    GamesBase::SetMessagePortrait(resources->GetImage(kPortrait));
    GamesBase::sObservableSound2 = kSecondObservableSound;
    MinigamePointer::SetCursor(kMinigameCursor);
    ChangeLocationPtr::SetCursor(kLocationCursor);
    MinigamePointer::mContextText = kHotSpotContext;
    Hint::sFont = resources->FindFont(kBubbleFont);
    // Shares the hint font, so Hint::sFont must be assigned first.
    HiddenObjectsList::SetFont(Hint::sFont);
    Highlighting::SetSpotImage(resources->GetImage(kSpotImage));
    GamesBase::SetMenuSpawner(std::make_shared<TMenuWidgetSpawner>());
    for (const CursorImage& cursor : kCursorImages) SetCursorImage(cursor.type, resources->GetImage(cursor.id));
}

// The demo plays as the profile "Demo", made on the first start.
void EngineDemoApp::SelectDemoProfile() {
    auto* profiles = dynamic_cast<ProfileManager*>(System::GetConfiguration().get());
    // The early returns in this method leave no profile selected, and Start still goes on to show
    // the screen.
    if (!profiles) return;
    std::shared_ptr<PlayerProfile> profile;
    if (!profiles->LoadProfileByName(&profile, kDemoProfileName)) {
        int slot = 0;
        if (!profiles->FindFreeSlot(&slot)) return;
        profile = std::make_shared<PlayerProfile>();
        profile->SetName(kDemoProfileName);
        profile->SetFileName(FormatProfileStem(slot));
        CreateTrophies(profile);
        if (!profiles->StoreProfile(profile)) {
            WriteLogLine(kLogWarning, "the demo profile could not be stored; playing without one");
            return;
        }
        profiles->ScanProfiles();
    }
    GamesBase::SetCurrentProfile(profile);
    profiles->StoreCurrentProfilePath();
}

void EngineDemoApp::ShowScreen() {
    // This is a second owner beside the stack, so the screen outlives its removal from the stack
    // until Shutdown resets the member.
    mScreen = std::make_shared<EngineDemoScreen>(*this);
    PushScreen(mScreen);
}

void EngineDemoApp::Draw() {
    TesmiAppBase::Draw();
    CarryOutRemovals();
}

void EngineDemoApp::Shutdown() {
    // Top first, as each would leave; the queue of the frame goes with them.
    mPendingRemovals.clear();
    // The local pointer keeps each screen alive until OnScreenRemoved returns. Uncover is not
    // called, so lower screens are not activated on the way out.
    while (!mStack.empty()) {
        std::shared_ptr<Widget> screen = mStack.back();
        mStack.pop_back();
        screen->RemoveFromParent();
        OnScreenRemoved(*screen);
    }
    mScreen.reset();
    // The class-wide state points into resources that go with the application.
    GamesBase::ReleaseStatics();
    Hint::sFont = nullptr;
    HiddenObjectsList::SetFont(nullptr);
    HiddenObjectsList::SetDoneMarkImagePtr(nullptr);
    Highlighting::SetSpotImage(nullptr);
    TesmiAppBase::Shutdown();
    // The folder is unmounted, so a later start elsewhere in this process reads only its own.
    if (auto* files = dynamic_cast<PakInterface*>(GetPakInterface()); files && mMountedFolder)
        files->RemoveSearchPath(mContentFolder);
    mMountedFolder = false;
}

// An empty stack gives null too, because a dynamic_cast of a null pointer is null.
GamesBase* EngineDemoApp::GetTopGameScreen() const { return dynamic_cast<GamesBase*>(GetTopScreen()); }

void EngineDemoApp::HandleCloseRequest() {
    if (GamesBase* game = GetTopGameScreen()) {
        // The game screen decides when to call back. The callback holds a plain pointer to the
        // application, which must still exist by then.
        game->HandleCloseRequest([this] { RequestExit(); });
        return;
    }
    Quit();
}

void EngineDemoApp::RequestExit() {
    // The top screen is looked up again, as the stack may have changed between the close request
    // and this call.
    if (GamesBase* game = GetTopGameScreen()) {
        game->Unpause();
        game->SaveProgress();
        game->RequestProfileSave();
    }
    Quit();
}

// ---------------------------------------------------------------- screen stack

void EngineDemoApp::PushScreen(std::shared_ptr<Widget> screen) {
    if (!screen) return;
    if (Widget* top = GetTopScreen()) {
        // Called while the old screen is still visible and on top of the stack, so it can react
        // before it is hidden and disabled.
        top->ScreenCovered(screen.get());
        top->SetVisible(false);
        top->SetDisabled(true);
    }
    mStack.push_back(screen);
    OnScreenPushed(*screen);
    // The widget manager gets a raw pointer; the stack entry made above is what keeps the screen
    // alive.
    GetWidgetManager()->AddWidget(screen.get());
    FocusTopScreen();
}

// Keys go to the top screen.
void EngineDemoApp::FocusTopScreen() {
    if (Widget* top = GetTopScreen()) GetWidgetManager()->SetFocus(top);
}

// The pointer is taken by value on purpose: PopScreen passes mStack.back(), and a reference to
// that element would not survive the erase. A screen that is not on the stack is ignored, so a
// repeated request does nothing.
void EngineDemoApp::RemoveScreen(std::shared_ptr<Widget> screen) {
    const auto at = std::find(mStack.begin(), mStack.end(), screen);
    if (at == mStack.end()) return;
    // Worked out before the erase, which invalidates the iterator. Removing a covered screen
    // leaves the top one as it is.
    const bool wasTop = at + 1 == mStack.end();
    mStack.erase(at);
    screen->RemoveFromParent();
    OnScreenRemoved(*screen);
    // It may be the screen whose update or input is running: it goes after the frame.
    DeleteLater(screen);
    if (wasTop) Uncover();
}

void EngineDemoApp::PopScreen() {
    // The first screen stays: with two on the stack one goes, with one nothing happens.
    if (mStack.size() > 1) RemoveScreen(mStack.back());
}

void EngineDemoApp::RemoveScreenLater(std::shared_ptr<Widget> screen) {
    if (screen) mPendingRemovals.push_back(screen);
}

void EngineDemoApp::PopScreenLater() {
    // The screen is chosen now, not after the frame. Two calls in one frame with an unchanged
    // stack queue the same screen twice, and the second entry is ignored, so only one screen goes.
    if (mStack.size() > 1) RemoveScreenLater(mStack.back());
}

void EngineDemoApp::PopToFirstScreenLater() { mPendingPopToFirst = true; }

void EngineDemoApp::CarryOutRemovals() {
    std::vector<std::weak_ptr<Widget>> removals;
    // Swapping empties the queue first, so removals asked for while this loop runs wait for the
    // next frame instead of changing the list being walked.
    removals.swap(mPendingRemovals);
    for (const auto& entry : removals)
        if (std::shared_ptr<Widget> screen = entry.lock()) RemoveScreen(screen);
    // Runs after the single removals. With A, B and C stacked, C goes and B is activated briefly,
    // then B goes and A is activated.
    if (mPendingPopToFirst) {
        mPendingPopToFirst = false;
        while (mStack.size() > 1) RemoveScreen(mStack.back());
    }
    // Comes last so that the screens removed above are released in this same frame.
    DeleteQueuedObjects();
}

void EngineDemoApp::Uncover() {
    Widget* top = GetTopScreen();
    if (!top) return;
    // Undoes what PushScreen did to the covered screen, before ScreenActivated, so the screen is
    // enabled and visible when told.
    top->SetDisabled(false);
    top->SetVisible(true);
    top->ScreenActivated();
    FocusTopScreen();
}

// ---------------------------------------------------------------- the demo room

bool EngineDemoApp::OpenDemoRoom() {
    mRoomError.clear();
    ResourceManager* resources = GetResourceManager();
    // The files are checked before anything is loaded, and on each opening, so the error can name
    // the first one missing.
    std::string missing = FindMissingGroupFile(*resources, kRoomGroup);
    for (const std::string& file : DemoRoomScreen::ContentFiles())
        if (missing.empty() && !ContentFileExists(file)) missing = file;
    if (!missing.empty()) {
        ReportRoomError("the demo room cannot start: missing content file " + missing);
        return false;
    }
    if (!mRoomLoaded) {
        if (!resources->LoadGroup(kRoomGroup) || !LoadTextTable(kRoomTextTable, true)) {
            ReportRoomError("the demo room cannot start: " + resources->ErrorMessage());
            return false;
        }
        // Set only after both loads succeed, so a failed attempt is repeated at the next opening
        // and a successful one is not.
        mRoomLoaded = true;
    }
    PushScreen(std::make_shared<DemoRoomScreen>(this));
    return true;
}

void EngineDemoApp::OpenTrophyRoom() {
    PushScreen(std::make_shared<TTrophyRoom>(this));
}

void EngineDemoApp::ReportRoomError(const std::string& text) {
    // The text stays until the next OpenDemoRoom clears it; meanwhile the engine demo screen draws
    // it.
    mRoomError = text;
    WriteLogLine(kLogError, text.c_str());
}

}  // namespace Tesmi
