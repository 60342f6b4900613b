/*
 * Runs the camp location: its cutscene, the building of its scene and objects, its tutorial state,
 * hints and redraws. Attaching queues the resource groups and leads, directly or by way of the
 * cutscene, to StartScreen, which waits for the transition and the loader before SetUpScenes
 * builds everything. The set-up begins by resetting the state, then fills the scene, makes the
 * objects from a table, and adds pointers and hints that refer to them. The flags read from the
 * profile then decide which objects are active, and a request for the saved state closes the
 * set-up.
 */
#include "chapters/LocationA/TLocationA.h"

#include <boost/bind/bind.hpp>

#include "core/LookupLog.h"
#include "core/Random.h"
#include "core/TesmiAppBase.h"

#include "core/System.h"
#include "game/ChangeLocationPtr.h"
#include "game/HintConditions.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MenuView.h"
#include "game/MinigamePointer.h"
#include "game/HotSpotIndicator.h"
#include "graphics/widgets/ButtonEx.h"
#include "minigames/Rotate/TRotateGame.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "resources/MusicInterface.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TCommand.h"
#include "shell/Cutscene.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuWidget.h"

// Boost.Serialization needs this in one source file, so that the class can be saved and loaded
// through a pointer to its base.
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TLocationA)

namespace Tesmi {

namespace {

// The hover cursor of "Excavations" while it can be entered (the magnifier).
constexpr int kMagnifyCursor = 13;

// The camp's objects in the order they are made, with their handlers.
using UseMember = eUseResult (TLocationA::*)(ActiveObject&, boost::shared_ptr<Item>&);
using ClickMember = void (TLocationA::*)(ActiveObject&);

// One object of the camp: where it sits in the scene, its definition and its handlers. A null
// handler means that MakeCampObjects binds nothing for that action.
struct CampObjectRow {
    const char* parent;
    const char* name;
    const char* definition;
    UseMember onUse;
    ClickMember onClick;
};

// The names do more than find the clips: MakeCampObjects compares them to fill the members and
// MakeHints repeats some of them, so a name changed here has to change there too.
const CampObjectRow kCampObjects[] = {
    {"_root.tent", "path", "PathDef", &TLocationA::mPathTestFunc, &TLocationA::mPathTriggerFunc},
    {"_root.tent", "traces", "TracesDef", nullptr, &TLocationA::mTracesTriggerFunc},
    {"_root.tent", "tents", "TentsDef", &TLocationA::mTentsTestFunc, nullptr},
    {"_root.tent", "shed", "ShedDef", &TLocationA::mShedTestFunc, nullptr},
    {"_root.tent", "cloths", "ClothsDef", &TLocationA::mClothsTestFunc, &TLocationA::mClothsTriggerFunc},
    {"_root.tent", "table", "TableDef", &TLocationA::mTableTestFunc, nullptr},
    {"_root.tent", "chest", "TentChestDef", nullptr, nullptr},
    {"_root.tent", "bottle", "BottleDef", &TLocationA::mBottleTestFunc, nullptr},
    {"_root.tent", "casket", "CasketDef", &TLocationA::mCasketTestFunc, &TLocationA::mCasketTrigger},
    {"_root.dig", "wallRuins", "WallRuins", &TLocationA::mRelicsTestFunc, &TLocationA::mObservation1},
    {"_root.dig", "ruins", "Ruins", &TLocationA::mRelicsTestFunc, nullptr},
    {"_root.dig", "statues2", "Statues2", &TLocationA::mRelicsTestFunc, &TLocationA::mObservation2},
    {"_root.dig", "statues3", "Statues3", &TLocationA::mRelicsTestFunc, &TLocationA::mObservation2},
    {"_root.dig", "ceramics", "Ceramics", &TLocationA::mRelicsTestFunc, &TLocationA::mObservation3},
    {"_root.dig", "spade", "SpadleDef", nullptr, nullptr},
    {"_root.dig", "spatula1", "SpatulaDef1", nullptr, nullptr},
    {"_root.dig", "spatula2", "SpatulaDef2", nullptr, nullptr},
    {"_root.dig", "smallbrush", "SmallBrushDef", nullptr, nullptr},
    {"_root.dig", "largebrush", "LargeBrushDef", nullptr, nullptr},
    {"_root.chests", "Chest", "ChestDef", &TLocationA::mChestTst, &TLocationA::mChestClick},
    {"_root", "Excavations", "ExcavationsDef", nullptr, &TLocationA::mExcavationsClick},
};

// Accepts null, because an object that could not be made leaves its member empty and the set-up
// still goes through the whole list.
void SetActive(const boost::shared_ptr<ActiveObject>& object, bool active) {
    if (object) object->mSetActive(active);
}

}  // namespace

TLocationA::TLocationA(TesmiAppBase* app) : TakeUseGamesBase(app) { Construct(); }

// Without an application the base gets null, which is why the methods below test mApp before they
// use it.
TLocationA::TLocationA() : TakeUseGamesBase(nullptr) { Construct(); }

// Shared by both constructors. The camp's scene is only created here; SetUpScenes loads it later,
// and until then Draw has nothing to show.
void TLocationA::Construct() {
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    RegisterSubGames(&mCampGame, &mHoSubgame.GetSubGame());
    mCampGame.mScene = CreateScene();
    mCampGame.mContainer = boost::make_shared<ObjectsContainer>();
    SetCurrentSubGame(&mCampGame);
    mbTutorialDone = false;
    mbHelpHintShown = false;
    mbHoCompleted = false;
}

// The objects, slots, container, inventory and held item are let go before the scene is cleared,
// since SetUpScenes placed several of them inside that scene.
TLocationA::~TLocationA() {
    mCampGame.mObjects.clear();
    mCampGame.mItemSlots.clear();
    mCampGame.mContainer.reset();
    mInventory.reset();
    mHeldItem.reset();
    if (mCampGame.mScene) mCampGame.mScene->Clear();
}

// Chooses between the cutscene and the direct start, then gets the resources under way. Both paths
// end in StartScreen, which waits for the loader, so it does no harm that the loader starts last.
void TLocationA::OnAttached(WidgetManager* manager) {
    GamesBase::OnAttached(manager);
    const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile();
    if (!profile || !profile->GetBool(kCutsceneDone, false)) {
        mCommandManager.AddCommand(nsFunctionInfo::Bind(&TLocationA::mShowCutscene, this), 0, 0);
        // Set when the cutscene is queued, not when it ends, so a cutscene broken off is not
        // queued again for this profile. Without a profile it is queued at each attach.
        if (profile) profile->SetBool(kCutsceneDone, true);
    } else {
        StartScreen();
    }
    const std::pair<ResourceGroupHandle*, const char*> groups[] = {
        {&mResRotateGame, "RotateGame"}, {&mResCutscene1, "Cutscene1"}, {&mResCampGame, "CampGame"}};
    for (const auto& [handle, name] : groups) {
        // Releasing first means that attaching again does not build on an old group, and that
        // without an application the handles stay released.
        handle->Release();
        if (mApp) handle->Assign(mApp->GetResourceGroup(name));
    }
    if (ResourceManager* resources = mApp ? mApp->GetResourceManager() : nullptr) {
        for (const char* atlas : {"properties/atlases/Location_A_atlas.xml", "properties/atlases/Minigame_Rotate_atlas.xml",
                                  "properties/atlases/Cutscene1_atlas.xml"})
            resources->LoadAtlasSet(atlas);
    }
    bool queued = false;
    // Queue() stands on the left of || so that it runs for each group. The other way round, a true
    // result from RotateGame would keep Cutscene1 and CampGame from being queued.
    for (const auto& [handle, name] : groups) queued = handle->Queue() || queued;
    if (queued) StartResourceLoader();
}

void TLocationA::mShowCutscene() {
    mCutscene = std::make_shared<Cutscene>(mApp, kCutsceneFile, kCutsceneScene);
    mCutscene->SetCloseOnEnd(true);
    if (mApp) mApp->PushScreen(mCutscene, false);
    // StartScreen is scheduled at once, with no delay, rather than called by the cutscene when it
    // closes.
    RunLaterUnsaved(nsFunctionInfo::Bind(&TLocationA::StartScreen, this), 0);
}

// BeginTransition runs immediately and its result is the delay. After that delay the wait for the
// loader begins, and SetUpScenes runs once the loader is done.
void TLocationA::StartScreen() {
    // The set-up takes pictures: it waits for the loader, which may still be
    // placing pictures in the same atlases.
    RunLaterUnsaved([this] { RunWhenResourcesLoaded([this] { SetUpScenes(); }); }, BeginTransition());
}

// Builds the location from nothing. The order matters: the reset comes before anything is filled
// in, the scene is loaded before its clips are replaced or searched, and the objects exist before
// the pointers and hints that use them.
void TLocationA::SetUpScenes() {
    mSettingUp = true;
    mReset();
    SetCurrentSubGame(&mCampGame);
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface()) music->SelectSet(GetClassName());
    if (GameStatsCollector* stats = CurrentStats()) {
        // Three observations for four clickable things in the dig: the wall ruins and the ceramics
        // have one each, and both statues share mObservation2.
        stats->SetObservationsTotal(3);
        stats->SetTracesTotal(0);
    }
    if (mApp) {
        mApp->LoadTextTable(kTextTable, false);
        mApp->LoadTextTable(kTutorialTable, false);
    }
    mCampGame.mScene->SetOwner(this);
    mCampGame.mScene->Load(kCampScene);
    Scene& scene = *mCampGame.mScene;
    if (mHud) scene.ReplaceClipWithContent("_root.Menu", boost::make_shared<MenuView>(mHud), "Menu", false);
    scene.ReplaceClipWithContent("_root.Inventory", mInventory, "Inventory", true);
    scene.ReplaceClipWithContent("_root.Items", mCampGame.mContainer, "Items", false);
    scene.ReplaceClipWithContent("_root.Picked", mHeldItem, "Picked", false);
    SetCurrentSubGame(&mCampGame);

