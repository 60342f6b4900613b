// The chapter's part of the saved game, after the adventure base's: the
// minigame and location pointers, the way back from I3, the flags and
// counters, the fifteen objects, the four click hints, the cenote gate's
// pointer and the two searches' own parts. The order is binding.
#include "chapters/LocationI/TLocationI.h"

#include <boost/serialization/shared_ptr.hpp>

#include "game/ChangeLocationPtr.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "scene/ActiveObject.h"

namespace Tesmi {

template <class Archive, class HoExchange>
void TLocationI::ExchangeState(Archive& ar, HoExchange ho) {
    ar & mTrapPointer & mGate1Pointer & mGate2Pointer;
    ar & mToI2Ptr & mToI3Ptr & mI2ToI1Ptr & mI3ToI1Ptr & mToJPtr;
    ar & mI1Trigg;
    ar & mStalsHOWon & mGate1Open & mGate2Open & mTrapWon & mGateGameBusy & mTrapStarted & mTraceRevealed & mI3Allowed;
    ar & mBoardsPlaced;
    ar & mSpareFlag;
    ar & mIslandsHOWon & mRaftState & mPlankPlaced & mReliefActive & mBarrelBroken;
    ar & mI2Door & mI3Door & mPlankTrigg & mBigRockTrigg & mBrokenStals & mI3Island & mIsland2 & mMovedRaft &
        mStairs & mStatute1 & mStatute2 & mStatute3 & mI3Gate & mRelief & mI1TraceObject;
    ar & mTrapHint & mStalsHint & mGate1Hint & mGate2Hint;
    ar & mGateMinigamePointer;
    ho(ar, mStalsHO);
    ho(ar, mIslandsHO);
}

void TLocationI::SaveState(SaveOArchive& ar) {
    ExchangeState(ar, [](SaveOArchive& out, HOSubgame& search) { search.Save(out); });
}

void TLocationI::LoadState(SaveIArchive& ar) {
    ExchangeState(ar, [](SaveIArchive& in, HOSubgame& search) { search.Load(in); });
    // A push that was on its way went with the screen's commands.
    mPushPending = false;
}

}  // namespace Tesmi
