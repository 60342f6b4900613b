// The handlers of I2 and I3, the way out and the ambient chains. Their
// puzzles are not played yet: a use handler takes no item (the item goes on
// to the next object), a click or a step does nothing beyond what its name
// alone says.
#include "chapters/LocationI/TLocationI.h"

namespace Tesmi {

#define TESMI_I_CLICK(member) \
    void TLocationI::member(ActiveObject&) {}
#define TESMI_I_USE(member) \
    eUseResult TLocationI::member(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
#define TESMI_I_STEP(member) \
    void TLocationI::member() {}

TESMI_I_CLICK(mIslands1Click)
TESMI_I_CLICK(mIslands2Click)
TESMI_I_CLICK(mI3GateClick)
TESMI_I_CLICK(mI3GateClickNextLocation)
TESMI_I_CLICK(mI3ReliefClick)
TESMI_I_USE(mIslands1Test)
TESMI_I_USE(mIslands2Test)
TESMI_I_USE(mRootsTest)
TESMI_I_USE(mI3RootTest)
TESMI_I_USE(mBridgeTest)
TESMI_I_STEP(mI3StartHO)
TESMI_I_STEP(mMakeAnimalSound)
TESMI_I_STEP(mMakeTreesSound)
TESMI_I_STEP(mI3OnGateMinigameFinished)
TESMI_I_STEP(mShowCutsceneOnEnd)
TESMI_I_STEP(mI1ParticleEff1)
TESMI_I_STEP(mI1ParticleEff2)
TESMI_I_STEP(mI1ParticleEff3)
TESMI_I_STEP(mI1ParticleEff4)
TESMI_I_STEP(mI1ParticleEff5)
TESMI_I_STEP(mI1ParticleEff6)
TESMI_I_STEP(mI1ParticleEff7)

#undef TESMI_I_CLICK
#undef TESMI_I_USE
#undef TESMI_I_STEP

void TLocationI::mI3WinHO() { mIslandsHOWon = true; }

void TLocationI::mFishAnim(float) {}

}  // namespace Tesmi
