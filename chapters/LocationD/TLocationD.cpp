/*
 * Runs chapter D from attachment to the hand-over to the next chapter. Attaching queues the
 * resource groups, and a delayed command then runs SetUpScenes, which loads the three halls, fills
 * each while it is the current one and requests the saved state. From then on the arrows' handlers
 * go through SwitchSubLocation, which closes down the old hall before it enters the new one. The
 * set-up and the drawing both follow mCurrentSubGame, while mSwitchDone marks a finished switch.
 * Leaving chains a transition, a cutscene and a deferred change of screens.
 */
#include "chapters/LocationD/TLocationD.h"
#include "chapters/ChapterHandOver.h"

#include <boost/make_shared.hpp>

#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/ChangeLocationPtr.h"
#include "game/HiddenObjectsList.h"
#include "game/HotSpotIndicator.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemsUseAnimations.h"
#include "game/MenuView.h"
#include "game/MinigamePointer.h"
#include "game/ObservationRecount.h"
#include "game/TakeUseGamesBaseHints.h"
#include "minigames/LetterRiddle/TRiddleGame.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "minigames/Wheels/TMinigameWheels2D.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "resources/MusicInterface.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "shell/Cutscene.h"
#include "shell/GameApp.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuScreen.h"
#include "shell/TMenuWidget.h"

// Pairs with the export key in the header. An archive names the class by that key when it is saved
// through a base pointer, so changing the key breaks existing saves.
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TLocationD)

namespace Tesmi {

// The three rubies share name and type and differ only in the definition variable, so a test by
// name, such as WarnItem's, cannot tell them apart.
const sItemDef TLocationD::kRuby{"Ruby", "Ruby", "RubyDef"};
const sItemDef TLocationD::kRuby2{"Ruby", "Ruby", "Ruby2Def"};
const sItemDef TLocationD::kRuby3{"Ruby", "Ruby", "Ruby3Def"};
const sItemDef TLocationD::kWheel{"Wheel", "Wheel", "WheelDef"};
const sItemDef TLocationD::kMachete{"Machete", "Machete", "MacheteDef"};
const sItemDef TLocationD::kBlackRuby{"BlackRuby", "BlackRuby", "BlackRubyDef"};

TLocationD::TLocationD(TesmiAppBase* app) : TakeUseGamesBase(app) { Construct(); }

// Leaves the app null, which is why the code below tests mApp before using it.
TLocationD::TLocationD() : TakeUseGamesBase(nullptr) { Construct(); }

void TLocationD::Construct() {
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    RegisterSubGames(&mSubD1, &mSubD2, &mSubD3);
    MakeSubScenes({&mSubD1, &mSubD2, &mSubD3});
    SetCurrentSubGame(&mSubD1);
    mSwitchDone = false;
    mTutorialOffered = false;
}

TLocationD::~TLocationD() {
    mHeldItem.reset();
    mInventory.reset();
    // The pointer aims at one of this object's own sub-games. It is cleared directly, so none of
    // SwitchSubLocation's sound, HUD or hint work runs during destruction.
    mCurrentSubGame = nullptr;
    // The objects leave their clips while the scenes still hold them; every
    // scene shows D1's container, which would outlive D1's scene.
    ReleaseSceneObjects();
    ReleaseSubScenes({&mSubD1, &mSubD2, &mSubD3});
}

Scene* TLocationD::SceneOf(sSubGame& sub) const { return sub.mScene.get(); }

void TLocationD::OnAttached(WidgetManager* manager) {
    GamesBase::OnAttached(manager);
    // This only queues the set-up, which also waits for the loader, so the resource groups can
    // still be assigned and queued below.
    StartScreen();
    const std::pair<ResourceGroupHandle*, const char*> groups[] = {
        {&mGroupD1, "MacroD1Game"},         {&mGroupD2, "MacroD2Game"},
        {&mGroupD3, "MacroD3Game"},         {&mGroupCutscene, "Cutscene3"},
        {&mGroupRiddle, "RiddleMinigame"},  {&mGroupWheels, "WheelsMinigame2D"},
        {&mGroupTwoMatching, "TwoMatchingMinigame"}};
    for (const auto& [handle, name] : groups) {
        // The old group is released first, so attaching again starts from an empty handle; without
        // an app it stays empty.
        handle->Release();
        if (mApp) handle->Assign(mApp->GetResourceGroup(name));
    }
    if (ResourceManager* resources = mApp ? mApp->GetResourceManager() : nullptr) {
        for (const char* atlas :
             {"properties/atlases/Location_D1_atlas.xml", "properties/atlases/Location_D2_atlas.xml",
              "properties/atlases/Location_D3_atlas.xml", "properties/atlases/Minigame_Riddle_atlas.xml",
              "properties/atlases/Minigame_TwoMatching_atlas.xml", "properties/atlases/Minigame_Wheels_atlas.xml",
              "properties/atlases/Cutscene3_atlas.xml"})
            resources->LoadAtlasSet(atlas);
    }
    bool queued = false;
    // Queue stands on the left so that it runs for each group. With the operands swapped, a first
    // group answering true would short-circuit the other six, and they would never be queued.
    for (const auto& [handle, name] : groups) queued = handle->Queue() || queued;
    if (queued) StartResourceLoader();
}

void TLocationD::StartScreen() {
    // Cleared before the new command is made, so that the clearing cannot drop the set-up itself.
    // BeginTransition's result is the delay before the set-up.
    mCommandManager.Clear();
    // The set-up takes pictures: it waits for the loader, which may still be
    // placing pictures in the same atlases.
    RunLaterUnsaved([this] { RunWhenResourcesLoaded([this] { SetUpScenes(); }); }, BeginTransition());
}

void TLocationD::SetUpScenes() {
    // Has to come before the button list is created, because the reset releases mButtonList along
    // with the scene objects.
    mReset();
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface()) music->SelectSet(GetClassName());
    if (GameStatsCollector* stats = CurrentStats()) {
        // Both observations belong to D2, the one place that OnStateLoaded recounts after a load.
        stats->SetObservationsTotal(2);
        stats->SetTracesTotal(1);
    }
    for (sSubGame* sub : {&mSubD1, &mSubD2, &mSubD3}) sub->mScene->SetOwner(this);

