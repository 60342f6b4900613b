// The camp's puzzle chain (chest, casket, shed, path), the machete warnings,
// the trace notes, the observations and the ambient birds and sounds.
#include "chapters/LocationA/TLocationA.h"

#include <boost/bind/bind.hpp>

#include "core/LookupLog.h"
#include "core/Random.h"
#include "core/TesmiAppBase.h"

#include <cstdlib>

#include "core/Random.h"
#include "game/ChangeLocationPtr.h"
#include "game/Item.h"
#include "game/ItemsUseAnimations.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "minigames/Rotate/TRotateGame.h"
#include "profile/PlayerProfile.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuIntereface.h"
#include "shell/cScreen.h"

namespace Tesmi {

namespace {

const sItemDef kChestKeyDef{"ChestKey", "ChestKey", "ChestKeyDef"};
const sItemDef kShedKeyDef{"ShedKey", "ShedKey", "ShedKeyDef"};
const sItemDef kMacheteDef{"Machete", "Machete", "MacheteDef"};

// The kind of the trace notes in the notebook.
constexpr int kTraceNoteKind = 2;
// Seconds the player has for the next scoring action after a minigame.
constexpr float kComboSeconds = 30.0f;

// An empty hand counts as holding nothing, so the test functions can go through their items
// without a null check of their own.
bool Holds(const boost::shared_ptr<Item>& item, const char* name) { return item && item->GetName() == name; }

// Process-wide: the first call of each loop since the program started is silent.
bool sTreesFirstCall = true;
// Being process-wide, both flags outlive the screen: a second TLocationA in the same run makes a
// sound on its first call already.
bool sAnimalFirstCall = true;

}  // namespace

std::string TLocationA::SceneText(const char* key) const {
    // With no current scene the text is empty, so callers may pass the result on unchecked.
    return mScene ? mScene->GetVarString(key, std::string()) : std::string();
}

void TLocationA::ShowSceneText(const char* key) { ShowDescriptionText(SceneText(key), 0.2f); }

// --- Machete warnings ---

eUseResult TLocationA::mBottleTestFunc(ActiveObject&, boost::shared_ptr<Item>& item) {
    // A true from WarnIfItem turns into a refusal, a false into eUseNone. The next four test
    // functions follow the same pattern with their own texts.
    return WarnIfItem(item, "Machete", "BottleWarning", false) ? eUseRefused : eUseNone;
}

eUseResult TLocationA::mTableTestFunc(ActiveObject&, boost::shared_ptr<Item>& item) {
    return WarnIfItem(item, "Machete", "FuriedWarning", false) ? eUseRefused : eUseNone;
}

eUseResult TLocationA::mClothsTestFunc(ActiveObject&, boost::shared_ptr<Item>& item) {
    return WarnIfItem(item, "Machete", "FuriedWarning", false) ? eUseRefused : eUseNone;
}

eUseResult TLocationA::mTentsTestFunc(ActiveObject&, boost::shared_ptr<Item>& item) {
    return WarnIfItem(item, "Machete", "FuriedWarning", false) ? eUseRefused : eUseNone;
}

eUseResult TLocationA::mRelicsTestFunc(ActiveObject&, boost::shared_ptr<Item>& item) {
    return WarnIfItem(item, "Machete", "RelicsWarning", false) ? eUseRefused : eUseNone;
}

eUseResult TLocationA::mLargeChestTst(ActiveObject&, boost::shared_ptr<Item>& item) {
    // The second warning is asked for only when the first gave false, so one use brings up at most
    // one of the two.
    if (WarnIfItem(item, "ChestKey", "KeyNotFit", false) || WarnIfItem(item, "Machete", "ChestWarning", false))
        return eUseRefused;
    return eUseNone;
}

// --- Casket and its rotation game ---

eUseResult TLocationA::mCasketTestFunc(ActiveObject&, boost::shared_ptr<Item>& item) {
    // No item opens the casket: each branch refuses, and the opening comes from the rotation game
    // through mOpenCasket. The flag only picks the text for a shut or an open casket.
    if (Holds(item, "Machete")) {
        ShowSceneText(mbCasketOpened ? "CasketWarningB" : "CasketWarningA");
        return eUseRefused;
    }
    if (Holds(item, "ChestKey")) {
        PlaySoundByName("SND_COMMON_WRONG_KEY", 0, 1.0, false, 0, false);
        ShowSceneText(mbCasketOpened ? "CasketOpenedWarning" : "CasketKeyWarning");
        return eUseRefused;
    }
    // The shed key is handed out by mOpenCasket, so whoever holds it has the casket open already
    // and one text is enough.
    if (Holds(item, "ShedKey")) {
        ShowSceneText("CasketKey2Warning");
        return eUseRefused;
    }
    return eUseNone;
}

// The game screen is made on the first click and kept in mRotateGame, so later clicks push the
// same object again. Solving it leads through OnRotateStageSolved to mOpenCasket, which clears
// mbCasketGameAvailable and so ends this path.
void TLocationA::mCasketTrigger(ActiveObject& casket) {
    if (!mbCasketGameAvailable) return;
    if (!mRotateGame) {
        mRotateGame = std::make_shared<TRotateGame>(mApp, kRotateScene);
        mRotateGame->SetSingleStageMode();
        // The callbacks hold a plain this and a reference to the casket, not a copy, so both have
        // to outlive any call the game makes to them.
        mRotateGame->SetStageSolvedCallback(
            boost::bind(&TLocationA::OnRotateStageSolved, this, boost::ref(casket), boost::placeholders::_1, boost::placeholders::_2));
        mRotateGame->SetExitCallback(boost::bind(&TLocationA::OnRotateGameExit, this));
    }
    // Set ahead of the pending test, so a second click during the transition still renews the 30
    // seconds.
    mIdleTimer = kComboSeconds;
    // A second click before the push lands pushes nothing more.
    if (mRotatePushPending) return;
    mRotatePushPending = true;
    // BeginTransition is called first, as an argument, and its result is the delay of the push.
    RunLaterUnsaved(boost::bind(&TLocationA::PushRotateGame, this), BeginTransition());
}

void TLocationA::PushRotateGame() {
    // Cleared before the checks, so the casket takes clicks again even when there is nothing to
    // push.
    mRotatePushPending = false;
    if (mApp && mRotateGame) mApp->PushScreen(mRotateGame, false);
}

void TLocationA::OnRotateStageSolved(ActiveObject&, int, bool allSolved) {
    // Partly solved stages change nothing here. After the last one the casket opens by a command
    // 0.1 seconds later, not inside the game's own callback.
    if (allSolved) AddTimedCommand(nsFunctionInfo::Bind(&TLocationA::mOpenCasket, this), 0, 0.1f);
}

// The 30 seconds set by the click start anew on leaving, whatever the timer has lost in between.
void TLocationA::OnRotateGameExit() { mIdleTimer = kComboSeconds; }

void TLocationA::mOpenCasket() {
    // The pointer doubles as the once-only guard: it is reset further down, so a repeated command
    // returns here and spawns no second key.
    if (!mCasketPointer) return;
    mbCasketGameAvailable = false;
    if (mCasket) mCasket->SetHint(std::string());
    SpawnAndPickItemByNameOut(kShedKeyDef, 980, 390, true, mShedKey);
    mbCasketOpened = true;
    if (mCasket) mCasket->mClickHandler.clear();
    // While the tutorial is started but not done, the new key is made unpickable. mChestTst treats
    // the machete the same way.
    if (mShedKey && mbTutorialStarted && !mbTutorialDone) {
        mIdleTimer = kComboSeconds;
        mShedKey->mPickable = false;
    }
    if (mCasketHint) mCasketHint->SetCount(0);
    PlaySoundByName("SND_COMMON_CHEST_OPEN_02", 0, 1.0, false, 0, false);
    mEnableImageA("_root.casket", true);
    // The disable needs the pointer still alive, so it comes before the reset.
    mCasketPointer->mMinigamePointerEnable(false);
    mCasketPointer.reset();
    // Hovered, it reads as the open casket its lid shows; set after the
    // pointer's disable, which gives back the shut casket's words.
    if (mCasket) mCasket->SetContext("A_OPEN_CASKET");
}

// --- The chest in "_root.chests" ---

void TLocationA::mChestClick(ActiveObject&) {
    // The click handler stays on the chest after it opens; the flag is what keeps later clicks
    // silent.
    if (!mbChestOpened) PlaySoundByName("SND_COMMON_CHEST_TRY", 0, 1.0, false, 0, false);
}

eUseResult TLocationA::mChestTst(ActiveObject& chest, boost::shared_ptr<Item>& item) {
    if (Holds(item, "ChestKey")) {
        chest.SetHint(SceneText("OpenedChestContext"));
        // Hovered, it reads as the open chest its picture shows.
        chest.SetContext("A_OPEN_CHEST");
        // The item is a reference to the caller's pointer, so the reset empties that one too and
        // uses up the key. mChestKey needs no reset, as mSpawnKey has let go of it already.
        item.reset();
        SpawnAndPickItemByNameOut(kMacheteDef, 300, 300, true, mMachete);
        if (mMachete) {
            mMachete->SetUseAnimation(
                nsFunctionInfo::Bind(&ItemsUseAnimations::mMacheteAnim, nsFunctionInfo::_1, nsFunctionInfo::_2));
            if (mbTutorialStarted && !mbTutorialDone) mMachete->mPickable = false;
        }
        SpawnParticleAtClip("PARTICLE_JEWEL_SPARKLE", "_root.chests.Chest", true);
        PlaySoundByName("SND_COMMON_CHEST_OPEN_01", 0, 1.0, false, 0, false);
        mEnableImageA("_root.BoxOpened", true);
        mbChestOpened = true;
        return eUseDone;
    }
    // The machete is spawned in the branch above, so its holder has opened this chest and the flag
    // need not be tested.
    if (WarnIfItem(item, "Machete", "ChestWarning2", false)) return eUseRefused;
    if (Holds(item, "ShedKey")) {
        PlaySoundByName("SND_COMMON_WRONG_KEY", 0, 1.0, false, 0, false);
        ShowSceneText(mbChestOpened ? "ChestOpenedWarning" : "KeyNotFit");
        return eUseRefused;
    }
    return eUseNone;
}

void TLocationA::mSpawnKey() {
    SpawnAndPickItemByNameOut(kChestKeyDef, 0, 0, true, mChestKey);
    ReturnHeldItemForced();
    // The member serves only to receive the spawned key. It is emptied at once, unlike mShedKey
    // and mMachete, which keep pointing at their items.
    mChestKey.reset();
}

// --- The shed and the torch ---

eUseResult TLocationA::mShedTestFunc(ActiveObject& shed, boost::shared_ptr<Item>& item) {
    if (Holds(item, "Machete")) {
        ShowSceneText(mbShedOpened ? "ShedWarning2" : "ShedWarning1");
        return eUseRefused;
    }
    if (Holds(item, "ChestKey")) {
        PlaySoundByName("SND_COMMON_BAD_KEY", 0, 1.0, false, 0, false);
        ShowSceneText(mbShedOpened ? "ShedOpenedWarning" : "KeyNotFit");
        return eUseRefused;
    }
    if (!Holds(item, "ShedKey")) return eUseNone;
    shed.mUseHandler.clear();
    mbShedOpened = true;
    shed.SetHint(SceneText("OpenedShedHint"));
    shed.SetContext("A_OPEN_SHED");
    item.reset();
    // The member shares ownership with the caller's pointer, so both are reset; either one left
    // set would keep the key object alive.
    mShedKey.reset();
    if (auto doors = FindSceneObject<TImageExRenderable>(mScene, "_root.DoorsOpened")) doors->SetVisible(true);
    ShowMajorHintScreen(mCriticalMoments);
    // The torch waits until the hint screen is hidden. The callback goes on after the show call,
    // because it needs the screen that mMajorHintScreen points to by then.
    if (mMajorHintScreen) mMajorHintScreen->SetOnHidden(nsFunctionInfo::Bind(&TLocationA::mEnableTorch, this));
    PlaySoundByName("SND_COMMON_SHED_OPEN", 0, 1.0, false, 0, false);
    PlaySoundByName("SND_COMMON_TORCH_GET", 0, 1.0, false, 0, false);
    return eUseDone;
}

void TLocationA::mEnableTorch() {
    mbTorchLit = true;
    if (mHud) {
        // The HUD's torch picture is optional.
        const LookupLog::Optional optional;
        // The marker above lasts to the end of this block, so the camp's torch particle below is
        // looked up without it.
        mEnableImageB("_root.Torch", mHud->GetScene(), true);
    }
    mEnableImageA("_root.TorchClip.TorchParticle", true);
    if (mApp) mApp->PlaySoundByName("SND_COMMON_HINT");
}

// --- The path ---

eUseResult TLocationA::mPathTestFunc(ActiveObject& path, boost::shared_ptr<Item>& item) {
    // The machete is not reset on success as the keys are, so it can still meet the warnings on
    // the other objects.
    if (!Holds(item, "Machete")) return eUseNone;
    // The path can be cut before the second trace is noted; the flag picks the text for either
    // order.
    ShowSceneText(mbTracesNoted ? "PathCleared" : "PathCleared2");
    path.mUseHandler.clear();
    path.SetHint(std::string());
    path.SetContext(SceneText("ClearedPathContext"));
    // This also keeps NoteSecondTrace from putting the dense-path hint back on a path whose hint
    // was just emptied.
    mbPathCleared = true;
    // The overgrowth fades out once and the cleared path comes in and holds.
    mStartFaderA("_root.Jungle", 0, false);
    mStartFaderA("_root.PathOpen", 0, false);
    PlaySoundByName("SND_COMMON_BUSH_CUT_01", 0, 1.0, false, 0, false);
    if (mExitPointer) mExitPointer->Enable(true);
    return eUseDone;
}

// --- Trace notes ---

void TLocationA::mClothsTriggerFunc(ActiveObject&) {
    if (mbClothsNoted) return;
    mbClothsNoted = true;
    if (mTents) mTents->SetHint(SceneText("EmptyTentHint"));
    // A notebook that is found implies a valid mApp, so the GetText call needs no check of its
    // own.
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr)
        notebook->AddNote(kTraceNoteKind, kNotebookCode, "A_SignHint0", mApp->GetText("A_NOTE_TRACE_1"));
}

