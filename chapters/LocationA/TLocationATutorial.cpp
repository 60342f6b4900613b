// The chapter tutorial of a profile's first play (chest, then "Excavations"),
// its restart after a saved game was read, and the idle help text shown
// once per profile.
#include "chapters/LocationA/TLocationA.h"

#include <boost/bind/bind.hpp>

#include "core/Random.h"
#include "core/TesmiAppBase.h"

#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/ObservationRecount.h"
#include "profile/PlayerProfile.h"
#include "scene/ActiveObject.h"
#include "scenegraph/TCommand.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

void SetActive(const boost::shared_ptr<ActiveObject>& object, bool active) {
    if (object) object->mSetActive(active);
}

}  // namespace

void TLocationA::ScheduleTutorialStep(float delay) {
    // A saved game does not keep the step: reading one restarts the tutorial.
    RunLaterUnsaved(
        [this] {
            if (mTutorialStep) mTutorialStep();
        },
        delay);
}

void TLocationA::OnMessageClosed() {
    // Messages closed while the camp is being set up start nothing.
    if (mSettingUp || mbTutorialStarted || mbTutorialDone) return;
    mTutorialStep = FirstTutorialStep();
    ScheduleTutorialStep(kTutorialStartDelay);
    mbTutorialStarted = true;
}

GamesBase::Callback TLocationA::FirstTutorialStep() {
    const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile();
    if (profile && profile->GetBool(kTutorialChestClicked, false))
        return boost::bind(&TLocationA::TutorialPointAtExcavations, this);
    return boost::bind(&TLocationA::TutorialStart, this);
}

void TLocationA::TutorialStart() {
    ShowMessageBox(SceneText("TutorialHint1"), Callback(), false, false);
    mTutorialStep = boost::bind(&TLocationA::TutorialChestClicked, this);
    PointAtPosition(mChest, mTutorialStep, 0, 0.3f);
}

void TLocationA::TutorialChestClicked() {
    CloseMessage();
    // Kept at once, so that a close or a kill from here on keeps it too.
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile()) profile->SetBool(kTutorialChestClicked, true);
    RequestSaveState();
    mTutorialStep = boost::bind(&TLocationA::TutorialPointAtExcavations, this);
    ScheduleTutorialStep(kTutorialStepDelay);
}

void TLocationA::TutorialPointAtExcavations() {
    ShowMessageBox(SceneText("TutorialHint2"), Callback(), false, false);
    SetActive(mExcavations, true);
    mMouseAllowed = true;
    mTutorialStep = boost::bind(&TLocationA::TutorialFinish, this);
    PointAtPosition(mExcavations, mTutorialStep, 0, 1.0f);
}

void TLocationA::TutorialFinish() {
    CloseMessage();
    mTutorialStep.clear();
    for (const auto& object : {mDigObjects[0], mDigObjects[1], mDigObjects[2], mWallRuins, mPath, mTraces, mCloths})
        SetActive(object, true);
    for (boost::shared_ptr<Item>* item : {&mShedKey, &mMachete}) {
        if (!*item) continue;
        (*item)->mPickable = true;
        item->reset();
    }
    SetHudButtonsHitWhenHidden(true);
    AddCompletedGame(GetClassName());
    mIdleTimer = kIdleTime;
    mbTutorialDone = true;
    SetGlimmerEnabled(true);
}

void TLocationA::OnStateLoaded() {
    // The statistics' record of observations found is not saved: the notebook holds them.
    RecountObservationsFound(*this, {kNotebookCode});
    // A shed opened while its major-hint screen showed left the torch unlit.
    if (mbShedOpened && !mbTorchLit) mEnableTorch();
    if (mbTutorialDone) return;
    mTutorialStep.clear();
    SetActive(mCasket, false);
    SetActive(mExcavations, false);
    if (mCasketPointer) mCasketPointer->mMinigamePointerEnable(false);
    SetHudButtonsHitWhenHidden(false);
    mbTutorialStarted = true;
    mTutorialStep = FirstTutorialStep();
    ScheduleTutorialStep(kTutorialStepDelay);
}

void TLocationA::UpdateIdleHelp(float seconds) {
    // Only a player who does nothing at all for the whole countdown sees the text.
    if (!CountDownIdleTimer(seconds)) return;
    mbHelpHintShown = true;
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile()) profile->SetBool(kHelpShown, true);
    ReturnHeldItemForced();
    // The press that closes it acts too.
    // At the hint button it speaks of; (50, 50) where a HUD has none.
    const TesmiVector2 at = HintButtonPoint(TesmiVector2(50, 50));
    ShowPassingTutorialTextAt("A_TUTORIAL_HINT_10", at.x, at.y);
}

}  // namespace Tesmi
