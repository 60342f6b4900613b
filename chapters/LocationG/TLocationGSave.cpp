// The chapter's part of the saved game, after the adventure base's: its
// arrows, objects, slots, hot spot, pictures, clips, hint, list and lever,
// then the figure count and the eight flags, in this fixed order.
#include "chapters/LocationG/TLocationG.h"

#include <boost/serialization/shared_ptr.hpp>

#include "game/ChangeLocationPtr.h"
#include "game/HiddenObjectsList.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "game/MinigamePointer.h"
#include "game/ObservationRecount.h"
#include "game/TakeUseGamesBaseHints.h"
#include "scene/ActiveObject.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

template <class Archive>
void TLocationG::StateFields(Archive& ar) {
    ar & mArrowToCenote & mArrowToDungeon & mArrowToH & mPlanksTrigger & mChildrenTrace;
    ar & mBirdSlot & mSpiderSlot & mTurtleSlot;
    ar & mRaftBorder & mRiddleDoor & mLeverOk & mRaftWaterButton & mStatue & mWater & mTunnel;
    ar & mRiddlePointer & mWheelButton & mWheelOkImage & mRiddleImage & mFaceTeeth & mWheel;
    ar & mRiddleHint;
    if constexpr (Archive::is_saving::value)
        HiddenObjectsList::SaveShared(ar, mHoList);
    else
        HiddenObjectsList::LoadShared(ar, mHoList);
    ar & mLever & mFiguresPlaced;
    ar & mStoneMoved & mRaftOnWater & mTraceRevealed & mObservation1Done & mHoCompleted;
    ar & mG1DiscoveryPending & mG2DiscoveryPending & mRiddlePointerEnabled;
}

void TLocationG::SaveState(SaveOArchive& ar) { StateFields(ar); }

void TLocationG::LoadState(SaveIArchive& ar) {
    StateFields(ar);
    // A push of the riddle that was on its way went with the screen's commands.
    mRiddlePushPending = false;
}

void TLocationG::OnStateLoaded() {
    RecountObservationsFound(*this, {"G1", "G2"});
    // The raft's delayed steps are not kept: the raft is put as they leave it.
    if (mRaftOnWater) SettleRaftOnWater();
    // A save in the HUD's change after the list kept no figures: they come now.
    if (mHoCompleted && mFiguresPlaced < 3 && !FiguresGiven()) {
        if (mHud && mHud->GetMode() != 0) mHud->SetMode(0);
        mSpawnFoundItems();
    }
    // A save in the first visit's message: the list starts as that message's close would start it.
    if (mCurrentSubGame == &mSubGameG2 && !IsMessageShown()) OnMessageClosed();
}

}  // namespace Tesmi
