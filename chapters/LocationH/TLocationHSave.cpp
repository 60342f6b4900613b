// The chapter's part of the saved game, after the adventure base's: the
// flags and counts of the three halls, the gem list, the gems, the kept
// hints, the small key, the arrows, the hot spots and the kept objects, in
// this fixed order.
#include "chapters/LocationH/TLocationH.h"

#include <boost/serialization/shared_ptr.hpp>

#include "game/ChangeLocationPtr.h"
#include "game/HiddenObjectsList.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "scene/ActiveObject.h"

namespace Tesmi {

template <class Archive>
void TLocationH::StateFields(Archive& ar) {
    ar & mTrapWon & mStalactitesLeft;
    ar & mStalactitesCleared & mH1ChestOpened & mGemSearchStarted & mGemSearchDone & mObservation2Found &
        mTraceFound & mCorridorOpen;
    ar & mFiguresPlaced;
    for (auto& progress : mChestGameProgress) ar & progress;
    for (auto& opened : mH2ChestOpened) ar & opened;
    for (auto& pending : mDiscoverPending) ar & pending;
    ar & mGatePhase & mKeysLeft & mStairsBuilt;
    if constexpr (Archive::is_saving::value)
        HiddenObjectsList::SaveShared(ar, mGemList);
    else
        HiddenObjectsList::LoadShared(ar, mGemList);
    for (auto& gem : mGems) ar & gem;
    for (auto& value : mSpareValues) ar & value;
    ar & mThinStalHint;
    for (auto& hint : mChestHints) ar & hint;
    ar & mSmallKey;
    ar & mArrowH2 & mArrowH3 & mSpareLocationPtr1 & mSpareLocationPtr2 & mArrowI;
    for (auto& pointer : mChestPointers) ar & pointer;
    ar & mCorridorPointer;
    ar & mGate;
    for (auto& hole : mGateKeyHoles) ar & hole;
    ar & mThickStal & mCorridor;
    for (auto& chest : mChests) ar & chest;
    ar & mTraceObject & mThinStal;
    for (auto& filled : mKeySlotFilled) ar & filled;
}

void TLocationH::SaveState(SaveOArchive& ar) { StateFields(ar); }

void TLocationH::LoadState(SaveIArchive& ar) {
    StateFields(ar);
    // A push that was on its way went with the screen's commands.
    mOrderPushPending = mTrapPushPending = mChestPushPending = false;
}

}  // namespace Tesmi
