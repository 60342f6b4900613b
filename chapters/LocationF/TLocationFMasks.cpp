// The hall's mechanism: a click turns a mask half a turn and flips its
// state; the three states form the pattern that moves the stairs, and two
// patterns slide the chest out once. The web, the figure and the refusals of
// the masks, stairs and figure live here too.
#include "chapters/LocationF/TLocationF.h"

#include "animation/TFaderInf.h"
#include "chapters/LocationF/LocationFRules.h"
#include "chapters/LocationF/PatternHint.h"
#include "core/TesmiAppBase.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "shell/NotebookInfo.h"

#include <boost/bind/bind.hpp>

namespace Tesmi {

namespace Rules = LocationFRules;

// Each mask needs its own registered member as a click handler. The index passed on starts at
// zero, so mask 1 is 0.
void TLocationF::mF1MaskClick1(ActiveObject&) { ClickMask(0); }

void TLocationF::mF1MaskClick2(ActiveObject&) { ClickMask(1); }

void TLocationF::mF1MaskClick3(ActiveObject&) { ClickMask(2); }

// The state flips and the new pattern moves the stairs at once, while the turn is still playing.
// Only the clicked mask is blocked during its turn; the other two still take clicks.
void TLocationF::ClickMask(int mask) {
    if (mask < 0 || mask >= Rules::kMaskCount) return;
    // Until UseOnMask has set mMaskOiled, a click on the third mask changes no state, so the
    // pattern and the stairs stay as they are.
    if (mask == 2 && !mMaskOiled) {
        PlayOnce("SND_MF_RUSTY_MASK");
        return;
    }
    if (mMaskRotating[mask]) return;
    if (const boost::shared_ptr<Clip> clip = mScene ? mScene->FindClip("_root.Mask" + std::to_string(mask + 1)) : nullptr) {
        RotateTransform(clip->GetTransform(), Rules::kMaskTurnSpeed, Rules::kMaskTurnTime, 0, true);
        // The state is 0 or 1 and the XOR swaps them, so a second turn brings back the first state
        // and, with the other masks unchanged, the first pattern.
        mMaskState[mask] ^= 1;
        mMaskRotating[mask] = true;
        // The delay equals the turn's own time, so the mask takes clicks again as the turn ends.
        AddTimedCommand(nsFunctionInfo::Bind(&TLocationF::mF1SetMaskRotating, this, false, mask), 0,
                        Rules::kMaskTurnTime);
        UpdateMaskPattern();
    }
    PlayOnce("SND_MF_MASK_ROTATE");
}

void TLocationF::mF1SetMaskRotating(bool value, int mask) {
    if (mask >= 0 && mask < Rules::kMaskCount) mMaskRotating[mask] = value;
}

// Must run after the state has flipped: mPattern is worked out anew from all three states, then
// picks the row of kStairsOut. The hints are told last, when the pattern, stairs and chest flag
// are settled.
void TLocationF::UpdateMaskPattern() {
    mPattern = Rules::Pattern(mMaskState[0], mMaskState[1], mMaskState[2]);
    const auto& stairs = Rules::kStairsOut[mPattern];
    SetStairs(stairs[0], stairs[1], stairs[2]);
    // The pattern can come up again as the masks are turned, so the flag keeps the chest from
    // sliding a second time.
    if (Rules::RevealsChest(mPattern) && !mChestRevealed) RevealChest();
    for (const boost::shared_ptr<PatternHint>& hint : mPatternHints)
        if (hint) hint->UpdateDone();
}

// Only stairs whose wanted position differs from mStairsOut are moved. Going from out, in, in to
// in, in, out pulls stairs 1 back, leaves stairs 2 alone without a sound and pushes stairs 3 out.
void TLocationF::SetStairs(bool stairs1, bool stairs2, bool stairs3) {
    const bool wanted[3] = {stairs1, stairs2, stairs3};
    for (int k = 0; k < 3; ++k) {
        const bool out = wanted[k];
        if (out == mStairsOut[k]) continue;
        if (k == 0) {
            FadeStairsShadow(!out);
            // The key exists only after locker 1 is won. From then on it can be picked up only
            // while stairs 1 is out, the same rule mF1MatchingWinFin applies when it makes the
            // key.
            if (mSilverKey) mSilverKey->mPickable = out;
        }
        // Stairs 1 reaches locker 1, stairs 3 locker 2.
        const int locker = k == 0 ? 0 : k == 2 ? 1 : -1;
        // Stairs 2 reaches no locker, and its -1 must be tested first, before it is used as an
        // index. A won locker is skipped so that moving the stairs does not turn its pointer on
        // again.
        if (locker >= 0 && !mLockerWon[locker] && mLockerPointer[locker])
            mLockerPointer[locker]->mMinigamePointerEnable(out);
        PlayOnce("SND_MF_STAIRS_MOVE");
        const float speed = Rules::kStairsSpeed[k];
        // Both directions use the same speed and time with opposite signs, so moving in undoes
        // moving out.
        MoveClip("_root.Stairs" + std::to_string(k + 1), out ? speed : -speed, 0, Rules::kStairsTime);
        if (mStairsB[k]) mStairsB[k]->mSetActive(out);
        mStairsOut[k] = out;
    }
}

void TLocationF::FadeStairsShadow(bool fadeInFirst) {
    const boost::shared_ptr<TFaderInf> fader = FindSceneObject<TFaderInf>(mScene, "_root.StairsShadow");
    if (!fader) return;
    fader->SetCycles(0);
    fader->SetLooping(false);
    fader->SetPaused(false);
    fader->SetFadeInFirst(fadeInFirst);
    fader->Start();
}

// The slide and the delays of the particles and chest faders all use 2.0f, so change them
// together. The chest object is switched on after 1.0f, halfway through the slide.
void TLocationF::RevealChest() {
    MoveClip("_root.Chest1", -40, -5, 2.0f);
    for (const char* particle : {"_root.ChestPar1", "_root.ChestPar2"}) {
        mFireParticle(particle);
        CallLater(nsFunctionInfo::Bind(&GamesBase::mPauseParticleNRA, static_cast<GamesBase*>(this),
                                       std::string(particle), true),
                  2.0f);
    }
    StartFaderALater("_root.Chest1", 2.0f, 0, false);
    StartFaderALater("_root.Chest2", 2.0f, 0, false);
    PlayOnce("SND_MF_CHEST_SLIDE");
    mStartFaderA("_root.EyesGlow1", 0, false);
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationF::mF1SetProperChest, this), 0, 1.0f);
    mChestRevealed = true;
}

