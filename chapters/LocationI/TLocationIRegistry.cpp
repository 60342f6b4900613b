// The registered callbacks of chapter I; each name is "TLocationI::" and the
// member, in this order after the export key.
#include "chapters/LocationI/TLocationI.h"

#include "game/Item.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

// Registers the chapter's member functions as named callbacks: the click handlers come first, then
// the use tests, then the callbacks for wins, sounds and effects. The members that the set-up and
// the puzzles attach with nsFunctionInfo::Bind have their entry here, so a newly bound member
// needs one as well. Lambdas, such as the one that opens the cenote search, have no member name
// and so no entry.
TESMI_REGISTER_CALLBACK(TLocationI, mStalsClick);
TESMI_REGISTER_CALLBACK(TLocationI, mStartTrap);
TESMI_REGISTER_CALLBACK(TLocationI, mGate1Click);
TESMI_REGISTER_CALLBACK(TLocationI, mGate2Click);
TESMI_REGISTER_CALLBACK(TLocationI, mShelfClick);
TESMI_REGISTER_CALLBACK(TLocationI, mGotoI1Click);
TESMI_REGISTER_CALLBACK(TLocationI, mI1Trace);
TESMI_REGISTER_CALLBACK(TLocationI, mIslands1Click);
TESMI_REGISTER_CALLBACK(TLocationI, mIslands2Click);
TESMI_REGISTER_CALLBACK(TLocationI, mI3GateClick);
// Takes the place of mI3GateClick on the same gate object once the matching game is won, so both
// handlers of the gate are listed.
TESMI_REGISTER_CALLBACK(TLocationI, mI3GateClickNextLocation);
TESMI_REGISTER_CALLBACK(TLocationI, mI3ReliefClick);
TESMI_REGISTER_CALLBACK(TLocationI, mBarrelTest);
TESMI_REGISTER_CALLBACK(TLocationI, mStalsTest);
TESMI_REGISTER_CALLBACK(TLocationI, mTestStatute);
TESMI_REGISTER_CALLBACK(TLocationI, mIslands1Test);
TESMI_REGISTER_CALLBACK(TLocationI, mIslands2Test);
TESMI_REGISTER_CALLBACK(TLocationI, mRootsTest);
TESMI_REGISTER_CALLBACK(TLocationI, mI3RootTest);
TESMI_REGISTER_CALLBACK(TLocationI, mBridgeTest);
TESMI_REGISTER_CALLBACK(TLocationI, mI3BridgeTest);
TESMI_REGISTER_CALLBACK(TLocationI, mI3BigIslandTest);
TESMI_REGISTER_CALLBACK(TLocationI, mI3ReliefTest);
TESMI_REGISTER_CALLBACK(TLocationI, mStalsWin);
TESMI_REGISTER_CALLBACK(TLocationI, mSpawnAllStals);
TESMI_REGISTER_CALLBACK(TLocationI, mI1AllowI3);
TESMI_REGISTER_CALLBACK(TLocationI, mWinTrap);
TESMI_REGISTER_CALLBACK(TLocationI, mI3StartHO);
TESMI_REGISTER_CALLBACK(TLocationI, mI3WinHO);
TESMI_REGISTER_CALLBACK(TLocationI, mMakeAnimalSound);
TESMI_REGISTER_CALLBACK(TLocationI, mMakeTreesSound);
TESMI_REGISTER_CALLBACK(TLocationI, mOnMinigameExit);
TESMI_REGISTER_CALLBACK(TLocationI, mI3OnGateMinigameFinished);
// Bound to the finish of the closing transition, whose command is saved with the screen. A lambda
// would not do there, because a continued game has to find this call again.
TESMI_REGISTER_CALLBACK(TLocationI, mShowCutsceneOnEnd);
TESMI_REGISTER_CALLBACK(TLocationI, mWinSliders);
TESMI_REGISTER_CALLBACK(TLocationI, mFishAnim);
TESMI_REGISTER_CALLBACK(TLocationI, mI1ParticleEff1);
TESMI_REGISTER_CALLBACK(TLocationI, mI1ParticleEff2);
TESMI_REGISTER_CALLBACK(TLocationI, mI1ParticleEff3);
TESMI_REGISTER_CALLBACK(TLocationI, mI1ParticleEff4);
TESMI_REGISTER_CALLBACK(TLocationI, mI1ParticleEff5);
TESMI_REGISTER_CALLBACK(TLocationI, mI1ParticleEff6);
TESMI_REGISTER_CALLBACK(TLocationI, mI1ParticleEff7);

}  // namespace Tesmi
