// The chapter's part of the saved game, after the adventure base's: the five
// objects, the two minigame pointers, the two kept hints, the five flags and
// the chest's stage count. The order is binding.
#include "chapters/LocationL/TLocationL.h"

#include <boost/serialization/shared_ptr.hpp>

#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "scene/ActiveObject.h"

namespace Tesmi {

template <class Archive>
void TLocationL::ExchangeState(Archive& ar) {
    for (auto& object : mObjects) ar & object;
    for (auto& pointer : mMinigamePointers) ar & pointer;
    for (auto& hint : mHints) ar & hint;
    for (bool& flag : mPuzzleFlags) ar & flag;
    ar & mChestStagesSolved;
}

void TLocationL::SaveState(SaveOArchive& ar) { ExchangeState(ar); }

void TLocationL::LoadState(SaveIArchive& ar) {
    ExchangeState(ar);
    // A push that was on its way went with the screen's commands; the
    // launch guard never outlives a click.
    mPushPending = false;
    mPuzzleFlags[0] = false;
}

}  // namespace Tesmi
