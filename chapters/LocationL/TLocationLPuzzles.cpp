// The puzzles of L1: the toolbox with the pincers, the doormat and the key,
// the outer doors, the fence, the chest and its rotation game with the door
// handle, the inner doors with the trap game, the warnings and the rat.
#include "chapters/LocationL/TLocationL.h"

#include <boost/bind/bind.hpp>

#include "core/TesmiAppBase.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

// Handlers here pass the player from one object to the next: using the right item switches its
// target off and the next objects on, and the last use leads to mFinalAction. Progress is kept in
// mPuzzleFlags, shared by clicks, launchers and win callbacks: 0 guards a launch, 2 marks the
// chest solved, 3 records that the trap game was launched and 4 that it was won. Use handlers get
// the held item by reference and reset it only when it is consumed, so a refused item is left
// untouched. The minigames answer later, through callbacks set when they are first made.
bool Holds(const boost::shared_ptr<Item>& item, const std::string& name) { return item && item->GetName() == name; }

}  // namespace

// --- Toolbox, doormat, outer doors, fence ---

void TLocationL::mL1ToolboxClick(ActiveObject& object) {
    // The toolbox stays active and keeps answering used items, so its click handler is cleared to
    // give the pincers only once.
    object.mClickHandler.clear();
    Play("SND_ML_GETTING_TOOL");
    Fade("_root.ToolBox");
    const TesmiVector2 at = object.GetTranslationAbsolute();
    SpawnAndPickItemByName(kPincers, static_cast<float>(static_cast<int>(at.x)),
                           static_cast<float>(static_cast<int>(at.y)), true);
    object.SetHint(SceneText("ChestHint2"));
}

void TLocationL::mL1DoormatClick(ActiveObject& object) {
    // This mat gives way to the second one, so the key is made once.
    object.mSetActive(false);
    if (mObjects[kDoormat2]) mObjects[kDoormat2]->mSetActive(true);
    Fade("_root.Mat1");
    Fade("_root.Mat2");
    Play("SND_ML_KEY_REVEAL");
    // Unlike the pincers, the key is not picked up here: it is placed in the sub-scene.
    if (const boost::shared_ptr<Item> key = CreateItemByName(kKey)) AddObjectToSubGameAt(key, 0, 0, true);
    ShowSceneText("MatUseHint");
}

void TLocationL::mL1DoorsClick(ActiveObject&) { Play("SND_COMMON_CHEST_TRY"); }

eUseResult TLocationL::mL1DoorsUse(ActiveObject& object, boost::shared_ptr<Item>& item) {
    // Without the key nothing changes: the pincers get their warning and a refusal, and other
    // items or an empty hand give eUseNone.
    if (!Holds(item, kKey.name))
        return WarnIfItem(item, kPincers.name, "PincersDoorsWarning", false) ? eUseRefused : eUseNone;
    item.reset();
    Play("SND_COMMON_CHEST_OPEN_02");
    Fade("_root.LockA");
    Fade("_root.LockB");
    // The two door pictures start their faders one second after the locks. The path is bound as a
    // std::string, so the delayed command holds its own copy.
    for (const char* path : {"_root.DoorsC", "_root.DoorsO"})
        AddTimedCommand(nsFunctionInfo::Bind(&GamesBase::mStartFaderA, static_cast<GamesBase*>(this), std::string(path),
                                             0.0f, false),
                        0, 1.0f);
    object.mSetActive(false);
    if (mObjects[kFence]) mObjects[kFence]->mSetActive(true);
    ShowSceneText("DoorOpenHint");
    return eUseDone;
}

eUseResult TLocationL::mL1FenceUse(ActiveObject& object, boost::shared_ptr<Item>& item) {
    if (!Holds(item, kPincers.name))
        return WarnIfItem(item, kMachete.name, "MacheteFenceWarning", false) ? eUseRefused : eUseNone;
    item.reset();
    Fade("_root.Grill");
    object.mSetActive(false);
    Play("SND_ML_FENCE_CUT");
    for (int index : {kChest, kFigures, kDoors2})
        if (mObjects[static_cast<std::size_t>(index)]) mObjects[static_cast<std::size_t>(index)]->mSetActive(true);
    // The pointers are first made here, once their targets are active, which is why later code
    // checks them for null. Index 0 belongs to the chest and 1 to the inner doors.
    mMinigamePointers[0] = CreateMinigamePointer("M1", mObjects[kChest], true);
    mMinigamePointers[1] = CreateMinigamePointer("M2", mObjects[kDoors2], true);
    return eUseDone;
}