    MakeCampObjects();
    if (mExcavations) {
        // Stays inactive on a first entry; the branch for a completed location further down turns
        // it on.
        mExcavations->mSetActive(false);
        if (const boost::shared_ptr<ButtonEx> button = mExcavations->GetButton()) button->SetHoverCursor(kMagnifyCursor);
    }
    // The click handlers of the cloths and the traces are run once by the set-up itself, while
    // mSettingUp is true, and the description is hidden afterwards. Both objects must be made by
    // then.
    if (mCloths) mClothsTriggerFunc(*mCloths);
    if (mTraces) mTracesTriggerFunc(*mTraces);
    HideDescription();
    for (const auto& object : {mCloths, mWallRuins, mPath, mTraces, mDigObjects[0], mDigObjects[1], mDigObjects[2]})
        SetActive(object, false);

    mBirdsL = scene.FindClip("_root.birdsL");
    mBirdsR = scene.FindClip("_root.birdsR");
    mBirdsU = scene.FindClip("_root.birdsU");
    // The remainder gives 0 to 4 for a draw that is not negative, so the value lies between 2 and
    // 6: a draw of 13 gives 3 + 2 = 5.
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationA::mMakeBirds, this), 0, static_cast<float>(Rand() % 5 + 2));

    // The HUD's torch picture is optional.
    if (const boost::shared_ptr<Scene> hudScene = mHud ? mHud->GetScene() : nullptr) {
        // Holds until the end of this block, so it has to be declared before the search it covers.
        const LookupLog::Optional optional;
        if (auto torch = FindSceneObject<TImageExRenderable>(hudScene, "_root.Torch")) torch->SetVisible(false);
    }

    // Both pointers take objects made by MakeCampObjects. The casket's is enabled below when the
    // location is already completed.
    mCasketPointer = CreateMinigamePointer("M1", mCasket, false);
    mExitPointer = CreateChangeLocationPtr("MacroB", "ArrowL", "SND_COMMON_MACRO_PTR", mPath, false);

    mHoSubgame.Setup(kHoScene, SharedLocation(this));
    mHoSubgame.SetOnComplete(nsFunctionInfo::Bind(&TLocationA::mOnHoCompleted, this));
    // The camp is made current again after the other sub-game's set-up, so that CompleteSetUp
    // works with the camp.
    SetCurrentSubGame(&mCampGame);

    CompleteSetUp(true);
    mCampGame.mbNoWalkSnd = true;
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) hud->ResetHintState();
    EnterSubGame(&mCampGame);
    MakeHints();

    mCriticalMoments = CreateScene();
    mCriticalMoments->SetOwner(this);
    mCriticalMoments->Load(kCriticalMomentsScene);

    mMakeAnimalSound();
    mMakeTreesSound();

    mbTutorialDone = IsGameCompleted(GetClassName());
    const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile();
    // A completed location counts as having shown its help, so UpdateElapsed does not start the
    // idle help there. On a first entry the profile's flag decides.
    mbHelpHintShown = mbTutorialDone || (profile && profile->GetBool(kHelpShown, false));
    if (mbTutorialDone) {
        mChestKey.reset();
        mIdleTimer = kIdleTime;
        if (mCasketPointer) mCasketPointer->mMinigamePointerEnable(true);
        // The objects switched off earlier in the set-up, together with the excavations: a
        // completed location has no tutorial to hold them back.
        for (const auto& object : {mWallRuins, mCloths, mPath, mTraces, mDigObjects[0], mDigObjects[1],
                                   mDigObjects[2], mExcavations})
            SetActive(object, true);
    } else {
        // A first entry starts with the casket, the glimmer and the hidden HUD buttons out of the
        // player's reach, in addition to the objects already switched off above.
        mTutorialStep = FirstTutorialStep();
        SetActive(mCasket, false);
        SetGlimmerEnabled(false);
        SetHudButtonsHitWhenHidden(false);
    }
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr) notebook->DiscoverLocation(kNotebookCode);
    if (profile) profile->SetCurrentLocation(GetClassName());
    // Cleared before OnMessageClosed and the state request, so that what they set off is not taken
    // for part of the set-up.
    mSettingUp = false;
    // The tutorial starts when the first message closes; a first entry that
    // shows none starts it as that close would.
    if (!mbTutorialDone && !IsMessageShown()) OnMessageClosed();
    // Asked for last, because the saved state needs the finished objects and hints, and the reset
    // at the top would wipe flags restored any earlier.
    RequestLoadState();
}

