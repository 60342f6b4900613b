// The puzzles of I2 and I3 and the way out: the bridge repaired with three
// boards, the roots cut with the Machete, the cenote search opened with the
// thick root, the raft built at "Island2" from the stalactites, the thin
// roots and the long plank, the crossing, the relief, the matching game
// behind "I3Gate" and the exit through cutscene 7 to chapter J. Every item
// but the Machete is used up by the use that takes effect.
#include "chapters/LocationI/TLocationI.h"

#include <string>

#include "animation/TFaderInf.h"
#include "chapters/ChapterHandOver.h"
#include "core/TesmiAppBase.h"
#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/Cutscene.h"
#include "shell/GameApp.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

bool Named(const boost::shared_ptr<Item>& item, const sItemDef& def) { return item && item->GetName() == def.name; }

void SetActive(const boost::shared_ptr<ActiveObject>& object, bool active) {
    if (object) object->mSetActive(active);
}

void ClearHint(const boost::shared_ptr<ActiveObject>& object) {
    if (object) object->SetHint(std::string());
}

void StartFader(Scene* scene, const char* path) {
    if (!scene) return;
    const boost::shared_ptr<Clip> clip = scene->FindClip(path);
    if (!clip) return;
    if (const auto fader = boost::dynamic_pointer_cast<TFaderInf>(clip->GetContent())) fader->Start();
}

}  // namespace

void TLocationI::SpawnKeepingHeld(const sItemDef& def, ActiveObject& at, boost::shared_ptr<Item>& held) {
    // The held reference may be the screen's own: the spawn's pick must not
    // put the Machete back into the bar.
    const boost::shared_ptr<Item> kept = held;
    held.reset();
    const boost::shared_ptr<Item> wasHeld = mHeldItem;
    mHeldItem.reset();
    const TesmiVector2 where = at.GetTranslationAbsolute();
    SpawnAndPickItemByName(def, static_cast<float>(static_cast<int>(where.x)),
                           static_cast<float>(static_cast<int>(where.y)), true);
    // A bar that did not take the new item gets it back now.
    if (mHeldItem) ReturnHeldItemForced();
    if (!mHeldItem) mHeldItem = wasHeld;
    held = kept;
}

// --- The bridge of I2 ---

eUseResult TLocationI::mBridgeTest(ActiveObject& object, boost::shared_ptr<Item>& item) {
    if (!item) return eUseNone;
    if (item->GetType() != kBoards[0].type) return Refuse(item, kMachete.name.c_str(), "MacheteBridgeWarning");
    ++mBoardsPlaced;
    const std::string image = "_root.Board" + std::to_string(mBoardsPlaced);
    if (const auto board = FindSceneObject<TImageExRenderable>(mScene, image)) board->SetVisible(true);
    if (mBoardsPlaced > 2) {
        // The running use handler clears itself: the call runs from a copy.
        object.mUseHandler.clear();
        object.SetContext("I2_MENDED_BRIDGE");
        SetActive(mPlankTrigg, false);
        ShowLongPlank();
        ShowSceneText("AllBoardOK");
    }
    PlaySoundByName("SND_MI_MBRIDGE_REPAIR", 0, 1.0, false, 0, false);
    // Each board stays in the bridge.
    item.reset();
    return eUseDone;
}

void TLocationI::ShowLongPlank() {
    if (!mSubGameI2.mContainer) return;
    for (const auto& object : mSubGameI2.mContainer->GetObjects())
        if (object && object->GetName() == kLongPlank.name) object->mSetActive(true);
}

// --- The roots ---

eUseResult TLocationI::mRootsTest(ActiveObject& object, boost::shared_ptr<Item>& item) {
    if (!Named(item, kMachete)) return eUseNone;
    object.mUseHandler.clear();
    object.mSetActive(false);
    if (const auto roots = FindSceneObject<TImageExRenderable>(mScene, "_root.RootsImg")) roots->SetVisible(false);
    SpawnKeepingHeld(kThinRoots, object, item);
    ShowSceneText("RootsPickup");
    PlaySoundByName("SND_COMMON_BUSH_CUT_01", 0, 1.0, false, 0, false);
    return eUseDone;
}

