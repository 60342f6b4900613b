#include "chapters/LocationK/TLocationK.h"

#include <boost/make_shared.hpp>

#include <cctype>
#include <cfloat>

#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/ObservationRecount.h"
#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "minigames/Wheels/TMinigameWheels2D.h"
#include "resources/MusicInterface.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "shell/Cutscene.h"
#include "shell/NotebookInfo.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TLocationK)

namespace Tesmi {

namespace {

// The groups in the order of mResourceGroups, and the order they are queued in.
const char* const kGroupNames[8] = {"MacroK1",          "MacroK2",         "MacroK3",
                                    "Cutscene7",        "Cutscene8",       "WheelsMinigame2D",
                                    "TwoMatchingMinigame", "SlidersGame"};
const int kQueueOrder[8] = {5, 7, 6, 3, 4, 2, 1, 0};
const char* const kAtlases[5] = {
    "properties/atlases/Location_K1_atlas.xml", "properties/atlases/Location_K2_atlas.xml",
    "properties/atlases/Location_K3_atlas.xml", "properties/atlases/Minigame_TwoMatching_atlas.xml",
    "properties/atlases/Minigame_Sliders_atlas.xml"};

}  // namespace

TLocationK::TLocationK(TesmiAppBase* app) : TakeUseGamesBase(app) { Construct(); }

TLocationK::TLocationK() : TakeUseGamesBase(nullptr) { Construct(); }

void TLocationK::Construct() {
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    RegisterSubGames(&mSubGameK1, &mSubGameK2, &mSubGameK3);
    if (mApp)
        if (ResourceManager* resources = mApp->GetResourceManager())
            SetButtonFont(resources->FindFont("FONT_DEFAULT"));
    MakeSubScenes({&mSubGameK1, &mSubGameK2, &mSubGameK3});
    SetCurrentSubGame(&mSubGameK1);
}

TLocationK::~TLocationK() {
    mHeldItem.reset();
    mInventory.reset();
    mCurrentSubGame = nullptr;
    // The objects leave their clips while the scenes still hold them.
    ReleaseSceneObjects();
    ReleaseSubScenes({&mSubGameK1, &mSubGameK2, &mSubGameK3});
}

void TLocationK::OnAttached(WidgetManager* manager) {
    GamesBase::OnAttached(manager);
    RaiseFader();
    StartScreen();
    for (std::size_t i = 0; i < mResourceGroups.size(); ++i) {
        mResourceGroups[i].Release();
        if (mApp) mResourceGroups[i].Assign(mApp->GetResourceGroup(kGroupNames[i]));
    }
    if (ResourceManager* resources = mApp ? mApp->GetResourceManager() : nullptr)
        for (const char* atlas : kAtlases) resources->LoadAtlasSet(atlas);
    bool queued = false;
    for (int index : kQueueOrder) queued = mResourceGroups[static_cast<std::size_t>(index)].Queue() || queued;
    if (queued) StartResourceLoader();
}

void TLocationK::StartScreen() {
    // The set-up takes pictures: it waits for the loader, which may still be
    // placing pictures in the same atlases.
    RunLaterUnsaved([this] { RunWhenResourcesLoaded([this] { SetUpScenes(); }); }, BeginTransition());
}

void TLocationK::ClearState() {
    mFiguresPlaced = 0;
    for (bool* flag : {&mFiguresDone, &mPylonsDestroyed, &mGateOpened, &mHeadsRotated, &mK2ObservationSeen,
                       &mEssenceCarried, &mCutscenePending, &mK2GateObserved, &mWheelsWon, &mCutsceneSeen})
        *flag = false;
    mDoorSolved.fill(false);
    mPaintingsSeen.fill(false);
}

void TLocationK::mReset() {
    for (sSubGame* sub : {&mSubGameK1, &mSubGameK2, &mSubGameK3}) sub->Reset();
    TakeUseGamesBase::mReset();
    ReleaseSceneObjects();
    ClearState();
    mPushPending = false;
    mHandOverStarted = false;
    for (sSubGame* sub : {&mSubGameK1, &mSubGameK2, &mSubGameK3})
        if (sub->mScene) sub->mScene->SetOwner(this);
    SetCurrentSubGame(&mSubGameK1);
}

void TLocationK::ReleaseSceneObjects() {
    for (auto& pointer : mK1MinigamePointers) pointer.reset();
    for (auto& exit : mK1LocationPointers) exit.reset();
    mK1Gate.reset();
    for (auto* group : {&mK1SecretDoors, &mK1Pylons, &mTargets})
        for (auto& object : *group) object.reset();
    for (auto& slot : mK1Postuments) slot.reset();
    for (auto& essence : mK1Essences) essence.reset();
    mK2GotoK1.reset();
    mK2LocationPointer.reset();
    mK3MinigamePointer.reset();
    for (auto& hint : mSecretDoorHints) hint.reset();
    mK3AltarHint.reset();
    mK1GateHint.reset();
    mEssenceHint.reset();
    mK2AltarObject.reset();
    mK3AltarObject.reset();
    for (auto& game : mDoorMinigames) game.reset();
}

void TLocationK::Update() {
    GamesBase::Update();
    SetNeedsRedraw();
}

void TLocationK::UpdateElapsed(float seconds) {
    // The base's elapsed-time update moves the bar's flying items too.
    TakeUseGamesBase::UpdateElapsed(seconds);
    SetNeedsRedraw();
}

void TLocationK::Draw(Graphics& g) {
    // No current sub-scene, or nothing loaded yet: nothing at all.
    if (!mSetUp || !mCurrentSubGame || !mScene || !mScene->IsLoaded()) return;
    DrawSceneWithHeldItem(g);
    TGameBaseWidget::Draw(g);
}

void TLocationK::Leave() {
    // A leave to the menu and the hand-over exclude each other; a leave
    // during the capture saves its pending steps, and the Continue hands over.
    if (mHandOverStarted) return;
    mHandOverStarted = true;
    LeaveAfterTransition();
}

void TLocationK::SaveProgress() {
    TakeUseGamesBase::SaveProgress();
    SaveLocationState();
}

std::string TLocationK::GetMusicSetName() const {
    return mCutsceneSeen ? std::string(GetClassName()) + "_2" : std::string(GetClassName());
}

void TLocationK::SelectMusic() {
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface()) music->SelectSet(GetMusicSetName());
}

