// The chapter's part of the saved game, after the adventure base's: the eye
// flags, the trace and help flags, the pointers and objects, the two unused
// command slots, the after-trace callback, the eye slots, the progress flags
// and counters, the gate pointer, the crystal hints and the hidden-object
// scene's state. The order is binding.
#include "chapters/LocationB/TLocationB.h"

#include <boost/serialization/shared_ptr.hpp>

#include "game/ChangeLocationPtr.h"
#include "game/ItemSlot.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "scene/ActiveObject.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/TCommand.h"

namespace Tesmi {

void TLocationB::SaveState(SaveOArchive& ar) {
    ar << mBlueEyeFirstTime << mGreenEyeFirstTime << mOrangeEyeFirstTime << mWhiteEyeFirstTime;
    ar << mTraceRevealed << mHelpHintShown;
    ar << mMacroPointer;
    ar << mLeftSnake << mRightSnake << mGateButton << mChildrenTrace;
    ar << mReservedCommandA << mReservedCommandB;
    // Written by the registered name of its function, the hand-over's.
    SaveCallback(ar, mAfterTraceCallback);
    for (const boost::shared_ptr<ItemSlot>& slot : mEyeSlots) ar << slot;
    ar << mWallBroken << mHoDone << mCrystalsLocked << mCrystalsInEyes << mSlidersSolved;
    ar << mGatePointer;
    ar << mBlueCrystalHint << mOrangeCrystalHint << mWhiteCrystalHint;
    mHoSubgame.Save(ar);
}

void TLocationB::LoadState(SaveIArchive& ar) {
    ar >> mBlueEyeFirstTime >> mGreenEyeFirstTime >> mOrangeEyeFirstTime >> mWhiteEyeFirstTime;
    ar >> mTraceRevealed >> mHelpHintShown;
    ar >> mMacroPointer;
    ar >> mLeftSnake >> mRightSnake >> mGateButton >> mChildrenTrace;
    ar >> mReservedCommandA >> mReservedCommandB;
    LoadCallback(ar, mAfterTraceCallback);
    for (boost::shared_ptr<ItemSlot>& slot : mEyeSlots) ar >> slot;
    ar >> mWallBroken >> mHoDone >> mCrystalsLocked >> mCrystalsInEyes >> mSlidersSolved;
    ar >> mGatePointer;
    ar >> mBlueCrystalHint >> mOrangeCrystalHint >> mWhiteCrystalHint;
    mHoSubgame.Load(ar);
}

void TLocationB::OnStateLoaded() {
    // Nothing of the trace tutorial stays half-done: its buttons are back,
    // and a save taken in it kept its continuation, which leads on as the
    // tutorial's end does after the notebook's click.
    SetHudTraceButtons(true);
    if (mAfterTraceCallback) RunLaterUnsaved([this] { FinishTraceTutorial(); }, kTutorialEndDelay);
    // A save in the second after the sliding-block win did not keep the
    // gate's opening; the recorded stages show it again.
    ShowGateStages();
    for (const bool left : {true, false}) {
        const boost::shared_ptr<ActiveObject>& snake = left ? mLeftSnake : mRightSnake;
        if (snake && snake->mClickHandler.empty()) BlinkSnakeEyes(left);
    }
}

}  // namespace Tesmi