void TLocationF::mF1SetProperChest() {
    if (mChest) mChest->mSetActive(true);
}

eUseResult TLocationF::mF1MaskUse1(ActiveObject& object, boost::shared_ptr<Item>& item) {
    return UseOnMask(object, item, 0);
}

eUseResult TLocationF::mF1MaskUse2(ActiveObject& object, boost::shared_ptr<Item>& item) {
    return UseOnMask(object, item, 1);
}

eUseResult TLocationF::mF1MaskUse3(ActiveObject& object, boost::shared_ptr<Item>& item) {
    return UseOnMask(object, item, 2);
}

// Answers eUseDone for the oil on the third mask, eUseRefused for an item with a warning of its
// own and eUseNone for the rest.
eUseResult TLocationF::UseOnMask(ActiveObject& object, boost::shared_ptr<Item>& item, int mask) {
    if (mask == 2 && item && item->GetName() == kOil.name) {
        // The item is the caller's own pointer, passed by reference, so this reset uses up the
        // oil.
        item.reset();
        mMaskOiled = true;
        Tell("OiledHint");
        object.SetHint(std::string());
        PlayOnce("SND_MF_OIL_MASK");
        return eUseDone;
    }
    if (mask != 2 && Refuse(item, kOil.name.c_str(), "OilMaskWarning") != eUseNone) return eUseRefused;
    const std::pair<const std::string*, const char*> refusals[] = {{&kGoldKeyA.name, "GoldKeyAMaskWarning"},
                                                                   {&kGoldKeyB.name, "GoldKeyBMaskWarning"},
                                                                   {&kMachete.name, "MacheteMaskWarning"}};
    // Refuse answers eUseNone when the name does not match, so the loop goes on to the next row.
    // The machete on mask 1 passes the oil and both gold keys, then matches the third row and is
    // refused.
    for (const auto& [name, key] : refusals)
        if (Refuse(item, name->c_str(), key) != eUseNone) return eUseRefused;
    return eUseNone;
}

eUseResult TLocationF::mF1StairsUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, kMachete.name.c_str(), "MacheteStairsWarning");
}

eUseResult TLocationF::mF1StatueUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    if (Refuse(item, kMachete.name.c_str(), "MacheteStatuteWarning") != eUseNone) return eUseRefused;
    return Refuse(item, kOil.name.c_str(), "OilStatuteWarning");
}

// Unlike the oil on the mask, the machete is not reset here. Any other item gets eUseNone and
// leaves the web as it was.
eUseResult TLocationF::mF1WebUse(ActiveObject& object, boost::shared_ptr<Item>& item) {
    if (!item || item->GetName() != kMachete.name) return eUseNone;
    Tell("WebCutHint");
    object.mSetActive(false);
    mStartFaderA("_root.Web", 0, false);
    PlayOnce("SND_MF_WEB_CUT");
    return eUseDone;
}

// Clearing the handler makes the note a one-time find in this session; after a load,
// IsObservationNoted decides whether it is attached again.
void TLocationF::FigureClick(ActiveObject& object) {
    const TesmiVector2 at = object.GetTranslationAbsolute();
    RevealObservable(at.x, at.y, "F", kObservationNote, "F1_NOTE_OBS", SceneText("Observation1"), 0.2f);
    object.mClickHandler.clear();
}

// The notebook itself is the record, so no separate flag has to be saved. Without an app or a
// notebook the answer is false and the figure stays clickable.
bool TLocationF::IsObservationNoted() const {
    const NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr;
    if (!notebook) return false;
    for (const sNotebookNote& note : notebook->GetNotes())
        if (note.mName == kObservationNote) return true;
    return false;
}

void TLocationF::AttachFigureClick() {
    // The handler has no registered name, so no saved game keeps it: it is
    // attached after every set-up and read until the observation is noted.
    if (!mFigure) return;
    if (IsObservationNoted())
        mFigure->mClickHandler.clear();
    else
        mFigure->mClickHandler = boost::bind(&TLocationF::FigureClick, this, boost::placeholders::_1);
}

}  // namespace Tesmi