void TLocationK::EnterSubScene(sSubGame* sub) {
    if (!sub || sub == mCurrentSubGame) return;
    EnterSubGame(sub);
    const bool lavaChamber = sub == &mSubGameK2 || sub == &mSubGameK3;
    if (lavaChamber && mCutscenePending) {
        mCutscenePending = false;
        PlayChapterCutscene();
    } else if (lavaChamber) {
        PlayLava();
    } else {
        StopSoundByName(kLavaSound, true);
    }
    if (mCurrentSubGame == &mSubGameK3 && IsReady() && !mWheelsWon && mK3MinigamePointer &&
        !mK3MinigamePointer->IsActive()) {
        CallLater(nsFunctionInfo::Bind(&MinigamePointer::mMinigamePointerEnable, mK3MinigamePointer, true),
                  kK3PointerDelay);
    }
}

void TLocationK::PlayLava() { PlaySoundByName(kLavaSound, 0, 1.0, true, FLT_MAX, false); }

void TLocationK::PlayChapterCutscene() {
    StopSoundByName(kGateMoveSound, false);
    mCutscene = std::make_shared<Cutscene>(mApp, kCutsceneFile, kCutsceneScene);
    mCutscene->SetCloseOnEnd(true);
    mCutscene->SetOnEnd(nsFunctionInfo::Bind(&TLocationK::mK2K3CutscenFinished, this));
    if (mApp) mApp->PushScreen(mCutscene, false);
}

void TLocationK::mK2K3CutscenFinished() {
    mCutsceneSeen = true;
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr)
        notebook->AddNote(2, "K2", "K2_NOTE_TRACE", mApp->GetText("K2_Kidnapers"));
    PlayLava();
    SelectMusic();
}

void TLocationK::OnStateLoaded() {
    // A push that was on its way went with the screen's commands.
    mPushPending = false;
    RecountObservationsFound(*this, {"K1", "K2", "K3"});
    // The loops follow the restored state: the hum goes on until the
    // lightning has ended ("M1" enabled, or the gate already opened by it).
    const boost::shared_ptr<MinigamePointer>& gatePointer = mK1MinigamePointers[0];
    StopSoundByName(kCrystalsSound, false);
    if (!mGateOpened && !(gatePointer && gatePointer->IsActive()))
        PlaySoundByName(kCrystalsSound, 0, 1.0, true, kHumTime, false);
    const bool lavaChamber = mCurrentSubGame == &mSubGameK2 || mCurrentSubGame == &mSubGameK3;
    if (!lavaChamber) {
        StopSoundByName(kLavaSound, false);
    } else if (mCutscenePending) {
        // Continued in the lava chamber before the cutscene has played (or
        // while it played): it plays now.
        mCutscenePending = false;
        PlayChapterCutscene();
    } else {
        PlayLava();
    }
    // A save taken during the hand-over's transition kept none of it: with
    // the shot hit and no step of the capture waiting, the chapter hands over.
    mHandOverStarted = false;
    if (IsShotHit() && !IsCapturePending()) mK2FinishScene();
}

std::string TLocationK::SceneText(const std::string& key) const {
    const Scene* scene = mCurrentSubGame && mCurrentSubGame->mScene ? mCurrentSubGame->mScene.get() : nullptr;
    return scene ? scene->GetVarString(key.c_str(), "") : std::string();
}

eUseResult TLocationK::RefuseMachete(const boost::shared_ptr<Item>& item, const char* key) {
    return WarnIfItem(item, kMachete.name, key, false) ? eUseRefused : eUseNone;
}

int TLocationK::NumberOf(const ActiveObject& object) {
    const std::string& name = object.GetName();
    std::size_t start = name.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
    if (start == name.size()) return 0;
    return std::atoi(name.c_str() + start);
}

}  // namespace Tesmi