    mButtonList = HiddenObjectsList::Create(SharedLocation(this), kButtonListName);
    if (mButtonList) {
        mButtonList->SetShowBackground(false);
        mButtonList->SetRowsPerColumn(2);
        // Set on the class, not on this list, so it is not a setting of mButtonList alone.
        HiddenObjectsList::SetDoneMarkImage("IMAGE_GUI_CRUSH_LINE");
        mButtonList->mTextColor = Color(0, 0, 0, 255);
        mButtonList->mDoneMark = true;
    }
    if (mApp) {
        for (const char* table : {"properties\\localized\\D1.xml", "properties\\localized\\D2.xml",
                                  "properties\\localized\\D3.xml", "properties\\localized\\Tutorial.xml"})
            mApp->LoadTextTable(table, true);
    }
    mSubD1.mScene->Load(kSceneD1);
    mSubD2.mScene->Load(kSceneD2);
    mSubD3.mScene->Load(kSceneD3);
    for (sSubGame* sub : {&mSubD1, &mSubD2, &mSubD3}) {
        Scene& scene = *sub->mScene;
        // Each scene gets a MenuView of its own over the one shared HUD, while the inventory
        // itself is placed in all three. The button list goes into D3 only.
        if (mHud) scene.ReplaceClipWithContent("_root.Menu", boost::make_shared<MenuView>(mHud), "Menu", false);
        if (sub == &mSubD3 && mButtonList)
            scene.ReplaceClipWithContent("_root.List", boost::make_shared<HiddenObjectsListView>(mButtonList), "List",
                                         true);
        scene.ReplaceClipWithContent("_root.Inventory", mInventory, "Inventory", true);
        // The objects container of the sub-location current at this step, D1's.
        scene.ReplaceClipWithContent("_root.Items", mCurrentSubGame->mContainer, "Items", false);
    }

    mWheelsGameReady = mScratchTraceFound = mSkeletonObserved = mReliefsObserved = false;
    mGateOpen = mLeaving = false;
    mD1Unvisited = mD2Unvisited = mD3Unvisited = false;
    // Axis 1 starts with a wheel, yet mWheelsOnAxes starts at 0 on the next line, so the count
    // does not include that wheel.
    mWheelOnAxis = {false, true, false, false, false};
    mBlackRubiesTaken = mWheelsOnAxes = mButtonsPressed = mWheelPickups = 0;

    SetCurrentSubGame(&mSubD1);
    boost::shared_ptr<Item> machete;
    if (GiveItemByNameOut(kMachete, machete) && machete) machete->SetUseAnimation(
            nsFunctionInfo::Bind(&ItemsUseAnimations::mMacheteAnim, nsFunctionInfo::_1, nsFunctionInfo::_2));
    SwitchSubLocation(&mSubD1);

