// The hidden-object scene behind "Excavations" and the hand-over to chapter B
// along the cut path.
#include "chapters/LocationA/TLocationA.h"
#include "chapters/ChapterHandOver.h"

#include <boost/bind/bind.hpp>

#include "core/Random.h"
#include "core/TesmiAppBase.h"

#include "game/Inventory.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "shell/GameApp.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuScreen.h"


namespace Tesmi {

void TLocationA::mExcavationsClick(ActiveObject&) {
    if (!mbHoCompleted) EnterHiddenObjectScene();
}

void TLocationA::EnterHiddenObjectScene() {
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    sSubGame* hidden = &mHoSubgame.GetSubGame();
    command->AddFinishCallback([this, hidden] { EnterSubGame(hidden); });
    command->AddFinishCallback([this, hidden] { mHoSubgame.Start(hidden); });
}

void TLocationA::CheckHeldItemOnHOLists() {
    mHoSubgame.CheckHeldItem();
    TakeUseGamesBase::CheckHeldItemOnHOLists();
}

void TLocationA::mOnHoCompleted() {
    EnterSubGame(&mCampGame);
    mHoSubgame.Start(&mCampGame);
    mSpawnKey();
    if (mInventory) mInventory->mSetActive(false);
    if (mHud) {
        mHud->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
    }
    mbHoCompleted = true;
    if (mExcavations) {
        mExcavations->mSetActive(false);
        if (const boost::shared_ptr<ButtonEx> button = mExcavations->GetButton()) button->SetHoverCursor(0);
    }
    if (mExcavationsHint) mExcavationsHint->SetCount(0);
    if (mCasketPointer) {
        // Bound to the hot spot so that a saved game keeps the step.
        CallLater(nsFunctionInfo::Bind(&MinigamePointer::mMinigamePointerEnable, mCasketPointer, true), 2.0f);
    }
    if (mCasket) mCasket->mSetActive(true);
}

void TLocationA::mPathTriggerFunc(ActiveObject&) {
    if (!mbPathCleared) return;
    if (!mbTorchLit) {
        ShowSceneText("NeedTorchWarning");
        return;
    }
    // One hand-over per screen: further clicks while it is under way do nothing.
    if (mHandOverStarted) return;
    // Without a next location to go to the camp stays.
    if (!HandOverCanStart(mApp, kClassName, mNextLocation)) return;
    mHandOverStarted = true;
    if (mbTracesNoted) {
        GoToNextLevelLater(0.5f);
    } else {
        NoteSecondTrace();
        mOnDescriptionHidden = nsFunctionInfo::Bind(&TLocationA::mGoToNextLevelNow, this);
    }
}

void TLocationA::GoToNextLevelLater(float delay) {
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationA::mGoToNextLevelNow, this), 0, delay);
}

void TLocationA::mGoToNextLevelNow() {
    if (mHandOverRunning) return;
    auto* app = dynamic_cast<GameApp*>(mApp);
    const std::shared_ptr<Widget> next = MakeHandOverLocation(mApp, kClassName, mNextLocation);
    if (!next) {
        // The camp stays, and a later click on the path tries again.
        mHandOverStarted = false;
        return;
    }
    mHandOverRunning = true;
    mHandOverStarted = true;
    PlaySoundByName("SND_COMMON_NEXT_LOCATION", 0, 1.0, false, 0, false);
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    ReplaceWhenDone(command, app, *this, next);
}

}  // namespace Tesmi