// Makes the objects in table order, binds the handlers a row has, and keeps those that other
// methods need in members. An object that could not be made leaves its member null.
void TLocationA::MakeCampObjects() {
    for (const CampObjectRow& row : kCampObjects) {
        boost::shared_ptr<ActiveObject> object = CreateActiveObjectFromScene(row.parent, row.name, row.definition);
        if (object && row.onUse) object->mUseHandler = nsFunctionInfo::Bind(row.onUse, this, nsFunctionInfo::_1, nsFunctionInfo::_2);
        if (object && row.onClick) object->mClickHandler = nsFunctionInfo::Bind(row.onClick, this, nsFunctionInfo::_1);
        const std::string name = row.name;
        // The comparison is case-sensitive: "Chest" fills mChest, while the tent's "chest" matches
        // nothing and gets no member, like the shed or the table.
        if (name == "path") mPath = object;
        else if (name == "traces") mTraces = object;
        else if (name == "tents") mTents = object;
        else if (name == "cloths") mCloths = object;
        else if (name == "casket") mCasket = object;
        else if (name == "wallRuins") mWallRuins = object;
        else if (name == "statues2") mDigObjects[0] = object;
        else if (name == "statues3") mDigObjects[1] = object;
        else if (name == "ceramics") mDigObjects[2] = object;
        else if (name == "spade") mSpade = object;
        else if (name == "Chest") mChest = object;
        else if (name == "Excavations") mExcavations = object;
    }
}

