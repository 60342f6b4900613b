// The dungeon (G1): the riddle doors and their minigame, the crank and the
// wheel that open the three figure slots, the figures and the rope they
// bring, the lianas and the paintings' observation.
#include "chapters/LocationG/TLocationG.h"

#include "animation/TFaderInf.h"
#include "core/TesmiAppBase.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "minigames/LetterRiddle/TRiddleGame.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TImageExRenderable.h"

namespace Tesmi {

namespace {

// A null scene or a path with no fader leaves the pointer empty, so the call does nothing and
// callers need no check of their own.
void RestartFader(Scene* scene, const std::string& path) {
    if (const boost::shared_ptr<TFaderInf> fader = scene ? FindSceneObject<TFaderInf>(scene, path) : nullptr)
        fader->Start();
}

// The closers move apart diagonally, one direction each.
const float kCloserDirections[3][2] = {{-1, 1}, {-1, -1}, {1, -1}};

}  // namespace

void TLocationG::mRiddle(ActiveObject&) { LaunchRiddle(); }

// Opens the riddle in two steps: an empty command lasts as long as the transition, and its finish
// callback pushes the screen. mRiddlePushPending spans the time between the two.
void TLocationG::LaunchRiddle() {
    // A second click while the transition runs pushes nothing more.
    if (mRiddlePushPending) return;
    // The game is made on the first launch and kept, so a later launch pushes the same object with
    // its win callback already bound.
    if (!mRiddleGame) {
        mRiddleGame = std::make_shared<TRiddleGame>(mApp, kRiddleName, kRiddleTable, true);
        mRiddleGame->SetWinCallback(nsFunctionInfo::Bind(&TLocationG::mRiddleResult, this, nsFunctionInfo::_1));
    }
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    // The flag is raised only once a command exists. Raised earlier, a failed launch would leave
    // it set and every later click would be turned away.
    if (!command) return;
    mRiddlePushPending = true;
    // The callback holds its own shared pointer, so the riddle lives until the push even if
    // mRiddleGame is dropped meanwhile.
    const std::shared_ptr<TRiddleGame> riddle = mRiddleGame;
    command->AddFinishCallback([this, riddle] {
        mRiddlePushPending = false;
        if (mApp && riddle) mApp->PushScreen(riddle, false);
    });
}

// An unsolved result changes nothing, so the door can be clicked again. A solved one shuts the
// door and its pointer, then leaves the crank to mSpawnWheel after kCrankDelay.
void TLocationG::mRiddleResult(bool solved) {
    if (!solved) return;
    if (mRiddleImage) mRiddleImage->SetVisible(false);
    if (mRiddleDoor) mRiddleDoor->mSetActive(false);
    if (mRiddlePointer) mRiddlePointer->mMinigamePointerEnable(false);
    mEnableImageA("_root.M1", false);
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationG::mSpawnWheel, this), 0, kCrankDelay);
    if (mRiddleHint) mRiddleHint->SetCount(0);
}

void TLocationG::mSpawnWheel() {
    if (!mRiddleDoor) return;
    // The door's position is cut to whole numbers before the crank appears there: 412.7 becomes
    // 412.
    const TesmiVector2 at = mRiddleDoor->GetTranslationAbsolute();
    SpawnAndPickItemByName(kCrank, float(int(at.x)), float(int(at.y)), true);
}

// Takes only the crank; a null item or another one goes to Refuse, whose answer is returned. The
// null test comes first because the name is read through the pointer.
eUseResult TLocationG::mCrankTest(ActiveObject& object, boost::shared_ptr<Item>& item) {
    if (!item || item->GetName() != kCrank.name) return Refuse(item, kLever.name.c_str(), "LeverCrankSlWarning", false);
    // The item comes by reference, so this empties the caller's pointer: the crank is used up. It
    // must follow the name test above.
    item.reset();
    object.mSetActive(false);
    if (mWheelOkImage) mWheelOkImage->SetVisible(true);
    if (mWheel) RestartFader(CurrentScene(), "_root.Wheel.Fader");
    PlaySoundByName("SND_MG_WHEEL_INTO_AXIS", 0, 1.0, false, 0, false);
    if (mWheelButton) mWheelButton->mSetActive(true);
    ShowSceneText("CrankOkHint");
    return eUseDone;
}

