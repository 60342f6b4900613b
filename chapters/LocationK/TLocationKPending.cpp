// The handlers of K2 and K3, the hand-over and the timed ambience. Their
// puzzles are not played yet: a use handler takes no item (the item goes on
// to the next object), a click or a step does nothing.
#include "chapters/LocationK/TLocationK.h"

namespace Tesmi {

#define TESMI_K_CLICK(member) \
    void TLocationK::member(ActiveObject&) {}
#define TESMI_K_USE(member) \
    eUseResult TLocationK::member(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
#define TESMI_K_STEP(member) \
    void TLocationK::member() {}

TESMI_K_CLICK(mK23HeadDecoClick)
TESMI_K_CLICK(mK23TargetClick)
TESMI_K_CLICK(mK23GateClick)
TESMI_K_CLICK(mmK2AltarClick)
TESMI_K_CLICK(mK3AltarClick)
TESMI_K_USE(mK23HeadDecoUse)
TESMI_K_USE(mK23BigHeadUse)
TESMI_K_USE(mK23TargetUse)
TESMI_K_USE(mK2AltarUse)
TESMI_K_USE(mK3AltarUse)
TESMI_K_STEP(mK2FinishScene)
TESMI_K_STEP(mK2ClearEssences)
TESMI_K_STEP(mK2PauseParticles)
TESMI_K_STEP(mK2Explosion)
TESMI_K_STEP(mK2ExplosionActions1)
TESMI_K_STEP(mK2ExplosionActions2)
TESMI_K_STEP(mKRotateHeads)
TESMI_K_STEP(mK3LaunchWheelsgame)
TESMI_K_STEP(mK3WheelsGameWon)

#undef TESMI_K_CLICK
#undef TESMI_K_USE
#undef TESMI_K_STEP

eUseResult TLocationK::mK2Altar(boost::shared_ptr<Item>&) { return eUseNone; }
void TLocationK::mK2ClearEssence(int) {}
void TLocationK::mK2LaunchParticles(bool) {}
void TLocationK::mK2LaunchParticles2(int) {}
void TLocationK::mK2StopParticles2(int) {}
void TLocationK::mShowBaloonK3(bool) {}
void TLocationK::mShowBaloonK2(int, bool) {}
void TLocationK::mK3WheelsGameExit(int) {}
void TLocationK::mShowLavaBlow(float) {}
void TLocationK::mMoveKidnapperHand(float) {}

}  // namespace Tesmi