// The object names must match those in kCampObjects. A required hint is named by its id: the chest
// key's hint depends on the excavations hint added just before it.
void TLocationA::MakeHints() {
    sSubGame* camp = &mCampGame;
    mExcavationsHint = AddClickHint(kExcavationsHintId, camp, "Excavations", 99999, nullptr);
    AddUseHint(kChestHintId, camp, "ChestKey", "Chest", 1, MakeRequiredHint(kExcavationsHintId));
    mCasketHint = AddClickHint(kCasketHintId, camp, "casket", 99999, nullptr);
    AddUseHint(kShedHintId, camp, "ShedKey", "shed", 1, nullptr);
    AddUseHint(kPathHintId, camp, "Machete", "path", 1, nullptr);
    AddClickHint(kCasketHintId, camp, "path", 999, MakeRequiredHint(kPathHintId));
}

// Does nothing when there is no HUD or it is of another type, and passes over buttons the HUD does
// not have. The set-up calls it with false for the tutorial.
void TLocationA::SetHudButtonsHitWhenHidden(bool hit) {
    auto* hud = dynamic_cast<TMenuWidget*>(mHud.get());
    if (!hud) return;
    for (const auto& button : {hud->GetHintButton(), hud->GetTrophyButton(), hud->GetQuestionButton()})
        if (button) button->SetHitWhenHidden(hit);
}

