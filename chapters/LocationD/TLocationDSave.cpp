// The chapter's part of the saved game, after the adventure base's: the
// thirteen flags, the four counters, the objects, hot spots, the shadow
// command, the button list, the glow-worm's path, the arrows, the three
// click hints and the switch and tutorial flags, in this fixed order. After
// reading, the two steps a save cannot keep are put back.
#include "chapters/LocationD/TLocationD.h"

#include <boost/bind/bind.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>

#include "chapters/LocationD/LocationDRules.h"
#include "game/ChangeLocationPtr.h"
#include "game/HiddenObjectsList.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scenegraph/TCommand.h"

namespace Tesmi {

void TLocationD::SaveToArchive(SaveOArchive& ar) {
    std::vector<ActiveObject::ClickHandler> handlers;
    for (const boost::shared_ptr<ActiveObject>& slot : mFireSlots) {
        handlers.push_back(slot ? slot->mClickHandler : ActiveObject::ClickHandler());
        if (slot) slot->mClickHandler.clear();
    }
    const auto restore = [&] {
        for (std::size_t i = 0; i < mFireSlots.size() && i < handlers.size(); ++i)
            if (mFireSlots[i]) mFireSlots[i]->mClickHandler = handlers[i];
    };
    try {
        TakeUseGamesBase::SaveToArchive(ar);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TLocationD::SaveState(SaveOArchive& ar) {
    ar << mWheelsGameReady << mScratchTraceFound << mSkeletonObserved << mReliefsObserved << mGateOpen << mLeaving
       << mD1Unvisited << mD2Unvisited << mD3Unvisited;
    ar << mWheelOnAxis[1] << mWheelOnAxis[2] << mWheelOnAxis[3] << mWheelOnAxis[4];
    ar << mBlackRubiesTaken << mWheelsOnAxes << mButtonsPressed << mWheelPickups;
    ar << mExit << mTable << mFireSlots << mCircles << mCentralCircle << mWheelsPointer << mShadowCommand;
    ar << mD2Exit << mStonyPlate1 << mStonyPlate2 << mCubbyPointer1 << mCubbyPointer2 << mCuby1 << mCuby2 << mSkeleton;
    ar << mPaintings;
    HiddenObjectsList::SaveShared(ar, mButtonList);
    ar << mButton << mGlowWormPath;
    ar << mArrowD2 << mArrowD3 << mArrowD2ToD1 << mArrowD3ToD1 << mExitPointer;
    ar << mCuby1Hint << mCuby2Hint << mWheelsHint;
    ar << mSwitchDone << mTutorialOffered;
}

void TLocationD::LoadState(SaveIArchive& ar) {
    ar >> mWheelsGameReady >> mScratchTraceFound >> mSkeletonObserved >> mReliefsObserved >> mGateOpen >> mLeaving >>
        mD1Unvisited >> mD2Unvisited >> mD3Unvisited;
    ar >> mWheelOnAxis[1] >> mWheelOnAxis[2] >> mWheelOnAxis[3] >> mWheelOnAxis[4];
    ar >> mBlackRubiesTaken >> mWheelsOnAxes >> mButtonsPressed >> mWheelPickups;
    ar >> mExit >> mTable >> mFireSlots >> mCircles >> mCentralCircle >> mWheelsPointer >> mShadowCommand;
    ar >> mD2Exit >> mStonyPlate1 >> mStonyPlate2 >> mCubbyPointer1 >> mCubbyPointer2 >> mCuby1 >> mCuby2 >> mSkeleton;
    ar >> mPaintings;
    HiddenObjectsList::LoadShared(ar, mButtonList);
    ar >> mButton >> mGlowWormPath;
    ar >> mArrowD2 >> mArrowD3 >> mArrowD2ToD1 >> mArrowD3ToD1 >> mExitPointer;
    ar >> mCuby1Hint >> mCuby2Hint >> mWheelsHint;
    ar >> mSwitchDone >> mTutorialOffered;
    RestoreUnsavedSteps();
}

void TLocationD::RestoreUnsavedSteps() {
    // A cubby's push that was on its way went with the screen's commands.
    mCubbyPushPending = false;
    // The fire slots' click handler is not one a save can name.
    for (const boost::shared_ptr<ActiveObject>& slot : mFireSlots)
        if (slot) slot->mClickHandler = boost::bind(&TLocationD::FireSlotClick, this, boost::placeholders::_1);
    // A game saved while the open cubby's wheel still waited to be pickable
    // (as it once did for 2 s) gives it back pickable.
    if (mButtonsPressed >= LocationDRules::kButtonCount && mSubD3.mContainer)
        for (const auto& object : mSubD3.mContainer->GetObjects())
            if (const boost::shared_ptr<Item> item = boost::dynamic_pointer_cast<Item>(object))
                if (item->GetName() == kWheel.name) item->mPickable = true;
}

}  // namespace Tesmi
