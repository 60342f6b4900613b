// The chapter's part of the saved game, after the adventure base's: the
// pointers, the objects, the pedestals, the kept hints, the altars, the
// figures' count and the sixteen flags. The order is binding.
#include "chapters/LocationK/TLocationK.h"

#include <boost/serialization/shared_ptr.hpp>

#include "game/ChangeLocationPtr.h"
#include "game/ItemSlot.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "scene/ActiveObject.h"

namespace Tesmi {

template <class Archive>
void TLocationK::ExchangeState(Archive& ar) {
    for (auto& pointer : mK1MinigamePointers) ar & pointer;
    for (auto& exit : mK1LocationPointers) ar & exit;
    ar & mK1Gate;
    for (auto& door : mK1SecretDoors) ar & door;
    for (auto& pylon : mK1Pylons) ar & pylon;
    for (auto& pedestal : mK1Postuments) ar & pedestal;
    for (auto& essence : mK1Essences) ar & essence;
    for (auto& target : mTargets) ar & target;
    ar & mK2GotoK1;
    ar & mK2LocationPointer & mK3MinigamePointer;
    for (auto& hint : mSecretDoorHints) ar & hint;
    ar & mK3AltarHint & mK1GateHint & mEssenceHint;
    ar & mK2AltarObject & mK3AltarObject;
    ar & mFiguresPlaced;
    ar & mFiguresDone & mPylonsDestroyed & mGateOpened & mHeadsRotated;
    for (bool& solved : mDoorSolved) ar & solved;
    for (bool& seen : mPaintingsSeen) ar & seen;
    ar & mK2ObservationSeen & mEssenceCarried & mCutscenePending & mK2GateObserved & mWheelsWon & mCutsceneSeen;
}

void TLocationK::SaveState(SaveOArchive& ar) { ExchangeState(ar); }

void TLocationK::LoadState(SaveIArchive& ar) {
    ExchangeState(ar);
    // A save taken while the cutscene played (no longer pending, not yet
    // seen) would never play it: it counts as not played.
    if (!mCutsceneSeen) mCutscenePending = true;
    // A push that was on its way went with the screen's commands.
    mPushPending = false;
    SelectMusic();
}

}  // namespace Tesmi
