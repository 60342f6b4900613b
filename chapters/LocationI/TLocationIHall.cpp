// The puzzles of the hall I1: the trap behind "M1", the two doorways with
// their gate games and the walks into I2 and I3, the child trace, the barrel
// crushed with the stone, the stalactite search and the handlers that only
// refuse the Machete.
#include "chapters/LocationI/TLocationI.h"

#include <algorithm>
#include <string>

#include "animation/TFaderInf.h"
#include "core/TesmiAppBase.h"
#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/ButtonEx.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

// Empty text takes the hint away. A null object is skipped, so callers can pass scene objects they
// have not checked.
void ClearHint(const boost::shared_ptr<ActiveObject>& object) {
    if (object) object->SetHint(std::string());
}

// Does nothing for a null object or one without a button, since the cursor is set on the button.
void SetHoverCursor(const boost::shared_ptr<ActiveObject>& object, int cursor) {
    if (!object) return;
    if (const boost::shared_ptr<ButtonEx> button = object->GetButton()) button->SetHoverCursor(cursor);
}

// The click hints of I1 are made with kEndlessHint and do not count down, so the puzzle behind one
// ends it here by zeroing its count.
void SpendHint(const TakeUseGamesBase::HintPtr& hint) {
    if (hint) hint->SetCount(0);
}

// Keeps a gate number usable as an index into the two gates: -1 becomes 0 and 5 becomes 1.
int ClampGate(int gate) { return std::clamp(gate, 0, 1); }

}  // namespace

void TLocationI::PushAfterTransition(const std::shared_ptr<Widget>& screen) {
    // A second click while the transition runs pushes nothing more.
    if (mPushPending || !screen) return;
    // The command has an empty body and lasts as long as the transition; the work hangs on its
    // finish callback. That callback holds its own shared pointer to the screen, which keeps the
    // screen alive until it is pushed.
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (!command) return;
    // Raised after the command is known to exist. Raised earlier, a failed schedule would leave it
    // set and block later pushes.
    mPushPending = true;
    command->AddFinishCallback([this, screen] {
        mPushPending = false;
        if (mApp) mApp->PushScreen(screen, false);
    });
}

// Switches the inventory off, then hands ChangeMode the callback that switches it on again. A
// negative fromMode keeps the HUD's present mode as the starting point: the trap's exit passes 2,
// the stalactite win passes -1.
void TLocationI::HudBackToBar(int fromMode) {
    if (mInventory) mInventory->mSetActive(false);
    if (!mHud) return;
    if (fromMode >= 0) mHud->SetMode(fromMode);
    mHud->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
}

// --- The trap ---

void TLocationI::mStartTrap(ActiveObject&) {
    if (mTrapWon) return;
    mTrapStarted = true;
    // Built on the first click and kept, so a trap left unfinished is reopened as the same object
    // with its callbacks already set.
    if (!mTrapGame) {
        mTrapGame = std::make_shared<TrapMiniGame>(mApp, kTrapLevel);
        mTrapGame->SetWinCallback(nsFunctionInfo::Bind(&TLocationI::mWinTrap, this));
        mTrapGame->SetExitCallback(nsFunctionInfo::Bind(&TLocationI::mOnMinigameExit, this));
    }
    PushAfterTransition(mTrapGame);
}

// The turning point of the hall: until mTrapWon is set, both doorways, the child trace and the
// stalactite search turn the player's click away. The early return makes the changes below happen
// once.
void TLocationI::mWinTrap() {
    if (mTrapWon) return;
    mTrapWon = true;
    const std::string statuteHint = SceneText("StatuteHint2");
    for (const auto* statute : {&mStatute1, &mStatute2, &mStatute3})
        if (*statute) (*statute)->SetHint(statuteHint);
    ClearHint(mBrokenStals);
    if (mTrapPointer) mTrapPointer->mMinigamePointerEnable(false);
    // Both gate pointers come on together here; mWinSliders later switches off the one whose gate
    // was opened.
    if (mGate1Pointer) mGate1Pointer->mMinigamePointerEnable(true);
    if (mGate2Pointer) mGate2Pointer->mMinigamePointerEnable(true);
    ClearHint(mI2Door);
    ClearHint(mI3Door);
    SetHoverCursor(mStatute2, 0);
    SetHoverCursor(mStatute3, 0);
    SetHoverCursor(mBrokenStals, 13);
    SpendHint(mTrapHint);
}

void TLocationI::mOnMinigameExit() { HudBackToBar(2); }

// --- The doorways and their gate games ---