// Opens the figure slots: the slots are unlocked at once, while the wheel and the closers move on
// for kTurnTime. The button goes inactive at the end, so one press runs this once.
void TLocationG::mWhellPressed(ActiveObject& object) {
    Scene* scene = CurrentScene();
    RestartFader(scene, "_root.Face.Fader");
    // The second argument grows by 0.6 a circle, from 0 for Circle1 to 3.0 for Circle6, so the
    // circles follow one another.
    for (int n = 1; n <= 6; ++n) mStartFaderA("_root.Circle" + std::to_string(n), 0.6f * float(n - 1), false);
    for (int n = 1; n <= 3; ++n) mFireParticle("_root.SlotOpenPar" + std::to_string(n));
    const std::string hint = scene ? scene->GetVarString("FigureSlotsHint2", "") : std::string();
    // A slot needs both changes. With mLockedSlotTest as its handler it would still refuse
    // figures, even with mLocked cleared; mOpenedSlotTest checks for the lever alone.
    for (const boost::shared_ptr<ItemSlot>& slot : {mBirdSlot, mSpiderSlot, mTurtleSlot}) {
        if (!slot) continue;
        slot->SetHint(hint);
        slot->mLocked = false;
        slot->mUseHandler =
            nsFunctionInfo::Bind(&TLocationG::mOpenedSlotTest, this, nsFunctionInfo::_1, nsFunctionInfo::_2);
    }
    if (mWheel) {
        for (const char* path : {"_root.Wheel.Ok", "_root.Wheel.Fader"})
            if (const boost::shared_ptr<TTransform> transform = mSubGameG1.mScene->GetTransform(path))
                RotateTransform(transform, kTurnSpeed, kTurnTime, 0, true);
    }
    // Closer n uses row n - 1 of kCloserDirections: Closer1 takes {-1, 1}, so its x speed is
    // -kCloserSpeed and its y speed is +kCloserSpeed.
    for (int i = 0; i < 3; ++i) {
        const boost::shared_ptr<Clip> closer = scene ? scene->FindClip("_root.Closer" + std::to_string(i + 1)) : nullptr;
        if (closer)
            MoveTransform(closer->GetTransform(), kCloserSpeed * kCloserDirections[i][0],
                          kCloserSpeed * kCloserDirections[i][1], kTurnTime, 0, true);
    }
    PlaySoundByName("SOUND_GATE_MOVE", 0, 1.0, true, kTurnTime, false);
    // The end of the move sounds once, when the move ends; a saved game has no
    // form for a delayed sound, and a continued one goes without it.
    RunLaterUnsaved([this] { PlaySoundByName("SOUNDG_STONE_MOVE_END", 0, 1.0, false, 0, false); }, kTurnTime);
    object.mSetActive(false);
    ShowSceneText("CrankMovedHint");
}

eUseResult TLocationG::mLockedSlotTest(ActiveObject&, const boost::shared_ptr<Item>& item) {
    const std::pair<const char*, const char*> refused[] = {
        {"Figure", "FigureSlotWarning"}, {"Crank", "CrankSlotWarning"}, {"Lever", "LeverSlotWarning"}};
    // The first type that matches decides the message and ends the loop. An item that none of the
    // three calls refuses gets eUseNone.
    for (const auto& [type, key] : refused)
        if (Refuse(item, type, key, true) == eUseRefused) return eUseRefused;
    return eUseNone;
}

eUseResult TLocationG::mOpenedSlotTest(ActiveObject&, const boost::shared_ptr<Item>& item) {
    return Refuse(item, "Lever", "LeverSlotWarning", true);
}

// The item is moved onto the slot on every call that has one, but the insert sound is kept for
// calls with placed set.
void TLocationG::mFigureAlign(ItemSlot& slot, boost::shared_ptr<Item>& item, bool placed) {
    if (item) {
        const TesmiVector2 at = slot.GetTranslationAbsolute();
        item->SetPosition(at.x, at.y);
    }
    if (placed) PlaySoundByName("SND_MG_FIGURE_INSERT", 0, 1.0, false, 0, false);
}

// Keeps the count of right figures and starts the ending at three. A call with correct unset takes
// one off, so two right figures and then such a call leave 1.
void TLocationG::mFigureOk(ItemSlot& slot, boost::shared_ptr<Item>& item, bool correct) {
    mFiguresPlaced += correct ? 1 : -1;
    if (correct) {
        slot.mLocked = true;
        const Scene* scene = CurrentScene();
        slot.SetHint(scene ? scene->GetVarString("FigureOkHint", "") : std::string());
        if (item) item->SetHidden(true);
    }
    // Below three the work ends here. Everything after it is the ending: the slots lock, the teeth
    // move and the rope is added.
    if (mFiguresPlaced < 3) return;
    for (const boost::shared_ptr<ItemSlot>& each : {mBirdSlot, mSpiderSlot, mTurtleSlot})
        if (each) each->mLocked = true;
    if (mFaceTeeth) MoveTransform(mFaceTeeth->GetTransform(), 0, kTeethSpeed, kTurnTime, 0, true);
    PlaySoundByName("SND_MG_MOVE_LOOP", 0, 1.0, true, kTurnTime, false);
    if (const boost::shared_ptr<Item> rope = CreateItemByNameWithData(kRope, "_root.Face"))
        AddObjectToSubGameAt(rope, 0, 0, true);
    mFireParticle("_root.Face.RopePar");
    ShowMajorHintScreen(mCryticScene);
}

eUseResult TLocationG::mLianasTest(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, kMachete.name.c_str(), "MacheteLianasHint", false);
}

void TLocationG::mObservation1(ActiveObject& object) {
    // The flag is part of the saved state, so a continued game does not reveal the observation a
    // second time, whatever the click handler holds by then.
    if (mObservation1Done) return;
    mObservation1Done = true;
    object.mClickHandler.clear();
    const TesmiVector2 at = object.GetTranslationAbsolute();
    const Scene* scene = CurrentScene();
    RevealObservable(at.x, at.y, "G1", "G1_Observation1", "G1_NOTE_OBS_1",
                     scene ? scene->GetVarString("Observation1", "") : std::string(), 0.2f);
}

}  // namespace Tesmi