    mExit = CreateActiveObjectFromScene("_root", "Exit", "ExitDef");
    mExitPointer = CreateChangeLocationPtr("MacroE", "ArrowL", "SND_COMMON_MACRO_PTR", mExit, false);
    boost::shared_ptr<ActiveObject> toD2 = CreateActiveObjectFromScene("_root", "D1GotoD2", "D1GotoD2Def");
    // A bound member function, not a lambda: saved handlers are written by their registered names,
    // and a lambda has none.
    if (toD2) toD2->mClickHandler = nsFunctionInfo::Bind(&TLocationD::mGotoD2, this, nsFunctionInfo::_1);
    mArrowD2 = CreateChangeLocationPtr("ArrowD2", "Arrow", nullptr, toD2, true);
    boost::shared_ptr<ActiveObject> toD3 = CreateActiveObjectFromScene("_root", "D1GotoD3", "D1GotoD3Def");
    if (toD3) toD3->mClickHandler = nsFunctionInfo::Bind(&TLocationD::mGotoD3, this, nsFunctionInfo::_1);
    mArrowD3 = CreateChangeLocationPtr("ArrowD3", "Arrow", nullptr, toD3, true);
    SetUpD1Objects();

    // Objects are created in the current sub-location, so each hall is entered before its block.
    // Moving a creation call across one of these switches would look for its clip in another
    // hall's scene.
    SwitchSubLocation(&mSubD2);
    mD2Exit = CreateActiveObjectFromScene("_root", "D2GotoD1", "D2GotoD1Def");
    if (mD2Exit) mD2Exit->mClickHandler = nsFunctionInfo::Bind(&TLocationD::mGotoD1, this, nsFunctionInfo::_1);
    mArrowD2ToD1 = CreateChangeLocationPtr("ArrowD1", "Arrow", nullptr, mD2Exit, true);
    SetUpD2Objects();

    SwitchSubLocation(&mSubD3);
    boost::shared_ptr<ActiveObject> d3ToD1 = CreateActiveObjectFromScene("_root", "D3GotoD1", "D3GotoD1Def");
    if (d3ToD1) d3ToD1->mClickHandler = nsFunctionInfo::Bind(&TLocationD::mGotoD1, this, nsFunctionInfo::_1);
    mArrowD3ToD1 = CreateChangeLocationPtr("ArrowD1", "Arrow", nullptr, d3ToD1, true);
    SetUpD3Objects();

    // The set-up's own switches have cleared some of these flags, so they are set only now. The
    // switch to D1 below clears the first again, which leaves D1 visited and D2 and D3 unvisited.
    mD1Unvisited = mD2Unvisited = mD3Unvisited = true;
    // The way points must be there before mMakeGlowWorm starts the flight.
    FillGlowWormPath();

    mD2PlaySpider();
    mMakeBat();
    mMakeGlowWorm();
    mMakeMovingShadow();
    mMakeEyes();

    CompleteSetUp(true);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) hud->ResetHintState();
    // D3 is current here, so this is a full switch: it starts the fire sound and clears D1's
    // unvisited flag.
    SwitchSubLocation(&mSubD1);

    MakeD1FireHints();
    MakeD2Hints();
    MakeD1WheelHints();
    MakeD3Hints();
    MakeD1GateHints();
    // D1 is the hub. No arrow joins D2 and D3 directly, so these four steps cover every move
    // between the halls.
    AddLocationHint(&mSubD1, "D1GotoD2", &mSubD2, nullptr);
    AddLocationHint(&mSubD1, "D1GotoD3", &mSubD3, nullptr);
    AddLocationHint(&mSubD2, "D2GotoD1", &mSubD1, nullptr);
    AddLocationHint(&mSubD3, "D3GotoD1", &mSubD1, nullptr);

    mCriticalScene = CreateScene();
    mCriticalScene->SetOwner(this);
    mCriticalScene->Load(kCriticalMomentsScene);

    // D1 is entered without an arrow click, so it is recorded here; mGotoD2 and mGotoD3 record the
    // other two.
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr) notebook->DiscoverLocation("D1");
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile()) profile->SetCurrentLocation(GetClassName());
    // Requested last, because the flags and counters assigned above would overwrite loaded values.
    // The load is also requested ahead of the save, which would otherwise be asked to store the
    // fresh set-up first.
    RequestLoadState();
    RequestSaveState();
}