void TLocationI::mGate1Click(ActiveObject&) {
    // The saved busy flag is never set by a click: it blocks nothing.
    if (!mTrapWon) return;
    // A doorway has two stages after the trap: clicks start its game until mWinSliders opens the
    // gate, and from then on they walk through.
    if (mGate1Open)
        GotoI2();
    else
        LaunchGateMinigame(0);
}

void TLocationI::mGate2Click(ActiveObject&) {
    if (!mTrapWon) return;
    if (mGate2Open)
        GotoI3();
    else
        LaunchGateMinigame(1);
}

void TLocationI::LaunchGateMinigame(int gate) {
    gate = ClampGate(gate);
    // A reference into the array, so the assignments below store the new game in its slot and the
    // next launch finds it there.
    std::shared_ptr<TakeUseGamesBase>& game = mGateGames[static_cast<std::size_t>(gate)];
    if (!game) {
        // The gate number is bound into the callback, which lets one win handler serve both games.
        const auto onWin = nsFunctionInfo::Bind(&TLocationI::mWinSliders, this, gate);
        if (gate == 0) {
            auto sliders = std::make_shared<SlidersMinigame>(mApp, kSlidersSet);
            sliders->SetWinCallback(onWin);
            game = sliders;
        } else {
            auto rotate = std::make_shared<TRotateGame>(mApp, kRotateScene);
            rotate->SetWinCallback(onWin);
            game = rotate;
        }
    }
    PushAfterTransition(game);
    mGateGameBusy = false;
}

// Serves the sliders of gate 0 and the rotate game of gate 1 alike. A second win for an open gate
// changes nothing.
void TLocationI::mWinSliders(int gate) {
    gate = ClampGate(gate);
    bool& open = gate == 0 ? mGate1Open : mGate2Open;
    if (open) return;
    open = true;
    ClearHint(gate == 0 ? mI2Door : mI3Door);
    SpendHint(gate == 0 ? mGate1Hint : mGate2Hint);
    if (const boost::shared_ptr<MinigamePointer>& pointer = gate == 0 ? mGate1Pointer : mGate2Pointer)
        pointer->mMinigamePointerEnable(false);
    if (const boost::shared_ptr<ChangeLocationPtr>& exit = gate == 0 ? mToI2Ptr : mToI3Ptr) exit->Enable(true);
    // Gates count from 0 in code but from 1 in the scene: gate 0 hides _root.Gate1, gate 1 hides
    // _root.Gate2.
    const std::string image = "_root.Gate" + std::to_string(gate + 1);
    if (const auto picture = FindSceneObject<TImageExRenderable>(mSubGameI1.mScene, image))
        picture->SetVisible(false);
}

void TLocationI::GotoI2() {
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr) notebook->DiscoverLocation("I2");
    EnterSubGame(&mSubGameI2);
}

void TLocationI::GotoI3() {
    if (!mI3Allowed) {
        // A player who walks in without having clicked the trace gets it revealed here, with
        // noPoints true where the click passes false. The reveal sets mI3Allowed, which is tested
        // again because it does nothing without a trace object or when the trace is already
        // revealed.
        if (mI1TraceObject) RevealI1Trace(*mI1TraceObject, true);
        if (!mI3Allowed) return;
        // I3 is entered once the player has closed the trace's description.
        if (IsDescriptionShown()) {
            // On this second call mI3Allowed is already true, so the whole block is skipped and
            // the walk goes ahead.
            mOnDescriptionHidden = [this] { GotoI3(); };
            return;
        }
    }
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr) notebook->DiscoverLocation("I3");
    EnterSubGame(&mSubGameI3);
}

void TLocationI::mShelfClick(ActiveObject&) { EnterSubGame(&mSubGameI1); }

void TLocationI::mGotoI1Click(ActiveObject&) { EnterSubGame(&mSubGameI1); }

// --- The child trace ---

void TLocationI::mI1Trace(ActiveObject& object) {
    if (mTrapWon)
        RevealI1Trace(object, false);
    else
        ShowSceneText("Trace1Hint1");
}

void TLocationI::RevealI1Trace(ActiveObject& object, bool noPoints) {
    if (mTraceRevealed) return;
    // The click runs from a copy of the handler: it may clear itself.
    object.mClickHandler.clear();
    mTraceRevealed = true;
    mI3Allowed = true;
    const TesmiVector2 at = object.GetTranslationAbsolute();
    RevealChildTrace(at.x, at.y, "I1", "I_SignHint0", "I_NOTE_TRACE_1", SceneText("Trace1Hint2"), 0.2f, noPoints);
}