eUseResult TLocationI::mI3RootTest(ActiveObject& object, boost::shared_ptr<Item>& item) {
    if (!Named(item, kMachete)) return eUseNone;
    object.mSetActive(false);
    mEnableImageA("_root.RootImg", false);
    SpawnKeepingHeld(kThickRoot, object, item);
    ShowSceneText("RootPickup");
    PlaySoundByName("SND_COMMON_BUSH_CUT_01", 0, 1.0, false, 0, false);
    return eUseDone;
}

// --- The cenote search ---

eUseResult TLocationI::mIslands1Test(ActiveObject&, boost::shared_ptr<Item>& item) {
    if (!mIslandsHOWon && Named(item, kThickRoot)) {
        mI3StartHO();
        // The root stays on the cursor until the search opens, where it is
        // used up: a game closed before keeps it in the bar for another try.
        return eUseDone;
    }
    if (Refuse(item, kLongPlank.name.c_str(), "PlankIslands1Warning") == eUseRefused) return eUseRefused;
    return Refuse(item, kMachete.name.c_str(), "MacheteIslands1Warning");
}

void TLocationI::mIslands1Click(ActiveObject&) {}

void TLocationI::mI3StartHO() {
    if (mIslandsHOWon) return;
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (!command) return;
    sSubGame* search = &mIslandsHO.GetSubGame();
    command->AddFinishCallback([this, search] {
        if (Named(mHeldItem, kThickRoot)) mHeldItem.reset();
        EnterSubGame(search);
        mIslandsHO.Start(search);
    });
}

void TLocationI::mI3WinHO() {
    if (mIslandsHOWon) return;
    EnterSubGame(&mSubGameI3);
    mIslandsHO.Start(&mSubGameI3);
    HudBackToBar(-1);
    if (mApp) {
        mApp->SetCursorType(static_cast<CursorType>(0));
        TesmiAppBase* app = mApp;
        RunLaterUnsaved([app] { app->SetCursorType(static_cast<CursorType>(0)); }, 0.1f);
    }
    SetActive(mI3Island, false);
    SetActive(mIsland2, true);
    mEnableImageA("_root.Islands1", false);
    mEnableImageA("_root.Islands2", true);
    mIslandsHOWon = true;
    ShowSceneText("HOWin");
}

// --- The raft at "Island2" ---

eUseResult TLocationI::mIslands2Test(ActiveObject& object, boost::shared_ptr<Item>& item) {
    if (mRaftState == 0 && Named(item, kStalsAll)) {
        mEnableImageA("_root.Islands2", false);
        mEnableImageA("_root.Islands3", true);
        PlaySoundByName("SND_MI_STALS_ISLANDS", 0, 1.0, false, 0, false);
        mRaftState = 1;
        item.reset();
        return eUseDone;
    }
    if (Named(item, kThinRoots)) {
        if (mRaftState == 0) {
            // Taken without effect: the roots stay for later.
            ShowSceneText("StalsNeeded");
            return eUseDone;
        }
        if (mRaftState == 1) {
            mEnableImageA("_root.Islands3", false);
            mEnableImageA("_root.Islands4", true);
            PlaySoundByName("SND_MI_ROOTS_STALS", 0, 1.0, false, 0, false);
            mRaftState = 2;
            ShowSceneText("RaftFinished");
            object.SetHint(std::string());
            if (mPlankPlaced)
                ShowMajorHintScreen(mCriticalMomentScene);
            else
                object.SetHint(SceneText("RaftStickNeeded"));
            item.reset();
        }
        return eUseDone;
    }
    if (Named(item, kLongPlank)) {
        PlaySoundByName("SND_MI_PLANK_RAFT", 0, 1.0, false, 0, false);
        mPlankPlaced = true;
        mEnableImageA("_root.IslandsStick", true);
        if (mRaftState == 2) {
            object.SetHint(std::string());
            ShowMajorHintScreen(mCriticalMomentScene);
        }
        ShowSceneText("RaftStick");
        item.reset();
        return eUseDone;
    }
    if (Refuse(item, kMachete.name.c_str(), "MacheteIslands2Warning") == eUseRefused) return eUseRefused;
    return Refuse(item, kBoards[0].name.c_str(), "BoardIslands2Warning");
}

