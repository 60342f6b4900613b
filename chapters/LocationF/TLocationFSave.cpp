// The chapter's part of the saved game, after the adventure base's: the
// objects, hot spots, items, the gold list and the hints by reference, then
// the mask states, the pattern, the fifteen flags and the hooks' positions,
// in this fixed order. After reading, what a save cannot keep is put back.
#include "scenegraph/SaveArchive.h"
#include "chapters/LocationF/TLocationF.h"

#include <boost/serialization/shared_ptr.hpp>

#include "chapters/LocationF/PatternHint.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "scene/ActiveObject.h"

namespace Tesmi {

void TLocationF::SaveToArchive(SaveOArchive& ar) {
    // The figure's handler has no registered name: it is left out and attached again.
    const ActiveObject::ClickHandler figureClick = mFigure ? mFigure->mClickHandler : ActiveObject::ClickHandler();
    if (mFigure) mFigure->mClickHandler.clear();
    try {
        TakeUseGamesBase::SaveToArchive(ar);
    } catch (...) {
        if (mFigure) mFigure->mClickHandler = figureClick;
        throw;
    }
    if (mFigure) mFigure->mClickHandler = figureClick;
}

void TLocationF::SaveState(SaveOArchive& ar) {
    for (const auto& stairs : mStairsB) ar << stairs;
    for (const auto& locker : mLocker) ar << locker;
    ar << mChest << mGate << mGatePointer;
    for (const auto& pointer : mLockerPointer) ar << pointer;
    for (const auto& gold : mGold) ar << gold;
    ar << mGoldKeyA << mBowl << mSilverKey;
    HiddenObjectsList::SaveShared(ar, mGoldList);
    ar << mLocker1Hint << mLocker2Hint;
    for (const auto& hint : mPatternHints) ar << hint;
    for (std::int32_t state : mMaskState) ar << state;
    ar << mPattern;
    for (bool out : mStairsOut) ar << out;
    for (bool rotating : mMaskRotating) ar << rotating;
    for (bool won : mLockerWon) ar << won;
    ar << mChestRevealed << mBowlTaken << mChestOpened << mMaskOiled << mKeyInGate << mKeyTurned << mGoldSearch;
    for (const TesmiVector2& hook : mHookPos) ar << hook;
}

void TLocationF::LoadState(SaveIArchive& ar) {
    for (auto& stairs : mStairsB) ar >> stairs;
    for (auto& locker : mLocker) ar >> locker;
    ar >> mChest >> mGate >> mGatePointer;
    for (auto& pointer : mLockerPointer) ar >> pointer;
    for (auto& gold : mGold) ar >> gold;
    ar >> mGoldKeyA >> mBowl >> mSilverKey;
    HiddenObjectsList::LoadShared(ar, mGoldList);
    ar >> mLocker1Hint >> mLocker2Hint;
    for (auto& hint : mPatternHints) ar >> hint;
    for (std::int32_t& state : mMaskState) ar >> state;
    ar >> mPattern;
    for (bool& out : mStairsOut) ar >> out;
    for (bool& rotating : mMaskRotating) ar >> rotating;
    for (bool& won : mLockerWon) ar >> won;
    ar >> mChestRevealed >> mBowlTaken >> mChestOpened >> mMaskOiled >> mKeyInGate >> mKeyTurned >> mGoldSearch;
    for (TesmiVector2& hook : mHookPos) ar >> hook;

    // The locker games are not saved, nor a push that was on its way.
    for (auto& game : mLockerGames) game.reset();
    mLockerPushPending = false;
    mFigure.reset();
    for (const auto& object : mF1.mObjects)
        if (object && object->GetName() == "F1Figure") mFigure = object;
    AttachFigureClick();
    // The HUD's change of bar ends by showing the bar or the gold list, a
    // step no saved game can name: a game saved within it shows the bar
    // again, or the list while the search runs.
    if (mInventory) mInventory->mSetActive(!mGoldSearch);
    if (mGoldSearch && mGoldList) mGoldList->mSetActive(true);
    // The set-up's loop is playing already: one loop, not two.
    RestartWater();
}

}  // namespace Tesmi
