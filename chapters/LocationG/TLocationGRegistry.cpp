// The registered callbacks of chapter G; each name is "TLocationG::" and the
// member. The two slot tests take the item as a const reference and are held
// by use handlers, so they are registered for that callback type.
// mMakeAnimBat is virtual: a rebuilt callback calls the override.
#include "chapters/LocationG/TLocationG.h"

#include "game/Item.h"
#include "game/ItemSlot.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

TESMI_REGISTER_CALLBACK(TLocationG, mFigureOk);
TESMI_REGISTER_CALLBACK(TLocationG, mFigureAlign);
TESMI_REGISTER_CALLBACK_AS(TLocationG, mLockedSlotTest, ActiveObject::UseHandler);
TESMI_REGISTER_CALLBACK_AS(TLocationG, mOpenedSlotTest, ActiveObject::UseHandler);
TESMI_REGISTER_CALLBACK(TLocationG, mSwitchToCenote);
TESMI_REGISTER_CALLBACK(TLocationG, mWhellPressed);
TESMI_REGISTER_CALLBACK(TLocationG, mSwitchToDungeon);
TESMI_REGISTER_CALLBACK(TLocationG, mObservation1);
TESMI_REGISTER_CALLBACK(TLocationG, mObservation2);
TESMI_REGISTER_CALLBACK(TLocationG, mRiddle);
TESMI_REGISTER_CALLBACK(TLocationG, mMoveStone);
TESMI_REGISTER_CALLBACK(TLocationG, mUseRaft);
TESMI_REGISTER_CALLBACK(TLocationG, mUseWaterRaft);
TESMI_REGISTER_CALLBACK(TLocationG, mTunnelClick);
TESMI_REGISTER_CALLBACK(TLocationG, mTraceClick);
TESMI_REGISTER_CALLBACK(TLocationG, mCrankTest);
TESMI_REGISTER_CALLBACK(TLocationG, mPlanksTest);
TESMI_REGISTER_CALLBACK(TLocationG, mColumnTest);
TESMI_REGISTER_CALLBACK(TLocationG, mLianasTest);
TESMI_REGISTER_CALLBACK(TLocationG, mStatuteTest);
TESMI_REGISTER_CALLBACK(TLocationG, mRockTest);
TESMI_REGISTER_CALLBACK(TLocationG, mTunnelDef);
TESMI_REGISTER_CALLBACK(TLocationG, mRiddleResult);
TESMI_REGISTER_CALLBACK(TLocationG, mSpawnWheel);
TESMI_REGISTER_CALLBACK(TLocationG, mMakeAnimBat);
TESMI_REGISTER_CALLBACK(TLocationG, mHOCompleted);
TESMI_REGISTER_CALLBACK(TLocationG, mSpawnFoundItems);
TESMI_REGISTER_CALLBACK(TLocationG, mFishAnim);
TESMI_REGISTER_CALLBACK(TLocationG, mShowCutsceneOnEnd);

}  // namespace Tesmi