// Up to EnterSubGame, mCurrentSubGame is the hall being left; after it, the hall entered. Work for
// leaving and for arriving must stay on its own side of that call. Switching to the current hall
// does nothing, so its sounds and commands do not restart.
void TLocationD::SwitchSubLocation(sSubGame* target) {
    if (target == mCurrentSubGame) return;
    // Must be cleared before EndHint below. If it were still true while D2 is being left, EndHint
    // would offer the observation tutorial at that moment, even during the set-up, which passes
    // through D2.
    mSwitchDone = false;
    ShowDescriptionText("", 0.2f);
    EndHint();
    if (mCurrentSubGame == &mSubD1) {
        StopSoundByName(kFireSound, true);
        // The shadow ends with the visit; arriving in D1 again makes a new one while the gate is
        // closed.
        if (mShadowCommand) {
            mShadowCommand->Finish();
            mShadowCommand.reset();
        }
    }
    if (mCurrentSubGame == &mSubD3 && mButtonList) {
        mButtonList->mSetActive(false);
        if (mHud) {
            // HUD mode 0 goes with the inventory and mode 1 with the button list. The inventory
            // becomes active through the callback, not at once.
            mHud->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
        }
    }
    // Applies only when the player comes back in the middle of the search. The held item goes back
    // before the inventory is switched off.
    if (target == &mSubD3 && mButtonList && mButtonList->IsRunning()) {
        ReturnHeldItemToInventory();
        if (mInventory) mInventory->mSetActive(false);
        mButtonList->mSetActive(false);
        if (mHud) {
            // The list takes clicks again once the change is done; a saved game keeps that step.
            GamesBase::Callback listShown;
            if (mButtonList) listShown = nsFunctionInfo::Bind(&HiddenObjectsList::mSetActive, mButtonList.get(), true);
            mHud->ChangeMode(1, listShown);
        }
    }
    EnterSubGame(target);
    if (mCurrentSubGame == &mSubD1) {
        // It loops until D1 is left; a saved timeout would hold the sound's
        // instance, which no load can give back.
        PlaySoundByName(kFireSound, 0, 1.0, true, -1.0f, false);
        if (!mGateOpen) mMakeMovingShadow();
    }
    if (mCurrentSubGame == &mSubD1) mD1Unvisited = false;
    else if (mCurrentSubGame == &mSubD2) mD2Unvisited = false;
    else if (mCurrentSubGame == &mSubD3) mD3Unvisited = false;
    mSwitchDone = true;
}

void TLocationD::mGotoD1(ActiveObject&) { SwitchSubLocation(&mSubD1); }

void TLocationD::mGotoD2(ActiveObject&) {
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr) notebook->DiscoverLocation("D2");
    SwitchSubLocation(&mSubD2);
}

void TLocationD::mGotoD3(ActiveObject&) {
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr) notebook->DiscoverLocation("D3");
    SwitchSubLocation(&mSubD3);
}

void TLocationD::Draw(Graphics& g) {
    // Before the set-up has loaded the scenes there is nothing to draw.
    if (mCurrentSubGame && mScene && mScene->IsLoaded()) DrawSceneWithHeldItem(g);
    // Runs even while no scene is loaded, and after the scene, so that what it draws lies on top.
    TGameBaseWidget::Draw(g);
}

void TLocationD::Update() {
    GamesBase::Update();
    // The ambient life moves without any input, so a redraw is requested on each update.
    SetNeedsRedraw();
}

void TLocationD::UpdateElapsed(float seconds) {
    TakeUseGamesBase::UpdateElapsed(seconds);
}

void TLocationD::ExitToMenu() { TakeUseGamesBase::ExitToMenu(); }

void TLocationD::SaveProgress() {
    TakeUseGamesBase::SaveProgress();
    SaveLocationState();
}

void TLocationD::OnStateLoaded() {
    // The statistics' record of observations found is not saved: the notebook holds them.
    RecountObservationsFound(*this, {"D2"});
}

void TLocationD::Leave() {
    LeaveAfterTransition();
}

void TLocationD::EndHint() {
    GamesBase::EndHint();
    // The tutorial is offered once after a reset, at the first hint that ends in D2 when the
    // switch there is complete.
    if (!mTutorialOffered && mSwitchDone && mCurrentSubGame == &mSubD2) {
        mShowObservableTutorial(0);
        mTutorialOffered = true;
    }
}

void TLocationD::CheckHeldItemOnHOLists() {
    if (!mHeldItem || mHeldItem->GetName() != kWheel.name || mHeldItem->GetState() != 0) return;
    ++mWheelPickups;
    // Tested for equality so that the screen appears once: the third pickup shows it, and a fourth
    // makes the count 4 and passes by.
    if (mWheelPickups == 3 && mCriticalScene) ShowMajorHintScreen(mCriticalScene);
}