void TLocationA::mTracesTriggerFunc(ActiveObject& traces) {
    traces.SetHint(SceneText("SignHint2"));
    // NoteSecondTrace does not test the flag itself; a caller that skips this test would add the
    // note again. The hint above is set on each trigger.
    if (!mbTracesNoted) NoteSecondTrace();
}

void TLocationA::NoteSecondTrace() {
    if (!mbPathCleared && mPath) mPath->SetHint(SceneText("PathDenseHint"));
    mbTracesNoted = true;
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr)
        notebook->AddNote(kTraceNoteKind, kNotebookCode, "A_SignHint1", mApp->GetText("A_NOTE_TRACE_2"));
}

// --- Observations ---

void TLocationA::RevealObservation(ActiveObject& object, const char* variable, const char* name, const char* note) {
    const TesmiVector2 at = object.GetTranslationAbsolute();
    RevealObservable(at.x, at.y, kNotebookCode, name, note, SceneText(variable), 0.2f);
    // Set for each observation; mObservationHint decides by itself whether its message is still
    // due.
    mOnDescriptionHidden = nsFunctionInfo::Bind(&TLocationA::mObservationHint, this);
}

void TLocationA::mObservation1(ActiveObject& object) {
    object.mClickHandler.clear();
    RevealObservation(object, "Observation1", "A_Observation1", "A_NOTE_OBS_1");
}

