#include "chapters/LocationE/TLocationE.h"

#include <boost/make_shared.hpp>

#include "core/TesmiAppBase.h"
#include "game/ChangeLocationPtr.h"
#include "game/HiddenObjectsList.h"
#include "game/HotSpotIndicator.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "game/MinigamePointer.h"
#include "game/ObservationRecount.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "shell/Cutscene.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TLocationE)

namespace Tesmi {

namespace {

// Entries of a list that are found are drawn in this colour.
const Color kListDoneColour(192, 192, 255, 255);

std::shared_ptr<HiddenObjectsList> MakeList(TLocationE* owner, const char* name) {
    std::shared_ptr<HiddenObjectsList> list = HiddenObjectsList::Create(SharedLocation(owner), name);
    if (list) list->mFoundColor = kListDoneColour;
    return list;
}

}  // namespace

TLocationE::TLocationE(TesmiAppBase* app) : TakeUseGamesBase(app) { Construct(); }

TLocationE::TLocationE() : TakeUseGamesBase(nullptr) { Construct(); }

void TLocationE::Construct() {
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    RegisterSubGames(&mE1Game, &mE2Game, &mE3Game, &mE4Game, &mE5Game);
    if (mApp)
        if (ResourceManager* resources = mApp->GetResourceManager())
            SetButtonFont(resources->FindFont("FONT_DEFAULT"));
    const std::array<sSubGame*, 5> subs = kSubs(*this);
    MakeSubScenes({subs.begin(), subs.end()});
    SetCurrentSubGame(&mE1Game);
    mAxeHintShown = false;
}

TLocationE::~TLocationE() {
    mHeldItem.reset();
    mInventory.reset();
    mCurrentSubGame = nullptr;
    // The objects leave their clips while the scenes still hold them; every
    // scene shows E1's container, which would outlive E1's scene.
    ReleaseSceneObjects();
    const std::array<sSubGame*, 5> subs = kSubs(*this);
    ReleaseSubScenes({subs.begin(), subs.end()});
}

int TLocationE::CurrentSubNumber() const {
    const std::array<sSubGame*, 5> subs = kSubs(const_cast<TLocationE&>(*this));
    for (std::size_t n = 0; n < subs.size(); ++n)
        if (mCurrentSubGame == subs[n]) return static_cast<int>(n) + 1;
    return 0;
}

void TLocationE::OnAttached(WidgetManager* manager) {
    GamesBase::OnAttached(manager);
    RaiseFader();
    StartScreen();
    const std::pair<ResourceGroupHandle*, const char*> groups[] = {
        {&mGroupE1, "MacroE1"},
        {&mGroupE2, "MacroE2"},
        {&mGroupE3, "MacroE3"},
        {&mGroupE4, "MacroE4"},
        {&mGroupE5HO, "MacroE5_HO"},
        {&mGroupCutscene4, "Cutscene4"},
        {&mGroupSliders, "SlidersGame"},
        {&mGroupTwoMatching, "TwoMatchingMinigame"},
        {&mGroupHiddenMatching, "HiddenMatchingElements"}};
    for (const auto& [handle, name] : groups) {
        handle->Release();
        if (mApp) handle->Assign(mApp->GetResourceGroup(name));
    }
    if (ResourceManager* resources = mApp ? mApp->GetResourceManager() : nullptr) {
        for (const char* atlas :
             {"properties/atlases/Location_E1_atlas.xml", "properties/atlases/Location_E2_atlas.xml",
              "properties/atlases/Location_E3_atlas.xml", "properties/atlases/Location_E4_atlas.xml",
              "properties/atlases/Location_E5_atlas.xml", "properties/atlases/Minigame_Sliders_atlas.xml",
              "properties/atlases/Minigame_HiddenMatching_atlas.xml",
              "properties/atlases/Minigame_TwoMatching_atlas.xml"})
            resources->LoadAtlasSet(atlas);
    }
    bool queued = false;
    for (ResourceGroupHandle* handle : {&mGroupSliders, &mGroupTwoMatching, &mGroupHiddenMatching, &mGroupCutscene4,
                                        &mGroupE5HO, &mGroupE4, &mGroupE3, &mGroupE2, &mGroupE1})
        queued = handle->Queue() || queued;
    if (queued) StartResourceLoader();
}

void TLocationE::StartScreen() {
    // A restart rebuilds the chapter from its reset state: it reads no saved game.
    mRestarting = IsInRestart();
    mCommandManager.Clear();
    // The set-up takes pictures: it waits for the loader, which may still be
    // placing pictures in the same atlases.
    RunLaterUnsaved([this] { RunWhenResourcesLoaded([this] { SetUpScenes(); }); }, BeginTransition());
}

void TLocationE::mReset() {
    ReleaseSceneObjects();
    if (mCurrentSubGame) mCurrentSubGame->mItemSlots.clear();
    mE5List = MakeList(this, kE5ListName);
    mE4List = MakeList(this, kE4ListName);
    TakeUseGamesBase::mReset();
    for (sSubGame* sub : kSubs(*this)) {
        sub->Reset();
        if (sub->mScene) sub->mScene->SetOwner(this);
    }
    SetCurrentSubGame(&mE1Game);
}

void TLocationE::ReleaseSceneObjects() {
    mE1ButtonSlot.reset();
    mE1Gate1.reset();
    mE1Gate2.reset();
    mE1Gate3.reset();
    mE1Lianas.reset();
    mE1Table.reset();
    mE1Footprints.reset();
    mE3Pedestal.reset();
    mE4Shelf1.reset();
    mE4Shelf2.reset();
    mE4Items.clear();
    mGatePointer1.reset();
    mGatePointer2.reset();
    mGatePointer3.reset();
    for (boost::shared_ptr<ChangeLocationPtr>* exit :
         {&mArrowE2, &mArrowE5, &mArrowG1, &mArrowG2, &mArrowG3, &mE2ArrowE1, &mE3ArrowE1, &mE4ArrowE1, &mE5ArrowE1})
        exit->reset();
    mFigure.reset();
    mE5List.reset();
    mE4List.reset();
    for (std::shared_ptr<Widget>& game : mGateMinigames) game.reset();
}

void TLocationE::Update() {
    GamesBase::Update();
    SetNeedsRedraw();
}

void TLocationE::UpdateElapsed(float seconds) {
    // The base's elapsed-time update moves the bar's flying items too.
    TakeUseGamesBase::UpdateElapsed(seconds);
    // A message that goes by its own time closes without the call that
    // starts the list: in E5 with no message up the list starts anyway.
    if (mReady) StartE5ListIfIdle();
}

void TLocationE::Draw(Graphics& g) {
    // No current sub-scene (after the hand-over), or nothing loaded yet: nothing at all.
    if (!mCurrentSubGame || !mScene || !mScene->IsLoaded()) return;
    DrawSceneWithHeldItem(g);
    TGameBaseWidget::Draw(g);
}

void TLocationE::Leave() { LeaveAfterTransition(); }

void TLocationE::SaveProgress() {
    TakeUseGamesBase::SaveProgress();
    SaveLocationState();
}

void TLocationE::ExitToMenu() { TakeUseGamesBase::ExitToMenu(); }

void TLocationE::OnMessageClosed() {
    if (mCurrentSubGame == &mE5Game && !mE5Finished && mE5List && !mE5List->IsRunning() && !mE5List->IsFinished())
        mE5List->Activate();
}

void TLocationE::StartE5ListIfIdle() {
    // The list starts when a message closes in E5; with none up it would wait for ever.
    if (mCurrentSubGame == &mE5Game && !IsMessageShown()) OnMessageClosed();
}

void TLocationE::OnStateLoaded() {
    RecountObservationsFound(*this, {"E2", "E3"});
    if (mE4ArrowE1 && mE4ArrowE1->mObject) mE4ArrowE1->mObject->BringButtonToFront();
    CreateClickCatchers(false);
    // The heads' chain goes with the screen's commands when a save is read.
    AnimateAnimalHeads(kHeadsFirstDelay);
    // The ambient loops are not saved either: each starts again, once.
    StartAmbience();
    RemoveSpentTools();
    StartE5ListIfIdle();
}

void TLocationE::CheckHeldItemOnHOLists() {
    if (!mHeldItem) return;
    if (mCurrentSubGame == &mE2Game && mHeldItem->GetName() == kBetterRock.name) {
        mEnableImageA("_root.Balance4", false);
        mEnableImageA("_root.Rope4", false);
        mEnableImageA("_root.Balance2", true);
    }
    if (mCurrentSubGame == &mE5Game && mE5List) mE5List->TryTakeHeldItem(mHeldItem);
    if (mCurrentSubGame == &mE4Game) {
        if (mHeldItem->GetName() == kAxe.name && !mAxeHintShown) {
            mEnableImageA("_root.AxeGlow", false);
            ShowMajorHintScreen(mCryticMoments[1]);
            mAxeHintShown = true;
        }
        if (mE4List && mHeldItem) mE4List->TryTakeHeldItem(mHeldItem);
    }
}

std::vector<boost::shared_ptr<ChangeLocationPtr>> TLocationE::GetExits() const {
    return {mArrowE2, mArrowE5, mArrowG1, mArrowG2, mArrowG3, mE2ArrowE1, mE3ArrowE1, mE4ArrowE1, mE5ArrowE1, mArrowSpare};
}

std::vector<boost::shared_ptr<MinigamePointer>> TLocationE::GetGatePointers() const {
    return {mGatePointer1, mGatePointer2, mGatePointer3};
}

}  // namespace Tesmi
