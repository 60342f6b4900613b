// The chapter's part of the saved game, after the adventure base's: the two
// hints, the eleven flags, the camp objects, the items, the command, the
// bird clips, the two hot spots, the hidden-object scene's flag and state.
#include "chapters/LocationA/TLocationA.h"

#include <boost/bind/bind.hpp>

#include "core/Random.h"
#include "core/TesmiAppBase.h"

#include <boost/serialization/shared_ptr.hpp>

#include "game/ChangeLocationPtr.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "scene/ActiveObject.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TCommand.h"

namespace Tesmi {

void TLocationA::SaveState(SaveOArchive& ar) {
    // Nothing in this chapter sets the command: it is written empty.
    const boost::shared_ptr<TCommand> command;
    ar << mCasketHint << mExcavationsHint;
    ar << mbShedOpened << mbChestOpened << mbCasketOpened << mbCasketGameAvailable << mbTorchLit << mbTracesNoted
       << mbClothsNoted << mbPathCleared << mbTutorialDone << mbHelpHintShown << mbTutorialStarted;
    ar << mWallRuins << mPath << mTents << mSpade << mChest << mCloths << mCasket << mDigObjects[0] << mDigObjects[1]
       << mDigObjects[2] << mTraces << mExcavations;
    ar << mChestKey << mShedKey << mMachete;
    ar << command;
    ar << mBirdsL << mBirdsR << mBirdsU;
    ar << mCasketPointer << mExitPointer;
    ar << mbHoCompleted;
    mHoSubgame.Save(ar);
}

void TLocationA::LoadState(SaveIArchive& ar) {
    ar >> mCasketHint >> mExcavationsHint;
    ar >> mbShedOpened >> mbChestOpened >> mbCasketOpened >> mbCasketGameAvailable >> mbTorchLit >> mbTracesNoted >>
        mbClothsNoted >> mbPathCleared >> mbTutorialDone >> mbHelpHintShown >> mbTutorialStarted;
    ar >> mWallRuins >> mPath >> mTents >> mSpade >> mChest >> mCloths >> mCasket >> mDigObjects[0] >>
        mDigObjects[1] >> mDigObjects[2] >> mTraces >> mExcavations;
    ar >> mChestKey >> mShedKey >> mMachete;
    ar >> mCommand;
    ar >> mBirdsL >> mBirdsR >> mBirdsU;
    ar >> mCasketPointer >> mExitPointer;
    ar >> mbHoCompleted;
    mHoSubgame.Load(ar);
}

}  // namespace Tesmi