// Opens I3 without revealing the trace, so GotoI3 then passes straight through.
void TLocationI::mI1AllowI3() { mI3Allowed = true; }

// --- The barrel ---

eUseResult TLocationI::mBarrelTest(ActiveObject& object, boost::shared_ptr<Item>& item) {
    if (!item) return eUseNone;
    // A crushed barrel takes nothing, the stone included.
    if (mBarrelBroken) return eUseNone;
    if (item->GetName() != kStones[0].name) return Refuse(item, kMachete.name.c_str(), "MacheteBarrelWarning");
    // Boards count from 1 in the scene and from 0 in the table: i = 1 puts kBoards[0] at
    // _root.Board1, i = 3 puts kBoards[2] at _root.Board3.
    for (int i = 1; i <= 3; ++i) {
        const std::string clip = "_root.Board" + std::to_string(i);
        if (const boost::shared_ptr<Item> board = CreateItemByNameWithData(kBoards[i - 1], clip.c_str()))
            AddObjectToSubGameAt(board, 0, 0, true);
    }
    PlaySoundByName(kBarrelSound, 0, 1.0, false, 0.0f, false);
    if (const auto fader = FindSceneObject<TFaderInf>(mScene, "_root.BarrelImg"))
        fader->Start();
    if (const auto rock = FindSceneObject<TImageExRenderable>(mScene, "_root.BigRock"))
        rock->SetVisible(true);
    if (mBigRockTrigg) mBigRockTrigg->mSetActive(true);
    object.SetHint(std::string());
    // Hovered, it reads as the broken barrel its picture shows (a text id:
    // a saved game keeps the scene's variables as they were).
    object.SetContext("I1_BROKEN_BARREL");
    mBarrelBroken = true;
    // The crush uses the stone up.
    item.reset();
    return eUseDone;
}

// --- The stalactite search ---

void TLocationI::mStalsClick(ActiveObject& object) {
    if (mStalsHOWon || !mTrapWon) return;
    object.SetHint(std::string());
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (!command) return;
    sSubGame* search = &mStalsHO.GetSubGame();
    command->AddFinishCallback([this, search] {
        // The search's sub-scene is entered before Start is called on it; mStalsWin keeps the same
        // order on the way back to I1.
        EnterSubGame(search);
        mStalsHO.Start(search);
    });
}

void TLocationI::mStalsWin() {
    if (mStalsHOWon) return;
    EnterSubGame(&mSubGameI1);
    mStalsHO.Start(&mSubGameI1);
    HudBackToBar(-1);
    SpendHint(mStalsHint);
    mStalsHOWon = true;
    SetHoverCursor(mBrokenStals, 0);
    // A timed command, not an unsaved one: mStalsHOWon already bars a replay of the search, so
    // losing this step would cost the player the stalactites.
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationI::mSpawnAllStals, this), 0, kSpawnStalsDelay);
}

void TLocationI::mSpawnAllStals() {
    // The stalactites fly from I1's broken stalactites, whichever sub-scene is shown.
    Scene* const shown = mScene;
    // Spawning works on mScene, so it is swapped for I1's scene meanwhile. There must be no return
    // before it is put back, or the chapter would go on with the wrong scene.
    mScene = mSubGameI1.mScene.get();
    const TesmiVector2 at = mBrokenStals ? mBrokenStals->GetTranslationAbsolute() : TesmiVector2(0, 0);
    // The casts drop the fraction, so a position of 312.7 becomes 312.
    SpawnAndPickItemByName(kStalsAll, static_cast<float>(static_cast<int>(at.x)),
                           static_cast<float>(static_cast<int>(at.y)), true);
    mScene = shown;
    ReturnHeldItemForced();
}

// --- Handlers that only refuse the Machete ---

eUseResult TLocationI::mTestStatute(ActiveObject&, boost::shared_ptr<Item>& item) {
    // This and the four handlers below differ in their text id alone and touch no puzzle flag
    // themselves.
    return Refuse(item, kMachete.name.c_str(), "MacheteStatuteWarning");
}

eUseResult TLocationI::mStalsTest(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, kMachete.name.c_str(), "MacheteStalsWarning");
}

eUseResult TLocationI::mI3ReliefTest(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, kMachete.name.c_str(), "MacheteReliefWarning1");
}

eUseResult TLocationI::mI3BigIslandTest(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, kMachete.name.c_str(), "MacheteBigIslandWarning");
}

// Separate from mBridgeTest, which takes no item and gives no warning.
eUseResult TLocationI::mI3BridgeTest(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, kMachete.name.c_str(), "MacheteBridgeWarning");
}

}  // namespace Tesmi
