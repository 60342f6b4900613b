// The registered callbacks of chapter H; each name is "TLocationH::" and the
// member. Three are bound to nothing (mGoToH3, mPedestalTst3, mReliefTest)
// and registered all the same, so that a record naming one still loads.
#include "chapters/LocationH/TLocationH.h"

#include "animation/TWaver.h"
#include "game/Item.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

// The name follows the member, so renaming a member also changes the name by which a record finds
// it. A record written under the old name would then match nothing.
TESMI_REGISTER_CALLBACK(TLocationH, mCheesTrigger);
TESMI_REGISTER_CALLBACK(TLocationH, mH1ChestClick);
TESMI_REGISTER_CALLBACK(TLocationH, mH3Trace);
TESMI_REGISTER_CALLBACK(TLocationH, mH1Observation1);
TESMI_REGISTER_CALLBACK(TLocationH, mH3Observation2);
TESMI_REGISTER_CALLBACK(TLocationH, mStalactitesClick);
TESMI_REGISTER_CALLBACK(TLocationH, mGoToH1);
TESMI_REGISTER_CALLBACK(TLocationH, mGoToH2);
TESMI_REGISTER_CALLBACK(TLocationH, mGoToH3);
TESMI_REGISTER_CALLBACK(TLocationH, mGateClick);
TESMI_REGISTER_CALLBACK(TLocationH, mChest1Minigame);
TESMI_REGISTER_CALLBACK(TLocationH, mChest2Minigame);
TESMI_REGISTER_CALLBACK(TLocationH, mChest3Minigame);
// From here on come handlers for used items, which return an eUseResult, where the click handlers
// above return nothing.
TESMI_REGISTER_CALLBACK(TLocationH, mStalactitesTest);
TESMI_REGISTER_CALLBACK(TLocationH, mThickStalactitesTest);
TESMI_REGISTER_CALLBACK(TLocationH, mRelicsTestFunc);
TESMI_REGISTER_CALLBACK(TLocationH, mGateTest);
TESMI_REGISTER_CALLBACK(TLocationH, mChestH1Test);
TESMI_REGISTER_CALLBACK(TLocationH, mPedestalTst1);
TESMI_REGISTER_CALLBACK(TLocationH, mPedestalTst2);
TESMI_REGISTER_CALLBACK(TLocationH, mPedestalTst3);
TESMI_REGISTER_CALLBACK(TLocationH, mPedestalTst4);
TESMI_REGISTER_CALLBACK(TLocationH, mReliefTest);
TESMI_REGISTER_CALLBACK(TLocationH, mStairsTest);
TESMI_REGISTER_CALLBACK(TLocationH, mGateKeyTest1);
TESMI_REGISTER_CALLBACK(TLocationH, mGateKeyTest2);
TESMI_REGISTER_CALLBACK(TLocationH, mGateKeyTest3);
TESMI_REGISTER_CALLBACK(TLocationH, mH2ChestsTest1);
TESMI_REGISTER_CALLBACK(TLocationH, mH2ChestsTest2);
TESMI_REGISTER_CALLBACK(TLocationH, mH2ChestsTest3);
// The wins of the three chest games, each with arguments of its own: stages and a flag, none, and
// a flag.
TESMI_REGISTER_CALLBACK(TLocationH, mChestCallback3);
TESMI_REGISTER_CALLBACK(TLocationH, mChestCallback2);
TESMI_REGISTER_CALLBACK(TLocationH, mChestCallback1);
TESMI_REGISTER_CALLBACK(TLocationH, mCheesWin);
TESMI_REGISTER_CALLBACK(TLocationH, mHReturnFromMinigame);
TESMI_REGISTER_CALLBACK(TLocationH, mLaunchOrderMinigame);
TESMI_REGISTER_CALLBACK(TLocationH, mOnHiddenCompleted);
TESMI_REGISTER_CALLBACK(TLocationH, mSpawnItemsAfterHO);
TESMI_REGISTER_CALLBACK(TLocationH, mMakeEyes);
// Takes its delay as a bound argument, and queues itself anew after each flight.
TESMI_REGISTER_CALLBACK(TLocationH, mMakeBat);
// Bound with the chest's position. OnChestOpened runs only once for a chest, so this waiting call
// is the only one that brings the figure.
TESMI_REGISTER_CALLBACK(TLocationH, mH2SpawnFigure);
TESMI_REGISTER_CALLBACK(TLocationH, mStalProgressFun);
TESMI_REGISTER_CALLBACK(TLocationH, mSetStalWaver);
TESMI_REGISTER_CALLBACK(TLocationH, mFinalAction);
// Bound to the end of the transition that is saved with the screen: a game continued there needs
// this entry to reach the cutscene.
TESMI_REGISTER_CALLBACK(TLocationH, mShowCutsceneOnEnd);
TESMI_REGISTER_CALLBACK(TLocationH, mGoNextScene);

}  // namespace Tesmi