// Returns the location to its state before any play. SetUpScenes calls it first, so the tutorial
// and help flags cleared here have to be worked out again afterwards.
void TLocationA::mReset() {
    mBirdsL.reset();
    mBirdsR.reset();
    mBirdsU.reset();
    mCasket.reset();
    mPath.reset();
    mTraces.reset();
    mTents.reset();
    mCloths.reset();
    mWallRuins.reset();
    for (auto& object : mDigObjects) object.reset();
    mSpade.reset();
    mRotateGame.reset();
    mChest.reset();
    mExcavations.reset();
    mCasketPointer.reset();
    mExitPointer.reset();
    mExcavationsHint.reset();
    mCasketHint.reset();
    mTutorialStep.clear();
    mCampGame.mObjects.clear();
    mHoSubgame.Reset();
    TakeUseGamesBase::mReset();
    mCampGame.Reset();
    // The one flag that starts as true; the progress flags that follow start as false.
    mbCasketGameAvailable = true;
    mbShedOpened = mbChestOpened = mbCasketOpened = mbTorchLit = false;
    mbTracesNoted = mbClothsNoted = mbPathCleared = false;
    mbTutorialDone = mbHelpHintShown = mbTutorialStarted = false;
    mRotatePushPending = false;
}

void TLocationA::UpdateElapsed(float seconds) {
    TakeUseGamesBase::UpdateElapsed(seconds);
    // Idle time counts only between the end of the tutorial and the first showing of the help, and
    // only while there is a HUD.
    if (mbTutorialDone && !mbHelpHintShown && mHud) UpdateIdleHelp(seconds);
    mHoSubgame.UpdateCursor();
    // Asks for a redraw at every update, whether or not something in the scene has changed.
    SetNeedsRedraw();
}

void TLocationA::Draw(Graphics& g) {
    // Before the set-up has loaded the scene there is nothing to draw.
    if (!mCurrentSubGame || !mScene || !mScene->IsLoaded()) return;
    // The scene and the held item are drawn first, so whatever the widget's own Draw paints lies
    // over them.
    DrawSceneWithHeldItem(g);
    TGameBaseWidget::Draw(g);
}

void TLocationA::SaveProgress() {
    TakeUseGamesBase::SaveProgress();
    SaveLocationState();
}

void TLocationA::Leave() {
    LeaveAfterTransition();
}

// Registered in this order; each name is "TLocationA::" and the member.
TESMI_REGISTER_CALLBACK(TLocationA, mMakeBirds);
// Each handler named in kCampObjects has an entry in this list, and so must a new one. StartScreen
// is bound as well but has none: it is passed to RunLaterUnsaved.
TESMI_REGISTER_CALLBACK(TLocationA, mMoveSky);
TESMI_REGISTER_CALLBACK(TLocationA, mEnableTorch);
TESMI_REGISTER_CALLBACK(TLocationA, mShowCutscene);
TESMI_REGISTER_CALLBACK(TLocationA, mOnHoCompleted);
TESMI_REGISTER_CALLBACK(TLocationA, mRelicsTestFunc);
TESMI_REGISTER_CALLBACK(TLocationA, mShedTestFunc);
TESMI_REGISTER_CALLBACK(TLocationA, mTentsTestFunc);
TESMI_REGISTER_CALLBACK(TLocationA, mClothsTestFunc);
TESMI_REGISTER_CALLBACK(TLocationA, mTableTestFunc);
TESMI_REGISTER_CALLBACK(TLocationA, mBottleTestFunc);
TESMI_REGISTER_CALLBACK(TLocationA, mCasketTestFunc);
TESMI_REGISTER_CALLBACK(TLocationA, mPathTestFunc);
TESMI_REGISTER_CALLBACK(TLocationA, mLargeChestTst);
TESMI_REGISTER_CALLBACK(TLocationA, mChestTst);
TESMI_REGISTER_CALLBACK(TLocationA, mChestClick);
TESMI_REGISTER_CALLBACK(TLocationA, mTracesTriggerFunc);
TESMI_REGISTER_CALLBACK(TLocationA, mPathTriggerFunc);
TESMI_REGISTER_CALLBACK(TLocationA, mClothsTriggerFunc);
TESMI_REGISTER_CALLBACK(TLocationA, mCasketTrigger);
TESMI_REGISTER_CALLBACK(TLocationA, mObservation1);
TESMI_REGISTER_CALLBACK(TLocationA, mObservation2);
TESMI_REGISTER_CALLBACK(TLocationA, mObservation3);
TESMI_REGISTER_CALLBACK(TLocationA, mExcavationsClick);
TESMI_REGISTER_CALLBACK(TLocationA, mObservationHint);
TESMI_REGISTER_CALLBACK(TLocationA, mOpenCasket);
TESMI_REGISTER_CALLBACK(TLocationA, mGoToNextLevelNow);
TESMI_REGISTER_CALLBACK(TLocationA, mMakeAnimalSound);
TESMI_REGISTER_CALLBACK(TLocationA, mMakeTreesSound);
TESMI_REGISTER_CALLBACK(TLocationA, mSpawnKey);

}  // namespace Tesmi