void TLocationA::mObservation2(ActiveObject& object) {
    // Takes the click from the first two dig objects together, so neither can reveal this
    // observation again. The third entry of the array is left alone.
    for (int i = 0; i < 2; ++i)
        if (mDigObjects[i]) mDigObjects[i]->mClickHandler.clear();
    object.mClickHandler.clear();
    RevealObservation(object, "Observation2", "A_Observation2", "A_NOTE_OBS_2");
}

void TLocationA::mObservation3(ActiveObject& object) {
    object.mClickHandler.clear();
    RevealObservation(object, "Observation3", "A_Observation3", "A_NOTE_OBS_3");
}

void TLocationA::mObservationHint() {
    // The completed-games list serves as the mark that this message was shown, so it appears after
    // the first observation only.
    if (IsGameCompleted(kObservationTutorial)) return;
    ShowMessageBox(SceneText("TutorialHint9"), Callback(), true, true);
    AddCompletedGame(kObservationTutorial);
}

// --- Ambient effects ---

void TLocationA::ResetAmbientSounds() {
    sTreesFirstCall = true;
    sAnimalFirstCall = true;
}

// Each call queues the next one, so a single call keeps the loop going and a second call from
// outside would run another loop beside it.
void TLocationA::mMakeTreesSound() {
    static const char* const kSounds[] = {"SND_COMMON_TREES_01", "SND_COMMON_TREES_02", "SND_COMMON_TREES_03"};
    if (!sTreesFirstCall) {
        // The index relies on Rand() not being negative, since a negative remainder would fall
        // before the array.
        const char* sound = kSounds[Rand() % 3];
        const int c = std::rand();
        // Other sounds pass 1.0 here; this gives 0.4, 0.5 or 0.6. With c = 5 the remainder is 2,
        // and (2 + 4) / 10 is 0.6.
        PlaySoundByName(sound, 0, (c % 3 + 4) / 10.0, false, 0, false);
    }
    // The wait is 3 to 12 seconds: a Rand() of 27 leaves 7 and gives 10. The silent first call
    // queues too, otherwise the loop would never start.
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationA::mMakeTreesSound, this), 0, static_cast<float>(Rand() % 10 + 3));
    sTreesFirstCall = false;
}