void TLocationD::LeaveChapter() {
    // One hand-over per screen, whatever starts it.
    if (mHandOverStarted) return;
    // Without a next location to go to the chapter stays.
    if (!HandOverCanStart(mApp, kClassName, mNextLocation)) return;
    mHandOverStarted = true;
    PlaySoundByName("SND_COMMON_NEXT_LOCATION", 0, 1.0, false, 0, false);
    // The command has no work of its own. It acts as a timer for the transition, and its end opens
    // the cutscene.
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (command) command->AddFinishCallback(nsFunctionInfo::Bind(&TLocationD::mShowCutsceneOnEnd, this));
}

void TLocationD::mShowCutsceneOnEnd() {
    StopSoundByName(kGateSound, true);
    // Leaving the chapter does not go through SwitchSubLocation, which otherwise stops the fire
    // when D1 is left.
    StopSoundByName(kFireSound, true);
    AddNotebookText("CUTSCENE3_TEXT", "D1");
    mCutscene = std::make_shared<Cutscene>(mApp, kCutsceneFile, kCutsceneScene);
    mCutscene->SetCloseOnEnd(true);
    mCutscene->SetOnEnd(nsFunctionInfo::Bind(&TLocationD::mGoNextScene, this));
    if (mApp) mApp->PushScreen(mCutscene, false);
}

void TLocationD::mGoNextScene() {
    // The next location is made before anything is taken down, so a failure leaves this chapter
    // intact.
    const std::shared_ptr<Widget> next = MakeHandOverLocation(mApp, kClassName, mNextLocation);
    if (!next) {
        // The chapter stays under its closing cutscene and can be left again.
        mHandOverStarted = false;
        return;
    }
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), 0);
    auto* app = dynamic_cast<GameApp*>(mApp);
    // With no current hall, Draw skips the scene from here on.
    SetCurrentSubGame(nullptr);
    // The cutscene closes itself once it ends (its close-on-end removal).
    if (!command) return;
    // Requests made later run first: chapter E is pushed before this screen goes.
    command->AddFinishCallback([this, app] {
        if (app) app->RemoveScreenLater(app->FindScreen(this));
    });
    // The lambda holds its own copy of next, which keeps the new chapter alive after this function
    // returns.
    command->AddFinishCallback([app, next] {
        if (app) app->PushScreenLater(next);
    });
    command->AddFinishCallback([this] { StatsGameFinished(true); });
}

// Story flags and counters are not touched here; SetUpScenes assigns them after this call.
void TLocationD::mReset() {
    TakeUseGamesBase::mReset();
    // Comes before the sub-games are reset for the same reason as in the destructor: the objects
    // leave their clips while the scenes still hold them.
    ReleaseSceneObjects();
    mSwitchDone = false;
    mTutorialOffered = false;
    mWheelsPushPending = false;
    for (sSubGame* sub : {&mSubD1, &mSubD2, &mSubD3}) sub->Reset();
    SetCurrentSubGame(&mSubD1);
}

// A new member that holds a scene object has to be added here, or it would keep that object alive
// past its scene. Shared by mReset and the destructor, and harmless to repeat, since resetting an
// empty pointer does nothing.
void TLocationD::ReleaseSceneObjects() {
    mExit.reset();
    mTable.reset();
    mFireSlots.clear();
    mCircles.clear();
    mCentralCircle.reset();
    mWheelsPointer.reset();
    mShadowCommand.reset();
    mWheelsGame.reset();
    mD2Exit.reset();
    mStonyPlate1.reset();
    mStonyPlate2.reset();
    mCubbyPointer1.reset();
    mCubbyPointer2.reset();
    mCuby1.reset();
    mCuby2.reset();
    mSkeleton.reset();
    mPaintings.clear();
    mButtonList.reset();
    mButton.reset();
    mGlowWormPath.clear();
    mArrowD2.reset();
    mArrowD3.reset();
    mArrowD2ToD1.reset();
    mArrowD3ToD1.reset();
    mExitPointer.reset();
    mCuby1Hint.reset();
    mCuby2Hint.reset();
    mWheelsHint.reset();
    mRiddleGame.reset();
    mTwoMatchingGame.reset();
}

std::string TLocationD::SceneText(const char* key) const {
    std::string text;
    if (mScene) mScene->GetVariable(key, text, "");
    return text;
}

// eUseNone means the item was not the named one, so a use handler can go on to test further names.
eUseResult TLocationD::WarnItem(const boost::shared_ptr<Item>& item, const char* name, const char* key) {
    return WarnIfItem(item, name, key, false) ? eUseRefused : eUseNone;
}

}  // namespace Tesmi