// --- The chest and the rotation game ---

void TLocationL::mL1ChestClick(ActiveObject& object) {
    if (mPuzzleFlags[2] || mPuzzleFlags[0]) return;
    mPuzzleFlags[0] = true;
    object.SetHint(std::string());
    mL1LaunchMinigame1(object);
}

// The game is made on the first launch and kept, so a later click pushes the same object until
// mReset drops it. Flag 0 is cleared at once; from here PushAfterTransition guards against a
// second push.
void TLocationL::mL1LaunchMinigame1(ActiveObject& object) {
    mPuzzleFlags[0] = false;
    if (!mRotateGame) {
        mRotateGame = std::make_shared<TRotateGame>(mApp, kRotateScene);
        // Bound with the chest by reference: no saved form, so it is written as absent.
        mRotateGame->SetStageSolvedCallback(boost::bind(&TLocationL::mL1ChestGameWin, this, boost::ref(object),
                                                        boost::placeholders::_1, boost::placeholders::_2));
        mRotateGame->SetExitCallback(nsFunctionInfo::Bind(&TLocationL::mOnMinigameExit, this));
    }
    // Two clicks within the transition push the game once.
    PushAfterTransition(mRotateGame);
}

// Runs for each solved stage: a call with solved 1 and allSolved false only records the 1. The
// call with allSolved true sets flag 2 and opens the chest, and the check at the top then keeps a
// second handle from being spawned.
void TLocationL::mL1ChestGameWin(ActiveObject& object, int solved, bool allSolved) {
    if (mPuzzleFlags[2]) return;
    mChestStagesSolved = solved;
    mPuzzleFlags[2] = allSolved;
    if (!allSolved) return;
    Fade("_root.Chest");
    if (mMinigamePointers[0]) mMinigamePointers[0]->mMinigamePointerEnable(false);
    const TesmiVector2 at = object.GetTranslationAbsolute();
    // The chest's position is read now and bound as whole numbers, so the delayed spawn does not
    // need the object.
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationL::mL1SpawnDoorhandle, this, static_cast<int>(at.x),
                                         static_cast<int>(at.y)),
                    0, kHandleDelay);
    object.mClickHandler.clear();
    object.mUseHandler.clear();
    object.SetHint(SceneText("ChestHint2"));
    // Hovered, it reads as the open chest its picture shows; set after the
    // pointer's disable, which gives back the shut chest's words.
    object.SetContext("L1_OPEN_CHEST");
    if (mHints[0]) mHints[0]->SetCount(0);
}

void TLocationL::mL1SpawnDoorhandle(int x, int y) {
    // The bar can be inactive when the delay ends, for instance while mOnMinigameExit is still
    // changing the HUD. It is made active for the pickup and then put back as it was.
    const bool shown = mInventory && mInventory->mActive;
    if (mInventory) mInventory->mSetActive(true);
    SpawnAndPickItemByName(kDoorHandle, static_cast<float>(x), static_cast<float>(y), true);
    if (mInventory) mInventory->mSetActive(shown);
}

eUseResult TLocationL::mL1ChestUse(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }

// --- The inner doors and the trap game ---

void TLocationL::mL1Doors2Click(ActiveObject& object) {
    if (mPuzzleFlags[0]) return;
    // Once the trap game is won, a click only shows words; the doors now wait for the handle.
    if (mPuzzleFlags[4]) {
        ShowDescriptionText("L1_INNER_DOOR", 0.2f);
        return;
    }
    mPuzzleFlags[0] = true;
    mL1LaunchMinigame2(object);
    mPuzzleFlags[3] = true;
}

void TLocationL::mL1LaunchMinigame2(ActiveObject&) {
    // A held item goes back before the trap game covers the courtyard.
    ReturnHeldItemForced();
    mPuzzleFlags[0] = false;
    if (!mTrapGame) {
        mTrapGame = std::make_shared<TrapMiniGame>(mApp, kTrapLevel);
        mTrapGame->SetWinCallback(nsFunctionInfo::Bind(&TLocationL::mL1TrapGameWin, this));
        mTrapGame->SetExitCallback(nsFunctionInfo::Bind(&TLocationL::mOnMinigameExit, this));
    }
    PushAfterTransition(mTrapGame);
}