void TLocationA::mMakeAnimalSound() {
    static const char* const kSounds[] = {"SND_COMMON_ANIMAL_01", "SND_COMMON_ANIMAL_02", "SND_COMMON_ANIMAL_03",
                                          "SND_COMMON_BIRD_01",   "SND_COMMON_BIRD_02",   "SND_COMMON_BIRD_03"};
    if (!sAnimalFirstCall) {
        const char* sound = kSounds[Rand() % 6];
        const int c = std::rand();
        PlaySoundByName(sound, 0, (c % 3 + 4) / 10.0, false, 0, false);
    }
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationA::mMakeAnimalSound, this), 0,
                    static_cast<float>(Rand() % 10 + 3));
    // Kept apart from the trees' flag, so each loop has its own silent first call.
    sAnimalFirstCall = false;
}

void TLocationA::mMakeBirds() {
    // One side is drawn per call. If that side's clip is missing nothing moves, but the sound and
    // the next call still follow.
    const int k = Rand() % 2;
    if (k == 0 && mBirdsL) {
        mBirdsL->SetTranslation(650, 40);
        // Runs from -5 to -13 in steps of 2.
        const float dy = -5.0f - 2.0f * static_cast<float>(Rand() % 5);
        // Runs from -90 to -106 in steps of 4; a remainder of 3 gives -102.
        const float dx = -90.0f - 4.0f * static_cast<float>(Rand() % 5);
        MoveTransform(mBirdsL->GetTransform(), dx, dy, 7, 0, true);
    } else if (k == 1 && mBirdsR) {
        mBirdsR->SetTranslation(200, 40);
        const float dy = -5.0f - 2.0f * static_cast<float>(Rand() % 5);
        // Mirrors the left side's sign but draws from ten values, so it runs from 90 to 126.
        const float dx = 90.0f + 4.0f * static_cast<float>(Rand() % 10);
        MoveTransform(mBirdsR->GetTransform(), dx, dy, 7, 0, true);
    }
    PlaySoundByName("SND_COMMON_NETOPEREK", 0, 1.0, false, 0, false);
    // The next birds come after 12 to 16 seconds.
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationA::mMakeBirds, this), 0, static_cast<float>(Rand() % 5 + 12));
}

void TLocationA::mMoveSky() {}

}  // namespace Tesmi