void TLocationI::mIslands2Click(ActiveObject& object) {
    if (mRaftState != 2 || !mPlankPlaced) return;
    PlaySoundByName("SND_MI_SWIM", 0, 1.0, false, 0, false);
    ClearHint(mI3Gate);
    ClearHint(mStairs);
    SetActive(mI1Trigg, false);
    // No way back to the hall from across the water.
    if (mI3ToI1Ptr) mI3ToI1Ptr->Enable(false);
    StartFader(mScene, "_root.Raft");
    SetActive(mMovedRaft, true);
    StartFader(mScene, "_root.Islands4");
    StartFader(mScene, "_root.IslandsStick");
    object.mSetActive(false);
    mReliefActive = true;
    mGateMinigamePointer = CreateMinigamePointer("GateMinigamepointer", mI3Gate, true);
}

// --- The relief ---

void TLocationI::mI3ReliefClick(ActiveObject& object) {
    if (!mReliefActive) return;
    object.mClickHandler.clear();
    object.SetHint(std::string());
    const TesmiVector2 at = object.GetTranslationAbsolute();
    RevealObservable(at.x, at.y, "I3", "I3_Observation1", "I3_NOTE_OBS_1", SceneText("Reliefhint2"), 0.2f);
}

// --- The gate of I3 and the way out ---

void TLocationI::mI3GateClick(ActiveObject&) {
    if (!mReliefActive) return;
    if (!mMatchingGame) {
        mMatchingGame = std::make_shared<HiddenMatchingElements>(mApp, std::shared_ptr<GamesBase>());
        // The game reports its win with a flag the chapter does not need.
        mMatchingGame->SetWinCallback([this](bool) { mI3OnGateMinigameFinished(); });
    }
    // Clicks within the transition push the game once.
    PushAfterTransition(mMatchingGame);
}

void TLocationI::mI3OnGateMinigameFinished() {
    if (mGateMinigamePointer) mGateMinigamePointer->mMinigamePointerEnable(false);
    if (mToJPtr) mToJPtr->Enable(true);
    if (mI3Gate)
        mI3Gate->mClickHandler =
            nsFunctionInfo::Bind(&TLocationI::mI3GateClickNextLocation, this, nsFunctionInfo::_1);
}

void TLocationI::mI3GateClickNextLocation(ActiveObject&) { LeaveToNextChapter(); }

void TLocationI::LeaveToNextChapter() {
    // One hand-over per screen, however often the gate is clicked; none
    // after a leave to the menu, and none without a chapter J to go to.
    if (mHandOverStarted) return;
    if (!HandOverCanStart(mApp, kClassName, kNextLocation)) return;
    mHandOverStarted = true;
    PlaySoundByName("SND_COMMON_NEXT_LOCATION", 0, 1.0, false, 0, false);
    // Saved with the screen: a game continued in the transition goes on to the cutscene.
    if (const boost::shared_ptr<TCommand> command = CallLater(TCommand::Callback(), BeginTransition()))
        command->AddFinishCallback(nsFunctionInfo::Bind(&TLocationI::mShowCutsceneOnEnd, this));
}

void TLocationI::mShowCutsceneOnEnd() {
    // A restored transition and a new one of the same screen show one cutscene.
    if (mCutscene) return;
    mHandOverStarted = true;
    AddNotebookText("CUTSCENE7_TEXT", "I1");
    mCutscene = std::make_shared<Cutscene>(mApp, kCutsceneFile, kCutsceneScene);
    mCutscene->SetCloseOnEnd(true);
    mCutscene->SetOnEnd([this] { GoNextScene(); });
    if (mApp) mApp->PushScreen(mCutscene, false);
}

void TLocationI::GoNextScene() {
    auto* app = dynamic_cast<GameApp*>(mApp);
    const std::shared_ptr<Widget> next = MakeHandOverLocation(mApp, kClassName, kNextLocation);
    if (!next) {
        // The chapter stays under its closing cutscene and can be left again.
        mHandOverStarted = false;
        mCutscene.reset();
        return;
    }
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), 0);
    SetCurrentSubGame(nullptr);
    if (app && mCutscene && app->FindScreen(mCutscene.get())) app->RemoveScreenLater(mCutscene);
    ReplaceWhenDone(command, app, *this, next);
}

}  // namespace Tesmi