void TLocationL::mL1TrapGameWin() {
    ShowSceneText("TrapWinHint");
    if (mMinigamePointers[1]) mMinigamePointers[1]->mMinigamePointerEnable(false);
    if (mHints[1]) mHints[1]->SetCount(0);
    // From now on mL1Doors2Use accepts the handle.
    mPuzzleFlags[4] = true;
}

void TLocationL::mOnMinigameExit() {
    if (mInventory) mInventory->mSetActive(false);
    if (!mHud) return;
    // Mode 2 is set first so that the change to 0 starts from the same point, whether a minigame
    // closed or OnStateLoaded called. The bar returns through the callback.
    mHud->SetMode(2);
    mHud->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
}

eUseResult TLocationL::mL1Doors2Use(ActiveObject& object, boost::shared_ptr<Item>& item) {
    if (!Holds(item, kDoorHandle.name)) return eUseNone;
    // The handle alone is not enough: before the trap game is won it is refused and not consumed.
    if (!mPuzzleFlags[4]) {
        ShowSceneText("CantGoHint");
        return eUseRefused;
    }
    // Switched off at once, as mDoors2Open only follows a second later.
    object.mSetActive(false);
    item.reset();
    Play("SND_L_DOOR_OPENED");
    Fade("_root.Handle");
    CallLater(nsFunctionInfo::Bind(&TLocationL::mDoors2Open, this), 1.0f);
    object.SetHint(std::string());
    return eUseDone;
}

void TLocationL::mDoors2Open() {
    mEnableImageA("_root.Handle", false);
    mEnableImageA("_root.Handle2", true);
    Fade("_root.Handle2");
    Fade("_root.Door2");
    // The end waits for the text's returned time plus kFinalDelay: a text of 4 seconds would give
    // 4 + 3 = 7.
    const float shown = ShowDescriptionText(SceneText("LevelWin"), 0.2f);
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationL::mFinalAction, this), 0, shown + kFinalDelay);
}

// --- Warnings ---

eUseResult TLocationL::mL1ToolboxUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return WarnIfItem(item, kMachete.name, "MacheteToolboxWarning", false) ? eUseRefused : eUseNone;
}

eUseResult TLocationL::mL1FiguresUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return WarnIfItem(item, kMachete.name, "MacheteFiguresWarning", false) ? eUseRefused : eUseNone;
}

eUseResult TLocationL::mL1DoormatUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    // The first matching warning ends the check, and neither item is consumed.
    if (WarnIfItem(item, kMachete.name, "MacheteDoormatWarning", false)) return eUseRefused;
    if (WarnIfItem(item, kPincers.name, "PincersDoormatWarning", false)) return eUseRefused;
    return eUseNone;
}

// --- The rat ---

void TLocationL::mL1RatAnim() {
    const boost::shared_ptr<Clip> rat = mScene ? mScene->FindClip("_root.rat") : nullptr;
    if (!rat) return;
    // Each walk starts where the scene puts the rat: a walk cut short by a
    // close and Continue leaves it no further along.
    if (!mRatHomeKnown) {
        // Taken before the first walk moves the clip; OnStateLoaded uses the same place.
        mRatHome = rat->GetTranslation();
        mRatHomeKnown = true;
    }
    rat->SetTranslationV(mRatHome);
    const boost::shared_ptr<TTransform> transform = rat->GetTransform();
    const TesmiVector2 home = mRatHome;
    // The speeds are distance over time: -80 / 16 = -5 and 5 / 16 = 0.3125 per second, for 16
    // seconds.
    if (boost::shared_ptr<TCommand> walk = MoveTransform(transform, kRatDx / kRatWalk, kRatDy / kRatWalk, kRatWalk, 0, false))
        walk->AddFinishCallback([transform, home] {
            if (transform) transform->SetTranslationV(home);
        });
    // Counted from the start of the walk, so the rat stands at home for 40 - 16 = 24 seconds
    // between walks. Without the clip the early return ends the cycle.
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationL::mL1RatAnim, this), 0, kRatPeriod);
}

}  // namespace Tesmi
