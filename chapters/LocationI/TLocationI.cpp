/*
 * Carries a game screen of three walkable sub-scenes and two hidden-object searches through its
 * life: building, attaching, reset, frame, drawing and leaving. Both constructors share Construct,
 * which registers the five sub-scenes and starts in I1. Attaching queues the pictures, and the
 * set-up of the scenes waits for both the transition and the loader; Draw shows nothing before
 * that. mReset and the destructor both empty the object fields through ReleaseSceneObjects, so a
 * new field of that kind has to be added there.
 */
#include "chapters/LocationI/TLocationI.h"

#include <boost/make_shared.hpp>

#include "core/TesmiAppBase.h"
#include "game/ObservationRecount.h"
#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "shell/Cutscene.h"

// Together with the key in the header this lets an archive make the class from its name.
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TLocationI)

namespace Tesmi {

namespace {

// The groups in the order of mResourceGroups, and the order they are queued in.
const char* const kGroupNames[9] = {"MacroI1",      "MacroI2",     "MacroI3",     "MacroI_HOstalactits",
                                    "MacroI_HOcenote", "TrapMiniGame", "RotateGame", "SlidersGame",
                                    "HiddenMatchingElements"};
// Indexes into kGroupNames: the trap game's group (5) is queued first and I1's (0) last.
const int kQueueOrder[9] = {5, 7, 8, 6, 4, 3, 2, 1, 0};
const char* const kAtlases[7] = {
    "properties/atlases/Location_I1_atlas.xml",      "properties/atlases/Location_I2_atlas.xml",
    "properties/atlases/Location_I3_atlas.xml",      "properties/atlases/Minigame_Rotate_atlas.xml",
    "properties/atlases/Minigame_Trap_atlas.xml",    "properties/atlases/Minigame_Sliders_atlas.xml",
    "properties/atlases/Location_I_atlas_HO.xml"};

}  // namespace

TLocationI::TLocationI(TesmiAppBase* app) : TakeUseGamesBase(app) { Construct(); }

// There is no application yet on this path, so Construct has to do without one and leaves the
// button font unset.
TLocationI::TLocationI() : TakeUseGamesBase(nullptr) { Construct(); }

void TLocationI::Construct() {
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    RegisterSubGames(&mSubGameI1, &mSubGameI2, &mSubGameI3, &mStalsHO.GetSubGame(), &mIslandsHO.GetSubGame());
    if (mApp)
        if (ResourceManager* resources = mApp->GetResourceManager())
            SetButtonFont(resources->FindFont("FONT_DEFAULT"));
    MakeSubScenes({&mSubGameI1, &mSubGameI2, &mSubGameI3});
    SetCurrentSubGame(&mSubGameI1);
}

// The order matters: held item and bar go first, then the objects, and the scenes last.
TLocationI::~TLocationI() {
    mHeldItem.reset();
    mInventory.reset();
    mCurrentSubGame = nullptr;
    // The objects leave their clips while the scenes still hold them; every
    // scene shows I1's container, which would outlive I1's scene.
    ReleaseSceneObjects();
    ReleaseSubScenes({&mSubGameI1, &mSubGameI2, &mSubGameI3});
}

void TLocationI::OnAttached(WidgetManager* manager) {
    GamesBase::OnAttached(manager);
    RaiseFader();
    // This only queues the set-up, so the groups below are already with the loader when the set-up
    // asks for it.
    StartScreen();
    for (std::size_t i = 0; i < mResourceGroups.size(); ++i) {
        mResourceGroups[i].Release();
        if (mApp) mResourceGroups[i].Assign(mApp->GetResourceGroup(kGroupNames[i]));
    }
    if (ResourceManager* resources = mApp ? mApp->GetResourceManager() : nullptr)
        for (const char* atlas : kAtlases) resources->LoadAtlasSet(atlas);
    bool queued = false;
    // Queue() stands on the left so that it runs for each group; the other way round, the first
    // true would skip the rest.
    for (int index : kQueueOrder) queued = mResourceGroups[static_cast<std::size_t>(index)].Queue() || queued;
    if (queued) StartResourceLoader();
}

void TLocationI::StartScreen() {
    // The set-up takes pictures: it waits for the loader, which may still be
    // placing pictures in the same atlases.
    RunLaterUnsaved([this] { RunWhenResourcesLoaded([this] { SetUpScenes(); }); }, BeginTransition());
}

// Puts the puzzle progress back to a new game's. A new progress flag has to join this list, or it
// would survive a reset.
void TLocationI::ResetFlags() {
    for (bool* flag : {&mStalsHOWon, &mGate1Open, &mGate2Open, &mTrapWon, &mGateGameBusy, &mTrapStarted,
                       &mTraceRevealed, &mI3Allowed, &mSpareFlag, &mIslandsHOWon, &mPlankPlaced, &mReliefActive,
                       &mBarrelBroken})
        *flag = false;
    mBoardsPlaced = 0;
    mRaftState = 0;
}

void TLocationI::mReset() {
    for (sSubGame* sub : {&mSubGameI1, &mSubGameI2, &mSubGameI3}) sub->Reset();
    mIslandsHO.Reset();
    mStalsHO.Reset();
    TakeUseGamesBase::mReset();
    ReleaseSceneObjects();
    ResetFlags();
    mPushPending = false;
    // Without this, Leave would do nothing after a reset that follows a started hand-over.
    mHandOverStarted = false;
    for (sSubGame* sub : {&mSubGameI1, &mSubGameI2, &mSubGameI3})
        if (sub->mScene) sub->mScene->SetOwner(this);
    SetCurrentSubGame(&mSubGameI1);
}

// Gives up this screen's pointers to objects, exits, hints and minigames. The flags are left
// alone; ResetFlags sees to them.
void TLocationI::ReleaseSceneObjects() {
    for (auto* pointer : {&mTrapPointer, &mGate1Pointer, &mGate2Pointer, &mGateMinigamePointer}) pointer->reset();
    for (auto* exit : {&mToI2Ptr, &mToI3Ptr, &mI2ToI1Ptr, &mI3ToI1Ptr, &mToJPtr}) exit->reset();
    for (auto* object : {&mI1Trigg, &mI2Door, &mI3Door, &mPlankTrigg, &mBigRockTrigg, &mBrokenStals, &mI3Island,
                         &mIsland2, &mMovedRaft, &mStairs, &mStatute1, &mStatute2, &mStatute3, &mI3Gate, &mRelief,
                         &mI1TraceObject})
        object->reset();
    for (auto* hint : {&mTrapHint, &mStalsHint, &mGate1Hint, &mGate2Hint}) hint->reset();
    mTrapGame.reset();
    for (auto& game : mGateGames) game.reset();
    mMatchingGame.reset();
}

void TLocationI::Update() {
    GamesBase::Update();
    SetNeedsRedraw();
}

void TLocationI::UpdateElapsed(float seconds) {
    // The base's elapsed-time update moves the bar's flying items too.
    TakeUseGamesBase::UpdateElapsed(seconds);
    // Both searches are updated each time, whichever sub-scene is shown.
    mStalsHO.UpdateCursor();
    mIslandsHO.UpdateCursor();
    SetNeedsRedraw();
}

void TLocationI::Draw(Graphics& g) {
    // No current sub-scene (after the hand-over), or nothing loaded yet: nothing at all.
    if (!mSetUp || !mCurrentSubGame || !mScene || !mScene->IsLoaded()) return;
    DrawSceneWithHeldItem(g);
    TGameBaseWidget::Draw(g);
}

void TLocationI::Leave() {
    // A leave to the menu and the hand-over to chapter J exclude each other.
    if (mHandOverStarted) return;
    mHandOverStarted = true;
    LeaveAfterTransition();
}

void TLocationI::SaveProgress() {
    TakeUseGamesBase::SaveProgress();
    SaveLocationState();
}

void TLocationI::OnStateLoaded() {
    // A push that was on its way went with the screen's commands.
    mPushPending = false;
    RecountObservationsFound(*this, {"I1", "I2", "I3"});
}

// The two searches see the held item before the base does, and may take it, so it is checked again
// before its hint is emptied.
void TLocationI::CheckHeldItemOnHOLists() {
    mStalsHO.CheckHeldItem();
    mIslandsHO.CheckHeldItem();
    TakeUseGamesBase::CheckHeldItemOnHOLists();
    if (mHeldItem && mHeldItem->GetName() == kStones[0].name) mHeldItem->SetHint(std::string());
}

// Gives an empty string when there is no current sub-scene or its scene is not loaded into the
// field.
std::string TLocationI::SceneText(const char* key) const {
    const Scene* scene = mCurrentSubGame && mCurrentSubGame->mScene ? mCurrentSubGame->mScene.get() : nullptr;
    return scene ? scene->GetVarString(key, "") : std::string();
}

void TLocationI::ShowSceneText(const char* key) { ShowDescriptionText(SceneText(key), 0.2f); }

// The answer depends on whether the warning applied: the named item is refused, and any other is
// left for further tests.
eUseResult TLocationI::Refuse(const boost::shared_ptr<Item>& item, const char* name, const char* key) {
    return WarnIfItem(item, name, key, false) ? eUseRefused : eUseNone;
}

}  // namespace Tesmi
